// The code-page conversion of codepage.h: known characters of each code page,
// round trips of every byte, and clear refusals.
#include "xbase_cli/codepage.h"

#include <gtest/gtest.h>

namespace xbase_cli {
namespace {

// Checks conversion between single-byte code-page text and UTF-8 in both directions. A test gets
// its CodePage either from a table's mark byte through forMark, which returns null for a mark it
// does not serve, or directly from windows1252. Bytes then go through toUtf8 and text through
// fromUtf8, and input that cannot be converted must end in a CodePageError naming the character
// and its position.
struct Known {
  uint8_t mark;
  unsigned char byte;
  const char* utf8;
};

TEST(CodePage, DecodesAndEncodesKnownCharacters) {
  const Known cases[] = {
      {0x03, 0x80, "€"}, {0x03, 0xE9, "é"}, {0x03, 0x9F, "Ÿ"}, {0x03, 0xDF, "ß"},
      {0x00, 0xE9, "é"},  // no mark: Windows-1252
      {0x01, 0x82, "é"}, {0x01, 0xDB, "█"},  // 437
      {0x02, 0x9B, "ø"},                     // 850
      {0x65, 0x80, "А"},                     // 866
      {0xC9, 0xC0, "А"}, {0xC9, 0xFF, "я"},  // 1251
      {0xC8, 0x8A, "Š"},                     // 1250
      {0xCB, 0xE1, "α"},                     // 1253
      {0x04, 0x8E, "é"},                     // Mac Roman
      {0x7D, 0xE0, "א"},                     // 1255
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mark " << int(c.mark) << " byte " << int(c.byte));
    const CodePage* cp = CodePage::forMark(c.mark);
    ASSERT_NE(cp, nullptr);
    std::string byte(1, static_cast<char>(c.byte));
    EXPECT_EQ(cp->toUtf8(byte), c.utf8);
    EXPECT_EQ(cp->fromUtf8(c.utf8), byte);
  }
}

// All 256 bytes travel in one string, so two bytes that decoded to the same character would break
// the equality: fromUtf8 could give back only one of them.
TEST(CodePage, EveryByteOfEveryServedCodePageSurvivesARoundTrip) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  int served = 0;
  for (int mark = 0; mark < 256; ++mark) {
    const CodePage* cp = CodePage::forMark(static_cast<uint8_t>(mark));
    if (!cp) continue;
    ++served;
    SCOPED_TRACE(cp->name());
    EXPECT_EQ(cp->fromUtf8(cp->toUtf8(all)), all);
  }
  // Unserved marks are skipped above, so without this lower bound the test would pass even if
  // forMark returned null for every mark.
  EXPECT_GE(served, 20);  // the single-byte marks of the format's table
}

TEST(CodePage, UndefinedWindows1252BytesKeepTheirC1Controls) {
  const CodePage& cp = CodePage::windows1252();
  EXPECT_EQ(cp.toUtf8("\x81"), "\xC2\x81");
  EXPECT_EQ(cp.fromUtf8("\xC2\x81"), "\x81");
  // A C1 control that 1252 maps to a letter is not representable as itself.
  EXPECT_THROW(cp.fromUtf8("\xC2\x80"), CodePageError);
}

TEST(CodePage, RefusesCharactersTheCodePageCannotHold) {
  struct Case {
    uint8_t mark;
    std::string text;
    char32_t character;
    // Zero-based. Only ASCII precedes the refused character in these rows, so a byte offset and a
    // character count agree: "Kater " puts Ж at 6.
    size_t position;
  };
  const Case cases[] = {
      {0x03, "Kater Ж", U'Ж', 6},
      {0x03, "日本", U'日', 0},
      {0x01, "price €", U'€', 6},
      {0xC9, "ok é", U'é', 3},
      {0x03, "emoji 🌱", U'🌱', 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const CodePage* cp = CodePage::forMark(c.mark);
    ASSERT_NE(cp, nullptr);
    EXPECT_FALSE(cp->canEncode(c.text));
    try {
      cp->fromUtf8(c.text);
      ADD_FAILURE() << "no error";
    } catch (const CodePageError& e) {
      EXPECT_EQ(e.character(), c.character);
      EXPECT_EQ(e.position(), c.position);
      EXPECT_NE(std::string(e.what()).find(cp->name()), std::string::npos) << e.what();
    }
  }
}

TEST(CodePage, RefusesInvalidUtf8) {
  // The unlabelled rows are a continuation byte with no lead, a lead byte at the end of the text,
  // a lead followed by a plain "(", and a three-byte sequence cut after two.
  const std::string cases[] = {
      "\x80", "ab\xC3", "\xC3\x28", "\xC0\xAF" /* overlong */, "\xED\xA0\x80" /* surrogate */,
      "\xF4\x90\x80\x80" /* past U+10FFFF */, "\xE2\x82",
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c));
    EXPECT_THROW(CodePage::windows1252().fromUtf8(c), CodePageError);
  }
}

TEST(CodePage, ServesOnlySingleByteCodePagesItCanTable) {
  for (uint8_t mark : {0x7B, 0x7A, 0x79, 0x78, 0x68, 0x69, 0x98, 0x55}) {
    EXPECT_EQ(CodePage::forMark(mark), nullptr) << int(mark);
    // A mark without a conversion table still has a description, so a caller can name the code
    // page it has to refuse.
    EXPECT_FALSE(codePageDescription(mark).empty());
  }
  EXPECT_EQ(markForCodePage(1251), 0xC9);
  EXPECT_EQ(markForCodePage(1252), 0x03);
  EXPECT_FALSE(markForCodePage(65001).has_value());
}

}  // namespace
}  // namespace xbase_cli
