// Expressions evaluated on a work area follow the session's SET EXACT.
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
