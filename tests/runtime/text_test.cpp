// Windows-1252 at the widget boundary: the code page's special characters
// round-trip, and characters it cannot hold are refused and named.
#include <gtest/gtest.h>

#include "runtime/scripted_messages.h"
#include "runtime/text.h"

using runtime::fromQt;
using runtime::toQt;

TEST(Text, SpecialCharactersMapBothWays) {
  struct Case {
    std::string bytes;
    char16_t unicode;
  };
  const Case cases[] = {
      {"\x80", 0x20AC},  // euro sign
      {"\x8C", 0x0152},  // OE ligature
      {"\x9F", 0x0178},  // Y with diaeresis
      {"\x96", 0x2013},  // en dash
      {"\x81", 0x0081},  // undefined in the code page: the C1 control of that number
      {"\xE9", 0x00E9},  // e acute
      {"\xA0", 0x00A0},  // no-break space
      {"A", u'A'},
  };
  for (const Case& c : cases) {
    QString q = toQt(c.bytes);
    ASSERT_EQ(q.size(), 1);
    EXPECT_EQ(q[0].unicode(), c.unicode) << int(static_cast<unsigned char>(c.bytes[0]));
    EXPECT_EQ(fromQt(q), c.bytes);
  }
}

TEST(Text, EveryByteRoundTrips) {
  std::string all;
  for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
  QString q = toQt(all);
  EXPECT_EQ(q.size(), 255);
  EXPECT_EQ(fromQt(q), all);
}

TEST(Text, CharactersOutsideTheCodePageAreRefused) {
  struct Case {
    QString text;
    QString offending;
    int position;
  };
  const Case cases[] = {
      {QString::fromUtf8("Snow \u2603 pot"), QString::fromUtf8("\u2603"), 5},
      {QString::fromUtf8("\U0001F331x\u2603"), QString::fromUtf8("\U0001F331"), 0},   // outside the BMP
      {QString::fromUtf8("a\U0001F331b\u2603"), QString::fromUtf8("\U0001F331"), 1},
      {QString(QChar(0x0080)), QString(QChar(0x0080)), 0},  // a C1 control the code page gives to the euro
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fromQt(c.text), std::nullopt);
    runtime::Cp1252Check check = runtime::checkCp1252(c.text);
    EXPECT_FALSE(check.ok);
    EXPECT_EQ(check.offending, c.offending);
    EXPECT_EQ(check.position, c.position);
    EXPECT_TRUE(check.text.empty());
  }
  EXPECT_EQ(runtime::checkCp1252(QString::fromUtf8("Pots \u2603")).describe(),
            "The character U+2603 (position 6) cannot be stored in the database. Use another character.");
  runtime::Cp1252Check fine = runtime::checkCp1252(QString::fromUtf8("caf\u00e9 \u20ac5"));
  EXPECT_TRUE(fine.ok);
  EXPECT_EQ(fine.text, "caf\xE9 \x80" "5");
  EXPECT_EQ(fine.describe(), "");
}

TEST(Text, DisplayTextTurnsCarriageReturnsIntoLineBreaks) {
  EXPECT_EQ(runtime::displayText("File access is denied\r\rCheck"), QString("File access is denied\n\nCheck"));
  EXPECT_EQ(runtime::displayText("a\r\nb\x80"), QString::fromUtf8("a\nb\u20ac"));
}

TEST(Text, TypedTextThatCannotBeStoredIsRefusedWithAMessage) {
  std::vector<std::string> failures;
  runtime::ScriptedMessages messages([&](const std::string& f) { failures.push_back(f); });
  messages.expect({"The character U+2603 (position 1)", std::string("Warning"), runtime::MsgAnswer::Ok});
  EXPECT_EQ(runtime::fromQtOrRefuse(QString::fromUtf8("\u2603 pot"), messages), std::nullopt);
  EXPECT_EQ(runtime::fromQtOrRefuse(QString::fromUtf8("\u20ac pot"), messages), "\x80 pot");
  EXPECT_TRUE(messages.verifyDone());
  EXPECT_EQ(messages.shown().size(), 1u) << "valid text shows nothing";
  EXPECT_TRUE(failures.empty());
}
