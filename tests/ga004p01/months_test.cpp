// Months: the month list from the messages table (codes missing, second
// language), and the six-month shift in the southern hemisphere.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ga004p01/months.h"
#include "support/core/db_builder.h"
#include "support/core/strings.h"
#include "support/qt/qt_helpers.h"
#include "xbase/session.h"

namespace ga004p01 {
namespace {

using testsupport::pad;
using xbase::Value;

const char* const kNames[] = {"January", "February", "March",     "April",   "May",      "June",
                              "July",    "August",   "September", "October", "November", "December"};

class Months : public ::testing::Test {
 protected:
  // The messages table of the current folder with the name of every month listed.
  void names(const std::vector<int>& months) {
    db.table("messages");
    for (int m : months)
      db.add("messages", {{"callcode", Value(monthNameCode(m))}, {"mesage", Value(kNames[m - 1])},
                          {"omesage", Value(std::string("Monat ") + std::to_string(m))}});
  }
  // monthno, monthname and medate of every row of wfMonths in order monthno.
  std::vector<std::string> rows() {
    std::vector<std::string> out;
    xbase::WorkArea& w = rt().data().area("wfMonths");
    for (w.goTop(); !w.eof(); w.skip())
      out.push_back(std::to_string(w.get("monthno").asInt()) + " " + w.getString("monthname") + " " +
                    xbase::formatDate(w.get("medate").date(), xbase::DateFormat::Ansi));
    return out;
  }
  std::string end(int month, int day) {
    return xbase::formatDate(xbase::Date::fromYmd(xbase::Date::today().year(), month, day), xbase::DateFormat::Ansi);
  }
  runtime::Runtime& rt() { return trt.rt(); }

  testsupport::DbBuilder db;
  testsupport::CurrentFolder here{db.homeDir()};
  testsupport::TestRuntime trt;
};

TEST_F(Months, EveryNameFoundGivesTwelveRowsWithMonthEnds) {
  names({12, 3, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11});
  makeMONTHS(rt());
  const std::vector<std::string> got = rows();
  ASSERT_EQ(got.size(), 12u);
  EXPECT_EQ(got[0], "1 " + pad("January", 14) + " " + end(1, 31));
  EXPECT_EQ(got[1], "2 " + pad("February", 14) + " " + end(2, 28));  // the 28th in a leap year too
  EXPECT_EQ(got[10], "11 " + pad("November", 14) + " " + end(11, 30));
  EXPECT_FALSE(rt().data().used("messages")) << "the messages table is closed again";
}

TEST_F(Months, MissingCodesAreLeftOut) {
  names({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
  makeMONTHS(rt());
  EXPECT_EQ(rows().size(), 11u);
}

TEST_F(Months, WithoutJanuaryOneEmptyRow) {
  names({2, 3, 4});
  makeMONTHS(rt());
  EXPECT_EQ(rows(), std::vector<std::string>{"1 " + pad("", 14) + " " + end(1, 31)});
}

TEST_F(Months, SecondLanguageAndRemake) {
  names({1, 2});
  rt().vars().set("pa_altlang", true);
  makeMONTHS(rt());
  makeMONTHS(rt());  // recreated, not added to
  ASSERT_EQ(rows().size(), 2u);
  EXPECT_EQ(rows()[1].substr(0, 10), "2 Monat 2 ");
}

TEST(MonthShift, SouthernHemisphereShiftsSixMonths) {
  testsupport::TestRuntime trt;
  runtime::Variables& v = trt.rt().vars();
  runtime::Array mths(12);
  for (int m = 1; m <= 12; ++m) mths.at(m) = Value(kNames[m - 1]);
  v.setArray("mths", mths);
  const struct {
    const char* hemisphere;
    int month, shown;
  } cases[] = {{"S", 9, 3}, {"S", 6, 12}, {"S", 1, 7}, {"S", 12, 6}, {"", 7, 1}, {"N", 9, 9}, {"N", 12, 12}};
  for (const auto& c : cases) {
    v.set("hemisphere", c.hemisphere);
    EXPECT_EQ(mthscton(trt.rt(), c.month), c.shown) << c.hemisphere << c.month;
    EXPECT_EQ(mthsntoc(trt.rt(), c.month), kNames[c.shown - 1]) << c.hemisphere << c.month;
  }
}

TEST(MonthShift, FloweringMonthsSwapHalfYears) {
  const char* const fields[] = {"flowerjan", "flowerfeb", "flowermar", "flowerapr", "flowermay", "flowerjun",
                                "flowerjul", "floweraug", "flowersep", "floweroct", "flowernov", "flowerdec"};
  testsupport::TestRuntime trt;
  std::vector<xbase::FieldSpec> spec;
  for (const char* f : fields) spec.push_back({f, 'L', 1, 0});
  xbase::WorkArea& w = trt.rt().data().createCursor("wfflowers", spec);
  w.append({{"flowerjan", Value(true)}, {"flowermar", Value(true)}, {"flowerdec", Value(true)}});
  auto flags = [&] {
    std::string s;
    for (const char* f : fields) s += w.get(f).logical() ? 'T' : '.';
    return s;
  };
  trt.rt().vars().set("hemisphere", "N");
  mthscvFlMo(trt.rt());
  EXPECT_EQ(flags(), "T.T........T");
  trt.rt().vars().set("hemisphere", "S");
  mthscvFlMo(trt.rt());
  EXPECT_EQ(flags(), ".....TT.T...");
}

}  // namespace
}  // namespace ga004p01
