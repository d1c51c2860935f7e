// The functions of key and FOR expressions, and STR/VAL as the run-time formats and reads numbers.
#include <gtest/gtest.h>

#include "expr_test_context.h"

namespace xbase {
namespace {

using testing::MapContext;
using testing::padded;
using testing::expectAll;
using testing::kMay17;
using testing::potsRecord;

// expectAll compares whole values, so blanks count: code is stored as 'ab' plus four blanks, and
// only ALLT brings it down to two characters. PADR(plantno, 4) turns the number into the text 5
// before padding, and PADC puts the odd one of three blanks on the right. Counts past the end, or
// below zero in LEFT, shorten the result to what is there, down to an empty string.
// EMPTY(nickname) is false because .NULL. is not an empty value.
TEST(ExprFunctionsTest, CharacterFunctions) {
  // No single offset serves the case mapping: E9 goes to C9, 9C to 8C and FF to 9F, while F7 has
  // no other case and stays. The literal with C0 is split before the B because a C++ hex escape
  // takes in every hex digit that follows, and B is one.
  expectAll({
                // Values are code page 1252 bytes, as the tables hold them.
                {"UPPER('Gr\xFCne T\xF6pfe')", Value("GR\xDCNE T\xD6PFE")},
                {"UPPER('\xE9t\xE9 \x9C\xFF')", Value("\xC9T\xC9 \x8C\x9F")},
                {"UPPER('\xF7')", Value("\xF7")},
                {"LOWER('\xC0" "B')", Value("\xE0" "b")},
                {"PADR('ab', 5)", Value("ab   ")},
                {"PADR('abcdef', 3)", Value("abc")},
                {"PADL('ab', 5, '*')", Value("***ab")},
                {"PADL('abcdef', 3)", Value("abc")},
                {"PADC('ab', 5)", Value(" ab  ")},
                {"PADR(plantno, 4)", Value("5   ")},
                {"PADR('x', 0)", Value("")},
                {"LEFT(potTypeDe, 5)", Value("Terra")},
                {"LEFT('ab', 5)", Value("ab")},
                {"LEFT('ab', -1)", Value("")},
                {"RIGHT('abcdef', 2)", Value("ef")},
                {"RIGHT('ab', 5)", Value("ab")},
                {"SUBSTR('abcdef', 2, 3)", Value("bcd")},
                {"SUBSTR('abcdef', 4)", Value("def")},
                {"SUBSTR('abcdef', 5, 10)", Value("ef")},
                {"SUBSTR('abc', 7)", Value("")},
                {"SUBS('abcdef', 2, 1)", Value("b")},
                {"LTRIM('  a b  ')", Value("a b  ")},
                {"RTRIM('  a b  ')", Value("  a b")},
                {"TRIM('  a b  ')", Value("  a b")},
                {"ALLTRIM('  a b  ')", Value("a b")},
                {"ALLT(code)", Value("ab")},
                {"LEN(potTypeDe)", Value(40)},
                {"LEN('')", Value(0)},
                {"SPACE(3)", Value("   ")},
                {"REPLICATE('ab', 3)", Value("ababab")},
                {"REPLICATE('ab', 0)", Value("")},
                {"CHR(65)", Value("A")},
                {"ASC('A')", Value(65)},
                {"ASC(CHR(233))", Value(233)},
                {"ASC('')", Value(0)},
                {"AT('c', 'abcabc')", Value(3)},
                {"AT('c', 'abcabc', 2)", Value(6)},
                {"AT('x', 'abc')", Value(0)},
                {"EMPTY(code)", Value(false)},
                {"EMPTY(SPACE(4))", Value(true)},
                {"EMPTY(nodate)", Value(true)},
                {"EMPTY(0)", Value(true)},
                {"EMPTY(nickname)", Value(false)},
            },
            potsRecord());
}

// stamp holds 48938000 ms, which is 13 h 35 min 38 s and so 01:35:38 PM; a plain date counts as
// midnight. An empty date prints as blanks between its slashes and has year 0, and CTOD turns an
// impossible day into that empty date instead of failing. DOW counts from Sunday as 1, so this
// Friday is 6. MOD takes the sign of the divisor: -7 + 3*3 = 2. One null argument makes MAX null.
TEST(ExprFunctionsTest, DateAndNumberFunctions) {
  // A copy that can be changed: the table runs on its defaults, record 1 and day-first dates, and
  // the checks after the table alter both.
  MapContext record = potsRecord();
  expectAll({
                {"DTOC(eventdt)", Value("17/05/2024")},
                {"DTOC(eventdt, 1)", Value("20240517")},
                {"DTOC(nodate)", Value("  /  /    ")},
                {"DTOS(stamp)", Value("20240517")},
                {"TTOC(stamp)", Value("17/05/2024 01:35:38 PM")},
                {"TTOC(stamp, 1)", Value("20240517133538")},
                {"TTOC(stamp, 2)", Value("01:35:38 PM")},
                {"TTOC(stamp, 3)", Value("2024-05-17T13:35:38")},
                {"TTOC(eventdt)", Value("17/05/2024 12:00:00 AM")},
                {"CTOD('17/05/2024')", Value(kMay17)},
                {"CTOD('31/02/2024')", Value(Date())},
                {"YEAR(eventdt)", Value(2024)},
                {"MONTH(eventdt)", Value(5)},
                {"DAY(stamp)", Value(17)},
                {"DOW(eventdt)", Value(6)},
                {"YEAR(nodate)", Value(0)},
                {"DATE(2024, 5, 17)", Value(kMay17)},
                {"INT(2.7)", Value(2)},
                {"INT(-2.7)", Value(-2)},
                {"ABS(-3)", Value(3)},
                {"ROUND(2.345, 2)", Value(2.35)},
                {"ROUND(1.154995, 2)", Value(1.15)},  // unlike STR(1.154995, 8, 2)
                {"ROUND(-2.5, 0)", Value(-3)},
                {"ROUND(1234, -2)", Value(1200)},
                {"MOD(-7, 3)", Value(2)},
                {"MAX(3, 9, 4)", Value(9)},
                {"MIN(3, 9, 4)", Value(3)},
                {"MAX('ab', 'abc')", Value("abc")},
                {"MIN(eventdt, {^2024-01-01})", Value(Date::fromYmd(2024, 1, 1))},
                {"MAX(1, nickname)", Value()},
                {"BETWEEN(plantno, 1, 5)", Value(true)},
                {"BETWEEN(plantno, 6, 9)", Value(false)},
                {"INLIST(plantno, 1, 5, 9)", Value(true)},
                {"INLIST(plantno, 1, 9)", Value(false)},
                {"IIF(plantno > 3, 'big', 'small')", Value("big")},
                {"IIF(inuse, 1, 0)", Value(1)},
                {"RECNO()", Value(1)},
                {"TRANSFORM(plantno)", Value("5")},
                {"TRANSFORM(price)", Value("12.5")},
                {"TRANSFORM(1234.5, '9,999.99')", Value("1,234.50")},
                {"TRANSFORM(34.5, '9,999.99')", Value("   34.50")},
                {"TRANSFORM(-34.5, '9,999')", Value("  -35")},
                {"TRANSFORM(12345, '999')", Value("***")},
                {"TRANSFORM('abc', '@!')", Value("ABC")},
                {"TRANSFORM('abcd', 'XX-XX')", Value("ab-cd")},
                {"TRANSFORM('ab', '!X')", Value("Ab")},
                {"TRANSFORM(eventdt)", Value("17/05/2024")},
                {"TRANSFORM(inuse)", Value(".T.")},
            },
            record);
  // Record number and date format come from the context at evaluation, so these changes must stay
  // below expectAll, whose rows expect 1 and 17/05/2024. With the American format the same DTOC
  // puts the month first, and CTOD reads '05/17/2024' as 17 May, where a day-first reading would
  // ask for month 17.
  record.record = 42;
  record.format = DateFormat::American;
  EXPECT_EQ(Expression::compile("RECNO()")->evaluate(record), Value(42));
  EXPECT_EQ(Expression::compile("DTOC(eventdt)")->evaluate(record), Value("05/17/2024"));
  EXPECT_EQ(Expression::compile("CTOD('05/17/2024')")->evaluate(record), Value(kMay17));
  EXPECT_EQ(Expression::compile("DATE()")->evaluate(record), Value(Date::today()));
}

// Decimals are given up one at a time until the text fits. 999.96 in width 5 needs six characters
// with two decimals, and six again as 1000.0 with one, so it ends as 1000 behind one blank.
// Asterisks appear only when the whole part with its sign is too wide, as for -50 in width 2.
TEST(ExprFunctionsTest, StrFormatsAsTheRunTime) {
  struct Row {
    double n;
    int width, decimals;
    // Exactly width characters long in each row, with leading blanks or asterisks counted.
    const char* text;
  };
  const Row rows[] = {
      {5, 10, 0, "         5"},
      {-41, 10, 0, "       -41"},
      {1.5, 10, 0, "         2"},
      {2.5, 10, 0, "         3"},   // half away from zero, not to even
      {-2.5, 10, 0, "        -3"},
      {-0.4, 10, 0, "         0"},  // no "-0"
      {0.5, 3, 0, "  1"},
      {123.456, 8, 2, "  123.46"},
      {123.456, 5, 2, "123.5"},     // fewer decimals when it does not fit
      {123.456, 3, 2, "123"},
      {999.96, 5, 2, " 1000"},
      {1234, 3, 0, "***"},          // the whole part does not fit
      {-50, 2, 0, "**"},
      {-5, 2, 0, "-5"},
      {1.005, 6, 2, "  1.01"},      // decimal rounding of the 15 significant digits
      {1.154985, 8, 2, "    1.15"},  // the run-time's nudge before rounding ...
      {1.154995, 8, 2, "    1.16"},  // ... carries 1.154995 up
      {-1.154995, 8, 2, "   -1.16"},
      {1.154995, 8, 6, "1.154995"},
      {0.045, 5, 2, " 0.05"},
      {0.001, 5, 2, " 0.00"},
      {12.5, 8, 2, "   12.50"},
      {1e15, 20, 0, "    1000000000000000"},
      {0, 1, 0, "0"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::to_string(r.n) + "," + std::to_string(r.width) + "," + std::to_string(r.decimals));
    EXPECT_EQ(formatStr(r.n, r.width, r.decimals), r.text);
    // to_string writes six decimals, so 1.154995 reaches the parser unchanged, but a row with more
    // decimals would be rounded here and no longer match the direct formatStr call above. Negative
    // rows also take the expression through its minus sign.
    const std::string call = "STR(" + std::to_string(r.n) + "," + std::to_string(r.width) + "," +
                             std::to_string(r.decimals) + ")";
    EXPECT_EQ(Expression::compile(call)->evaluate(potsRecord()), Value(r.text));
  }
  // Without further arguments STR uses width 10 and no decimals. The second check takes its number
  // from a field: 12.5 fills four of six places.
  EXPECT_EQ(Expression::compile("STR(12)")->evaluate(potsRecord()), Value("        12"));
  EXPECT_EQ(Expression::compile("STR(price, 6, 1)")->evaluate(potsRecord()), Value("  12.5"));
}

// Reading skips leading blanks, takes a sign, digits, a fraction and an exponent, and stops at the
// first character that does not belong. So '1,5' gives 1, '- 5' gives 0 because a blank parts the
// sign from its digit, and '2e' gives 2 because an exponent without digits is dropped. Text with
// no number gives 0, not an error.
TEST(ExprFunctionsTest, ValReadsTheLeadingNumber) {
  struct Row {
    const char* text;
    // Compared for exact equality, which works because these values all have an exact binary form.
    double value;
  };
  const Row rows[] = {{"12.5", 12.5}, {"  -3abc", -3}, {"abc", 0},  {"", 0},   {"1e3", 1000},
                      {".5", 0.5},    {"+7", 7},       {"1,5", 1},  {"- 5", 0}, {"  42  ", 42},
                      {"3.", 3},      {"2e", 2}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.text);
    EXPECT_EQ(parseVal(r.text), r.value);
    // The text is pasted between single quotes, so a row must not contain one.
    EXPECT_EQ(Expression::compile(std::string("VAL('") + r.text + "')")->evaluate(potsRecord()), Value(r.value));
  }
  // STR puts nine blanks before the 5, and VAL has to skip them to get the number back.
  EXPECT_EQ(Expression::compile("VAL(STR(plantno, 10))")->evaluate(potsRecord()), Value(5));
}

}  // namespace
}  // namespace xbase
