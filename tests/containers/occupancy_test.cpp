// Occupancy of the lots: which events are in use on a day (closed before, on
// and after it, open, not yet begun), multiple placements counted once per
// event, deleted events left out, and the free count of a lot that has more in
// use than it holds.
#include "containers/occupancy.h"

#include <gtest/gtest.h>

#include "support/qt/pots_fixture.h"

namespace {

using xbase::Date;
using xbase::Value;

// A fixed day keeps the results independent of the clock. The other dates are offsets from it, so
// it must be defined before them in this file to be initialised first.
const Date kDay = Date::fromYmd(2024, 6, 15);

struct Event {
  long long potcd;
  Date eventdt;
  Date outdate;
  // This and the deleted flag have defaults so that a case can leave them off; the values are
  // given by position, so the order of the members matters.
  long long multiNo = 0;
  bool deleted = false;
};

struct Case {
  const char* name;
  std::vector<Event> events;
  long long potcd;
  int inUse;   // on kDay
};

class OccupancyCases : public ::testing::TestWithParam<Case> {};

TEST_P(OccupancyCases, CountsTheEventsInUseOnTheDay) {
  testsupport::PotsFixture db;
  xbase::WorkArea& events = db.area("spevents");
  for (const Event& e : GetParam().events) {
    events.append({{"potcd", Value(e.potcd)}, {"eventdt", Value(e.eventdt)}, {"outdate", Value(e.outdate)},
                   {"multiNo", Value(e.multiNo)}});
    // The record just appended is the last one, so reccount() is its record number.
    if (e.deleted) db.deleteRecord("spevents", events.reccount());
  }
  // An order is chosen beforehand so that the check at the end can tell whether the count left it
  // in place. It is read back from the area to compare like with like.
  events.setOrder("eventno");
  const std::string order = events.order();
  const containers::Occupancy occupancy = containers::occupancyOn(db.rt.rt(), kDay);
  EXPECT_EQ(occupancy.inUse(GetParam().potcd), GetParam().inUse);
  EXPECT_EQ(occupancy.day(), kDay);
  EXPECT_EQ(events.order(), order);   // the order is put back
}

const Date kBefore = kDay.addDays(-1), kAfter = kDay.addDays(1), kLongAgo = kDay.addDays(-400);

// An event is in use from its start day up to, but not including, its outdate; an empty start
// counts as begun and an empty outdate as still open. In the multiple placement case the third
// event closes on the day, so 2 of 3 count, whatever multiNo says.
INSTANTIATE_TEST_SUITE_P(
    Days, OccupancyCases,
    ::testing::Values(
        Case{"ClosedBefore", {{7, kLongAgo, kBefore}}, 7, 0},
        Case{"ClosedOnTheDay", {{7, kLongAgo, kDay}}, 7, 0},
        Case{"ClosedAfter", {{7, kLongAgo, kAfter}}, 7, 1},
        Case{"Open", {{7, kLongAgo, {}}}, 7, 1},
        Case{"BegunOnTheDay", {{7, kDay, {}}}, 7, 1},
        Case{"BegunAfter", {{7, kAfter, {}}}, 7, 0},
        Case{"OpenWithoutStart", {{7, {}, {}}}, 7, 1},
        Case{"MultiplePlacementsOncePerEvent", {{7, kLongAgo, {}, 3}, {7, kBefore, {}, 3}, {7, kBefore, kDay, 3}}, 7, 2},
        Case{"DeletedLeftOut", {{7, kLongAgo, {}, 0, true}, {7, kBefore, {}}}, 7, 1},
        Case{"OtherCodesApart", {{6, kLongAgo, {}}, {7, kLongAgo, {}}, {8, kLongAgo, {}}, {7, kBefore, {}}}, 7, 2},
        Case{"CodeWithoutEvents", {{6, kLongAgo, {}}, {8, kLongAgo, {}}}, 7, 0},
        Case{"CodeBeyondEveryEvent", {{6, kLongAgo, {}}}, 99999, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Free items are the quantity less those in use, held at zero: 6 in use of 4 gives 0 and not -2. A
// lot with 4 of 4 is full but not over, and the text keeps the real count.
TEST(LotUse, NeverAFreeCountBelowZero) {
  struct Row {
    int inUse;
    long long quantity;
    long long freeItems;
    bool over;
    const char* text;
  };
  for (const Row& r : {Row{0, 4, 4, false, "0 / 4"}, Row{3, 4, 1, false, "3 / 4"}, Row{4, 4, 0, false, "4 / 4"},
                       Row{6, 4, 0, true, "6 / 4"}, Row{1, 0, 0, true, "1 / 0"}}) {
    const containers::LotUse use{r.inUse, r.quantity};
    EXPECT_EQ(use.freeItems(), r.freeItems) << r.text;
    EXPECT_EQ(use.overUsed(), r.over) << r.text;
    EXPECT_EQ(use.text(), r.text);
  }
}

}  // namespace
