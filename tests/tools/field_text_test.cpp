// Field values as CSV text (field_text.h): what dump writes and import reads.
#include "xbase_cli/field_text.h"

#include <gtest/gtest.h>

namespace xbase_cli {
namespace {

using xbase::Date;
using xbase::DateTime;
using xbase::FieldInfo;
using xbase::Value;

// Tests the two conversions between typed field values and CSV text: fieldToText for writing and
// fieldFromText for reading. The helper builds a FieldInfo with just the properties the
// conversions are tested on, and each table row pairs such a field with a value, a text or both.
// Windows-1252 is the code page throughout, so expected stored bytes are 1252 while the text is
// UTF-8, except in binary character and memo fields, whose bytes pass unchanged. Text that does
// not suit the field must raise FieldTextError, and a character outside the code page
// CodePageError.
FieldInfo field(char type, int width = 0, int decimals = 0, bool nullable = false, bool binary = false) {
  FieldInfo f;
  f.name = "F";
  f.type = type;
  f.width = width;
  f.decimals = decimals;
  f.nullable = nullable;
  f.binary = binary;
  return f;
}

const CodePage& cp1252() { return CodePage::windows1252(); }

TEST(FieldText, ValuesWriteAndReadBack) {
  struct Case {
    FieldInfo f;
    Value stored;    // as the engine hands it out
    std::string text;
    // Kept apart from the stored value because writing can lose detail: trailing blanks of a
    // character field are dropped, and -0.0001 with three decimals becomes "0.000", which reads
    // back as 0.
    Value read;      // what import makes of the text
  };
  // Date-times count milliseconds from midnight: 13:35:39 is 48939 seconds, hence 48939000, and
  // one millisecond less must show the fraction .999. Empty text reads as null in a nullable
  // field, but as an empty string or blank date otherwise. The memo literal is split before its
  // final "e" because the hex escape would otherwise swallow that letter, and the binary memo
  // passes a length because it begins with a zero byte.
  const Case cases[] = {
      {field('C', 10), Value("Blume\xE9   "), "Blumeé", Value("Blume\xE9")},
      {field('C', 4), Value("    "), "", Value("")},
      {field('C', 4, 0, false, true), Value("\x80\x01  "), "\x80\x01", Value("\x80\x01")},
      {field('N', 6, 2), Value(12.5), "12.50", Value(12.5)},
      {field('N', 5, 0), Value(-42.0), "-42", Value(-42.0)},
      {field('N', 8, 3), Value(-0.0001), "0.000", Value(0.0)},
      {field('F', 10, 4), Value(3.25), "3.2500", Value(3.25)},
      {field('I'), Value(-2147483647 - 1), "-2147483648", Value(-2147483648.0)},
      {field('B'), Value(0.1), "0.1", Value(0.1)},
      {field('B'), Value(1e300), "1e+300", Value(1e300)},
      {field('Y'), Value(18.0), "18", Value(18.0)},
      {field('Y'), Value(-12.3456), "-12.3456", Value(-12.3456)},
      {field('D'), Value(Date::fromYmd(2026, 2, 28)), "2026-02-28", Value(Date::fromYmd(2026, 2, 28))},
      {field('D'), Value(Date()), "", Value(Date())},
      {field('T'), Value(DateTime{Date::fromYmd(1994, 11, 21), 48939000}), "1994-11-21T13:35:39",
       Value(DateTime{Date::fromYmd(1994, 11, 21), 48939000})},
      {field('T'), Value(DateTime{Date::fromYmd(1994, 11, 21), 48938999}), "1994-11-21T13:35:38.999",
       Value(DateTime{Date::fromYmd(1994, 11, 21), 48938999})},
      {field('T'), Value(DateTime{}), "", Value(DateTime{})},
      {field('L'), Value(true), "T", Value(true)},
      {field('L'), Value(false), "F", Value(false)},
      {field('M'), Value("line 1\r\nGr\xFC\xDF" "e"), "line 1\r\nGrüße", Value("line 1\r\nGr\xFC\xDF" "e")},
      {field('M', 4, 0, false, true), Value(std::string("\0\xFF\xE9", 3)), std::string("\0\xFF\xE9", 3),
       Value(std::string("\0\xFF\xE9", 3))},
      {field('G'), Value("\x89PNG"), "\x89PNG", Value("\x89PNG")},
      // VFP flags I, T, B and Y fields binary; they stay numbers and date-times.
      {field('I', 4, 0, false, true), Value(-7), "-7", Value(-7)},
      {field('B', 8, 0, false, true), Value(0.5), "0.5", Value(0.5)},
      {field('C', 5, 0, true), Value(), "", Value()},
      {field('N', 5, 0, true), Value(), "", Value()},
      {field('D', 8, 0, true), Value(), "", Value()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.f.type << "(" << c.f.width << "," << c.f.decimals << ") " << c.text);
    EXPECT_EQ(fieldToText(c.f, c.stored, cp1252()), c.text);
    EXPECT_EQ(fieldFromText(c.f, c.text, cp1252()), c.read);
  }
}

TEST(FieldText, ImportAcceptsTheUsualSpellings) {
  struct Case {
    FieldInfo f;
    std::string text;
    Value read;
  };
  // Empty text in a field that is not nullable gives 0 for a number and false for a logical. The
  // time 03:04:05 is 11045 seconds, so 11045000 milliseconds, and the fraction .5 adds 500 rather
  // than 5.
  const Case cases[] = {
      {field('N', 6, 2), " 7 ", Value(7.0)},     {field('N', 6, 2), "+1.5", Value(1.5)},
      {field('N', 6, 0), "", Value(0.0)},        {field('L'), "t", Value(true)},
      {field('L'), "Y", Value(true)},            {field('L'), ".F.", Value(false)},
      {field('L'), "", Value(false)},            {field('T'), "2026-01-02 03:04:05", Value(DateTime{Date::fromYmd(2026, 1, 2), 11045000})},
      {field('T'), "2026-01-02T03:04:05.5", Value(DateTime{Date::fromYmd(2026, 1, 2), 11045500})},
  };
  for (const auto& c : cases) EXPECT_EQ(fieldFromText(c.f, c.text, cp1252()), c.read) << c.text;
}

TEST(FieldText, ImportRefusesWhatDoesNotFit) {
  struct Case {
    FieldInfo f;
    std::string text;
    // A fragment the error message must contain; null marks a row that has to be accepted instead.
    const char* says;
  };
  // Width is counted in stored characters, sign and decimal point included: 123.45 needs six
  // places in a field of five, and -1000 needs five in a field of four. "abé" is four bytes of
  // UTF-8 but three in 1252, so the length has to be measured after conversion. 2147483648 is one
  // more than a signed 32-bit integer holds.
  const Case cases[] = {
      {field('C', 3), "four", "longer than the field"},
      {field('C', 3), "abé", nullptr},  // three characters in 1252: fits
      {field('N', 5, 2), "123.45", "does not fit"},
      {field('N', 4, 0), "-1000", "does not fit"},
      {field('N', 6, 2), "12,5", "not a number"},
      {field('N', 6, 2), "nan", "not a number"},
      {field('I'), "1.5", "integer"},
      {field('I'), "2147483648", "integer"},
      {field('D'), "2026-02-30", "calendar day"},
      {field('D'), "28/02/2026", "not a date"},
      {field('T'), "2026-02-28T25:00:00", "not a date-time"},
      {field('L'), "maybe", "not a logical"},
      {field('Y'), "1e20", "currency range"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    if (!c.says) {
      EXPECT_NO_THROW(fieldFromText(c.f, c.text, cp1252()));
      continue;
    }
    try {
      fieldFromText(c.f, c.text, cp1252());
      ADD_FAILURE() << "accepted";
    } catch (const FieldTextError& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
  // An unencodable character raises the code page's own error type, not FieldTextError, so code
  // that handles import errors has to expect both.
  EXPECT_THROW(fieldFromText(field('C', 10), "Ж", cp1252()), CodePageError);
  EXPECT_THROW(fieldFromText(field('M'), "Ж", cp1252()), CodePageError);
  // Binary fields take the bytes as they are: no code page involved.
  EXPECT_EQ(fieldFromText(field('M', 4, 0, false, true), "Ж", cp1252()), Value("Ж"));
}

}  // namespace
}  // namespace xbase_cli
