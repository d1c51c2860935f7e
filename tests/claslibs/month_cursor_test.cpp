// The month engine's cursor: a real temporary cursor of the data session, one
// header row of weekday initials and seven week rows; day 1 under its own
// weekday for months starting on each day of the week; February's length in
// leap and other years; the area selected before stays selected; the cursor
// goes with the engine.
#include "claslibs/calengine.h"

#include <gtest/gtest.h>

#include "support/qt/qt_helpers.h"

namespace {

using claslibs::calengine;
using xbase::Date;

// The cursor as text: one string per row, the seven daynum cells joined by "|".
std::vector<std::string> rows(xbase::WorkArea& month) {
  std::vector<std::string> out;
  for (month.goTop(); !month.eof(); month.skip()) {
    std::string row;
    for (int c = 1; c <= 7; ++c) {
      std::string cell = month.getString("daynum" + std::to_string(c));
      while (!cell.empty() && cell.front() == ' ') cell.erase(0, 1);
      while (!cell.empty() && cell.back() == ' ') cell.pop_back();
      row += (c > 1 ? "|" : "") + cell;
    }
    out.push_back(row);
  }
  return out;
}

TEST(MonthCursor, DayOneStandsUnderItsWeekdayAndTheMonthEndsWhereItShould) {
  // Months whose first day falls on each weekday, Sunday (1) to Saturday (7).
  struct Case {
    int year, month;
    int firstWeekday;   // the column of day 1
    int days;
    int weekRows;       // week rows holding a day
  } cases[] = {
      {2024, 9, 1, 30, 5},    // Sunday
      {2024, 7, 2, 31, 5},    // Monday
      {2024, 10, 3, 31, 5},   // Tuesday
      {2025, 1, 4, 31, 5},    // Wednesday
      {2024, 8, 5, 31, 5},    // Thursday
      {2024, 11, 6, 30, 5},   // Friday
      {2025, 3, 7, 31, 6},    // Saturday: 31 days need six week rows
      {2026, 2, 1, 28, 4},    // February on a Sunday, not a leap year: four rows exactly
      {2024, 2, 5, 29, 5},    // leap year
      {2000, 2, 3, 29, 5},    // divisible by 400: leap
      {2100, 2, 2, 28, 5},    // divisible by 100 only: not leap
  };
  testsupport::TestRuntime rt;
  calengine engine(rt.rt());
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month));
    engine.setCurrentdate(Date::fromYmd(c.year, c.month, 15));
    EXPECT_EQ(engine.monthfirstday(), Date::fromYmd(c.year, c.month, 1));
    EXPECT_EQ(engine.monthlastday(), Date::fromYmd(c.year, c.month, c.days));
    const std::vector<std::string> r = rows(engine.cursor());
    ASSERT_EQ(r.size(), 8u);
    EXPECT_EQ(r[0], "S|M|T|W|T|F|S");
    // Every day once, in order, starting at the first weekday's column.
    int expected = 1;
    int usedRows = 0;
    for (int week = 1; week <= 7; ++week) {
      bool any = false;
      std::string want;
      for (int col = 1; col <= 7; ++col) {
        const int cell = (week - 1) * 7 + col;   // 1-based cell number
        std::string day;
        if (cell >= c.firstWeekday && expected <= c.days) {
          day = std::to_string(expected++);
          any = true;
        }
        want += (col > 1 ? "|" : "") + day;
      }
      EXPECT_EQ(r[week], want) << "week row " << week;
      usedRows += any;
    }
    EXPECT_EQ(usedRows, c.weekRows);
  }
}

TEST(MonthCursor, ColoursOfTheHeaderAndTheDaysComeFromTheEngine) {
  testsupport::TestRuntime rt;
  calengine engine(rt.rt());
  engine.weekdayscolor = claslibs::rgbNumber(1, 2, 3);
  engine.daycolor = claslibs::rgbNumber(4, 5, 6);
  engine.backcolor = claslibs::rgbNumber(7, 8, 9);
  engine.overlaycolor = claslibs::rgbNumber(10, 11, 12);
  engine.setCurrentdate(Date::fromYmd(2025, 3, 1));
  xbase::WorkArea& month = engine.cursor();
  month.goTop();
  EXPECT_EQ(month.getNumber("daycolor3"), claslibs::rgbNumber(1, 2, 3));
  month.skip();
  for (const char* f : {"daycolor1", "daycolor7"}) EXPECT_EQ(month.getNumber(f), claslibs::rgbNumber(4, 5, 6)) << f;
  EXPECT_EQ(month.getNumber("backcolor4"), claslibs::rgbNumber(7, 8, 9));
  EXPECT_EQ(month.getNumber("overcolor2"), claslibs::rgbNumber(10, 11, 12));
  EXPECT_EQ(month.getString("overlay2"), " ");
}

TEST(MonthCursor, IsATemporaryCursorThatKeepsTheSelectionAndGoesWithTheEngine) {
  testsupport::TestRuntime rt;
  xbase::Session& data = rt->data();
  data.createCursor("mine", {{"x", 'C', 1}});
  std::string alias;
  {
    calengine first(rt.rt()), second(rt.rt());
    first.setCurrentdate(Date::fromYmd(2025, 5, 5));
    second.setCurrentdate({});   // an empty date shows today's month
    EXPECT_EQ(second.currentdate(), Date::today());
    alias = first.monthcursor();
    EXPECT_NE(alias, second.monthcursor());
    ASSERT_TRUE(data.used(alias));
    EXPECT_TRUE(data.area(alias).isCursor());
    EXPECT_EQ(data.area(alias).reccount(), 8u);
    EXPECT_EQ(data.selected().alias(), "mine");
    // Setting the month again builds the cursor afresh, still 8 rows.
    first.setCurrentdate(Date::fromYmd(2025, 6, 5));
    EXPECT_EQ(data.area(alias).reccount(), 8u);
    EXPECT_EQ(data.selected().alias(), "mine");
  }
  EXPECT_FALSE(data.used(alias));
  EXPECT_TRUE(data.used("mine"));
}

}  // namespace
