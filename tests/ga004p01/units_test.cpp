// Size units for edits: the unit code per measurement system, the numbers a
// size edit shows, and rounding to quarters.
#include <gtest/gtest.h>

#include "ga004p01/units.h"
#include "support/qt/qt_helpers.h"

namespace ga004p01 {
namespace {

// A code that belongs to no pair comes back unchanged in both systems, which "ZZ" shows. "Dm" is
// turned like "DC", while "dm" passes through as unknown.
TEST(Units, UomsetterBothSystems) {
  const struct {
    const char* code;
    const char* metric;
    const char* imperial;
  } cases[] = {
      {"DM", "DM", "DF"}, {"DC", "DC", "DI"}, {"Dm", "DC", "DI"}, {"DF", "DM", "DF"},
      {"DI", "DC", "DI"}, {"QF", "DM", "QF"}, {"QI", "DC", "QI"}, {"", "", ""},
      {"dm", "dm", "dm"},  // codes compare with their letter case
      {"ZZ", "ZZ", "ZZ"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(uomsetter(c.code, "M"), c.metric) << c.code;
    EXPECT_EQ(uomsetter(c.code, "I"), c.imperial) << c.code;
    EXPECT_EQ(uomsetter(c.code, ""), c.imperial) << c.code << " (not M is imperial)";
  }
}

// QF and QI round the shown size to quarters but keep the stored millimetres: 5 mm is 0.197 inch,
// shown as 0.25 with 5 kept. DM and DF work the millimetres back from the rounded number, so 2040
// becomes 2 and then 2000. A zero in either size clears all four numbers.
TEST(Units, NumsForEditByCode) {
  const struct {
    double s1, s2;
    const char* code;
    EditNumbers want;
  } cases[] = {
      {457, 610, "QF", {1.5, 2, 457, 610}},
      {5, 300, "QI", {0.25, 11.75, 5, 300}},
      {1500, 2040, "DM", {1.5, 2, 1500, 2000}},
      {305, 600, "DC", {30.5, 60, 305, 600}},
      {457, 610, "DF", {1.5, 2, 1.5 * 304.8, 2 * 304.8}},
      {254, 127, "DI", {10, 5, 254, 127}},
      {457, 610, "Dm", {}},  // never given to an edit
      {0, 610, "QF", {}},
      {457, 0, "DM", {}},
      {457, 610, "", {}},
  };
  for (const auto& c : cases) {
    const EditNumbers n = numsForEdit(c.s1, c.s2, c.code);
    EXPECT_DOUBLE_EQ(n.shown1, c.want.shown1) << c.code << " " << c.s1;
    EXPECT_DOUBLE_EQ(n.shown2, c.want.shown2) << c.code << " " << c.s2;
    EXPECT_NEAR(n.mm1, c.want.mm1, 1e-9) << c.code;
    EXPECT_NEAR(n.mm2, c.want.mm2, 1e-9) << c.code;
  }
}

TEST(Units, NumsForEditSetsTheFourSessionNumbers) {
  testsupport::TestRuntime trt;
  runtime::Variables& v = trt.rt().vars();
  NumsForEdit(trt.rt(), 457, 610, "QF");
  EXPECT_EQ(v.num("npubvar1"), 1.5);
  EXPECT_EQ(v.num("npubvar2"), 2);
  EXPECT_EQ(v.num("npubvar3"), 457);
  EXPECT_EQ(v.num("npubvar4"), 610);
  // The second call must overwrite the numbers left by the first. The fallback of -1 keeps a
  // variable that was dropped from passing as 0.
  NumsForEdit(trt.rt(), 457, 610, "");
  for (const char* name : {"npubvar1", "npubvar2", "npubvar3", "npubvar4"}) EXPECT_EQ(v.num(name, -1), 0) << name;
}

// The pairs lie on both sides of a midpoint such as 2.125: 2.12 * 4 = 8.48 goes down to 2, and
// 2.13 * 4 = 8.52 goes up to 2.25.
TEST(Units, DectofractRoundsToQuarters) {
  const struct {
    double w, want;
  } cases[] = {{2.13, 2.25}, {2.9, 3}, {2.12, 2}, {2.37, 2.25}, {2.38, 2.5}, {2.62, 2.5},
               {2.63, 2.75}, {2.87, 2.75}, {2.88, 3}, {0, 0}, {5, 5}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(dectofract(c.w), c.want) << c.w;
}

}  // namespace
}  // namespace ga004p01
