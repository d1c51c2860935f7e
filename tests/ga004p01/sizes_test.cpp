// Size texts: millimetre ranges in both measurement systems with quarters and
// decimals, and the older ranges in hundredths of an inch.
#include <gtest/gtest.h>

#include <string>

#include "ga004p01/sizes.h"

namespace ga004p01 {
namespace {

const std::string kQ = std::string(1, kOneQuarter), kH = std::string(1, kOneHalf),
                  kTq = std::string(1, kThreeQuarters);

struct SizeCase {
  double sz1, sz2;
  const char* code;
  const char* system;
  std::string want;
};

TEST(Sizes, CvsizesCases) {
  const SizeCase cases[] = {
      {457, 457, "QF", "I", "1" + kH + "ft"},      // 1 ft and 152.2 mm: two quarters
      {300, 600, "DC", "M", "30-60cm"},
      {1500, 2000, "DM", "M", "1.5-2m"},
      {0, 0, "", "M", ""},
      {0, 0, "  ", "I", ""},
      {5, 5, "QI", "I", kQ + "in"},                // no whole number before the quarter
      {300, 300, "QF", "I", "1ft"},                // 3.94 quarters round to a whole foot
      {229, 457, "QF", "I", kTq + "-1" + kH + "ft"},
      {457, 457, "DF", "I", "1.5ft"},
      {610, 610, "DF", "I", "2ft"},
      {1000, 1000, "DM", "I", "3.3ft"},            // metres shown in feet
      {254, 508, "DC", "I", "10-20in"},            // centimetres shown in inches
      {19, 19, "Dm", "I", "0.7in"},
      {610, 610, "QF", "M", "0.6m"},               // feet shown in metres; Q plays no part
      {127, 127, "QI", "M", "12.7cm"},
      {12.4, 30, "Dm", "M", "12-30mm"},
      {150, 150, "DX", "M", ""},                   // a unit letter with no text
      {150, 150, "Dm", "X", "150mm"},              // anything but I is metric
  };
  for (const SizeCase& c : cases)
    EXPECT_EQ(cvsizes(c.sz1, c.sz2, c.code, c.system), c.want) << c.sz1 << "-" << c.sz2 << " " << c.code << " " << c.system;
}

TEST(Sizes, HundredthsOfAnInch) {
  const struct {
    double sz1, sz2;
    std::string getc, cvfl;
  } cases[] = {
      {150, 150, "1" + kH + "\"", "1" + kH + "\""},
      {50, 100, kH + "-1\"", kH + "-1\""},
      {130, 130, "1.3\"", "1.3\""},
      {137, 137, "1.37\"", "1.37\""},
      {275, 0, "2" + kTq + "-0\"", "2" + kTq + "\""},  // cvflsize alone treats 0 as one size
      {0, 100, "", ""},
      {-5, -5, "", ""},
      {25, 300, kQ + "-3\"", kQ + "-3\""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(getcsize(c.sz1, c.sz2), c.getc) << c.sz1 << "," << c.sz2;
    EXPECT_EQ(cvflsize(c.sz1, c.sz2), c.cvfl) << c.sz1 << "," << c.sz2;
  }
}

}  // namespace
}  // namespace ga004p01
