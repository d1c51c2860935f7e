// Expression evaluation: field references, literals, operators and their
// precedence, the run-time's string comparison under SET EXACT, and .NULL.
#include <gtest/gtest.h>

#include "expr_test_context.h"

namespace xbase {
namespace {

using testing::MapContext;
using testing::padded;
using testing::eval;
using testing::expectAll;
using testing::kMay17;
using testing::potsRecord;

// Field names match in any case, and character values keep the blanks that pad them to the field's
// width. STR aligns numbers to the right, so joined numbers sort as text in numeric order: 5 comes
// before 12 because its blank is below '1', whereas plain "5" would sort after "12".
TEST(ExprEvalTest, TagExpressionsOfTheContainerTables) {
  MapContext record = potsRecord();
  expectAll({
                {"UPPER(potTypeDe)", Value(padded("TERRACOTTA POT", 40))},
                {"UPPER(POTTYPEDE)", Value(padded("TERRACOTTA POT", 40))},
                {"STR(PLANTNO,10)+STR(SPECIMENNO,10)", Value("         5        12")},
                {"STR(grno,10)+STR(gnareacd,10)", Value("         3       -41")},
                {"DTOS(eventdt)", Value("20240517")},
                {"DTOS(nodate)", Value("        ")},
                {"potTypeNo", Value(7)},
                {".NOT.DELETED()", Value(true)},
                {"!DELETED()", Value(true)},
            },
            record);
  // The same expression text must now give the opposite answer, since DELETED() reads the flag
  // from the context.
  record.isDeleted = true;
  EXPECT_EQ(eval(".NOT.DELETED()", record), Value(false));
}

TEST(ExprEvalTest, NamesAliasesAndLiterals) {
  const MapContext record = potsRecord();
  // Each of the three string delimiters lets the other two quote marks stand inside it. In braces,
  // the colons alone tell an empty date-time from an empty date. Time is held in milliseconds
  // since midnight, so 13:35:38 and 1:35:38 PM both give 48938 * 1000, and 12:00:00 AM gives 0.
  expectAll({
                {"pots.potTypeNo", Value(7)},
                {"Pots->PotTypeNo", Value(7)},
                {"POTS -> plantno", Value(5)},
                {"\"it's\"", Value("it's")},
                {"'say \"hi\"'", Value("say \"hi\"")},
                {"[both ' and \"]", Value("both ' and \"")},
                {"''", Value("")},
                {"42", Value(42)},
                {"3.25", Value(3.25)},
                {".5", Value(0.5)},
                {"1e3", Value(1000)},
                {".T.", Value(true)},
                {".f.", Value(false)},
                {".NULL.", Value()},
                {"{^2024-05-17}", Value(kMay17)},
                {"{^2024/5/17}", Value(kMay17)},
                {"{^2024-05-17 13:35:38}", Value(DateTime{kMay17, 48938000})},
                {"{^2024-05-17 1:35:38 PM}", Value(DateTime{kMay17, 48938000})},
                {"{^2024-05-17T12:00:00 AM}", Value(DateTime{kMay17, 0})},
                {"{}", Value(Date())},
                {"{ / / }", Value(Date())},
                {"{ / / : : }", Value(DateTime())},
            },
            record);
}

TEST(ExprEvalTest, ArithmeticAndPrecedence) {
  const MapContext record = potsRecord();
  // Power groups from the right, so 2^3^2 is 2^9 = 512 and not 8^2 = 64, and it binds tighter than
  // the minus sign, so -2^2 is -4. The remainder takes the sign of the right side, unlike C++:
  // -7%3 is -7 + 9 = 2, and 7%-3 is 7 - 9 = -2. In "plantno=5.AND.inuse" the point after 5 must
  // open the operator and not be read as part of the number.
  expectAll({
                {"2+3*4", Value(14)},
                {"(2+3)*4", Value(20)},
                {"10/4", Value(2.5)},
                {"10-2-3", Value(5)},
                {"2^3^2", Value(512)},
                {"2**3", Value(8)},
                {"-2^2", Value(-4)},
                {"- -3", Value(3)},
                {"7%3", Value(1)},
                {"-7%3", Value(2)},
                {"7%-3", Value(-2)},
                {"potTypeNo+1", Value(8)},
                {"price*2", Value(25)},
                {"1 + 2 = 3 .AND. 2 < 3", Value(true)},
                {".T. .OR. .F. .AND. .F.", Value(true)},
                {"(.T. .OR. .F.) .AND. .F.", Value(false)},
                {".NOT. .T. .OR. .T.", Value(true)},
                {"plantno=5.AND.inuse", Value(true)},
                {"plantno=4.OR..NOT.inuse", Value(false)},
            },
            record);
}

TEST(ExprEvalTest, CharacterJoiningAndDateArithmetic) {
  const MapContext record = potsRecord();
  // Minus joins text too, but moves the left side's trailing blanks to the end, so the total
  // length stays the same: 'ab  ' - 'cd' is "abcd" and two blanks. Adding a number means days for
  // a date and seconds for a date-time: stamp + 60 goes from 48938000 to 48998000 milliseconds,
  // and one second past 23:59:59 lands on the next day at 0.
  expectAll({
                {"'ab' + 'cd'", Value("abcd")},
                {"'ab  ' + 'cd'", Value("ab  cd")},
                {"'ab  ' - 'cd'", Value("abcd  ")},
                {"'ab' - 'cd  '", Value("abcd  ")},
                {"'    ' - 'x'", Value("x    ")},
                {"code - 'z'", Value("abz    ")},
                {"eventdt + 1", Value(Date::fromYmd(2024, 5, 18))},
                {"14 + eventdt", Value(Date::fromYmd(2024, 5, 31))},
                {"eventdt - 17", Value(Date::fromYmd(2024, 4, 30))},
                {"eventdt - {^2024-01-01}", Value(137)},
                {"nodate + 1", Value(Date())},
                {"stamp + 60", Value(DateTime{kMay17, 48998000})},
                {"stamp - {^2024-05-17 00:00:00}", Value(48938)},
                {"{^2024-05-17 23:59:59} + 1", Value(DateTime{kMay17.addDays(1), 0})},
            },
            record);
}

TEST(ExprEvalTest, ComparisonsFollowSetExact) {
  // The run-time's table for SET EXACT: OFF compares up to the end of the
  // right side, ON ignores trailing blanks, == wants identical text.
  struct Row {
    const char* left;
    const char* right;
    // Expected results of = with EXACT off, = with EXACT on, and ==. With it off, "abc" = "ab"
    // holds because two characters are compared, but "ab" = "abc" does not, because the left side
    // runs out. An empty right side therefore matches any left side here.
    bool off, on, exactly;
  };
  const Row rows[] = {
      {"abc", "abc", true, true, true},  {"ab", "abc", false, false, false},
      {"abc", "ab", true, false, false}, {"abc", "ab ", false, false, false},
      {"ab", "ab ", false, true, false}, {"ab ", "ab", true, true, false},
      {"", "ab", false, false, false},   {"ab", "", true, false, false},
      {"", "", true, true, true},        {"", "   ", false, true, false},
      {"   ", "", true, true, false},
  };
  MapContext context = potsRecord();
  for (const auto& r : rows) {
    // The row text goes into a double-quoted literal, so a row must not hold a double quote
    // itself.
    const std::string l = std::string("\"") + r.left + "\"";
    const std::string rr = std::string("\"") + r.right + "\"";
    SCOPED_TRACE(l + " vs " + rr);
    // Set again for each row, because the row before left it on.
    context.exactOn = false;
    EXPECT_EQ(eval(l + " = " + rr, context), Value(r.off));
    // Not-equal must be the exact opposite of = in either mode; <> is tried here and its other
    // spelling, #, below.
    EXPECT_EQ(eval(l + " <> " + rr, context), Value(!r.off));
    EXPECT_EQ(eval(l + " == " + rr, context), Value(r.exactly));
    context.exactOn = true;
    EXPECT_EQ(eval(l + " = " + rr, context), Value(r.on));
    EXPECT_EQ(eval(l + " # " + rr, context), Value(!r.on));
    // The same expected value as with EXACT off: == does not depend on the setting.
    EXPECT_EQ(eval(l + " == " + rr, context), Value(r.exactly));
  }
}

TEST(ExprEvalTest, OrderingComparisons) {
  MapContext record = potsRecord();
  // With EXACT off the right side's length rules ordering as well: 'abc' and 'ab' count as equal,
  // so >= holds and > does not, while 'ab' < 'abc' is still true. CHR(200) > 'z' needs bytes
  // compared as unsigned, since 200 in a signed char is -56. A date compared with a date-time
  // counts as its midnight. An empty string is not found by $, although std::string::find would
  // find it at 0.
  expectAll({
                {"'abc' < 'abd'", Value(true)},
                {"'ab' < 'abc'", Value(true)},
                {"'abc' >= 'ab'", Value(true)},
                {"'abc' > 'ab'", Value(false)},
                {"'Z' < 'a'", Value(true)},
                {"CHR(200) > 'z'", Value(true)},
                {"2 < 10", Value(true)},
                {"plantno != 5", Value(false)},
                {"eventdt > {^2024-05-16}", Value(true)},
                {"eventdt <= {^2024-05-17}", Value(true)},
                {"stamp > eventdt", Value(true)},
                {"{^2024-05-17 00:00:00} = eventdt", Value(true)},
                {".F. < .T.", Value(true)},
                {"'pot' $ potTypeDe", Value(true)},
                {"'Pot' $ potTypeDe", Value(false)},
                {"'' $ potTypeDe", Value(false)},
                {"UPPER(potTypeDe) = 'TERRA'", Value(true)},
            },
            record);
  // With EXACT on, the longer text is greater and a mere prefix no longer equals. The field still
  // matches its full text, because the blanks that pad it are ignored.
  record.exactOn = true;
  EXPECT_EQ(eval("'abc' > 'ab'", record), Value(true));
  EXPECT_EQ(eval("UPPER(potTypeDe) = 'TERRA'", record), Value(false));
  EXPECT_EQ(eval("UPPER(potTypeDe) = 'TERRACOTTA POT'", record), Value(true));
}

TEST(ExprEvalTest, NullPropagatesAndLogicIsThreeValued) {
  const MapContext record = potsRecord();
  // Value() without an argument is .NULL. here. Null passes through operators and functions, but
  // AND and OR still give an answer when the other side settles it: .F. .AND. .NULL. is false
  // whatever the unknown is, while .T. .AND. .NULL. depends on it and stays null. IIF takes its
  // last argument on a null condition, since null is not true.
  expectAll({
                {"nickname", Value()},
                {"UPPER(nickname)", Value()},
                {"nickname + 'x'", Value()},
                {"sizecm + 1", Value(13)},
                {"nickname = 'x'", Value()},
                {".NULL. + 1", Value()},
                {".F. .AND. .NULL.", Value(false)},
                {".NULL. .AND. .F.", Value(false)},
                {".T. .AND. .NULL.", Value()},
                {".T. .OR. .NULL.", Value(true)},
                {".NULL. .OR. .T.", Value(true)},
                {".F. .OR. .NULL.", Value()},
                {".NOT. .NULL.", Value()},
                {"ISNULL(nickname)", Value(true)},
                {"ISNULL(potTypeDe)", Value(false)},
                {"NVL(nickname, 'none')", Value("none")},
                {"NVL(plantno, 0)", Value(5)},
                {"IIF(.NULL., 1, 2)", Value(2)},
                // The right side is not evaluated when the left side decides.
                {".F. .AND. nosuchfield", Value(false)},
                {".T. .OR. 1/0 = 1", Value(true)},
                {"IIF(.T., 1, nosuchfield)", Value(1)},
            },
            record);
}

}  // namespace
}  // namespace xbase
