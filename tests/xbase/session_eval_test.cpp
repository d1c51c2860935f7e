// Expressions evaluated on a work area follow the session's SET EXACT and SET DATE.
#include <gtest/gtest.h>

#include "xbase/session.h"

using namespace xbase;

TEST(AreaEval, TextComparisonFollowsSetExact) {
  Session s;
  WorkArea& t = s.createCursor("t", {{"name", 'C', 10}});
  t.append({{"name", Value("Trough")}});
  const struct {
    bool exact;
    const char* expression;
    bool expected;
  } cases[] = {
      {false, "name = 'Tro'", true},    // the right side is a prefix with EXACT off
      {true, "name = 'Tro'", false},
      {true, "name = 'Trough'", true},  // trailing blanks do not count with EXACT on
      {false, "name == 'Tro'", false},  // == is always exact
  };
  for (const auto& c : cases) {
    s.exact = c.exact;
    EXPECT_EQ(t.eval(c.expression).logical(), c.expected) << c.expression << " exact " << c.exact;
  }
}

TEST(AreaEval, DateTextFollowsSetDate) {
  Session s;
  WorkArea& t = s.createCursor("t", {{"buydt", 'D'}});
  t.append({{"buydt", Value(Date::fromYmd(2023, 4, 9))}});
  EXPECT_EQ(t.eval("DTOC(buydt)").character(), "04/09/2023");  // AMERICAN until set
  s.dateFormat = DateFormat::British;
  EXPECT_EQ(t.eval("DTOC(buydt)").character(), "09/04/2023");
  EXPECT_EQ(t.eval("CTOD('10/04/2023') > buydt").logical(), true);
}
