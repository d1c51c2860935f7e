// The usage history list of one container (fillhst): the five lines of an
// event's block with their texts and keys, the filters NOW, ONE Item and
// Dates Only with the count of events listed, the order by item first, the
// error texts for a missing specimen or plant, the placeholder row, and the
// session's plant and specimen numbers left as they were.
#include "containers/usage_history.h"

#include <gtest/gtest.h>

#include "containers/pick_lists.h"
#include "support/qt/pots_fixture.h"

namespace {

using containers::UsageFilter;
using xbase::Date;
using xbase::Value;

const std::string kSeparator(60, '-');

struct EventRow {
  long long plantno;
  long long specimenno;
  Date eventdt;
  Date outdate;
  long long potno = 1;
  long long fillno = 1;
  long long multiNo = 0;
  long long potcd = 7;
};

class UsageHistory : public ::testing::Test {
 protected:
  void SetUp() override {
    db.rt->vars().set("fipath", Value(db.db.path() + "/"));
    db.rt->data().dateFormat = xbase::DateFormat::British;
    for (const char* t : {"spevents", "specimen", "plants", "gnareas"}) db.area(t);
    db.rt->data().deleted = true;
    addPlant(10, "Rosa", "gallica");
    addPlant(11, "Acer", "palmatum");
  }

  uint32_t addEvent(const EventRow& e) {
    xbase::WorkArea& events = db.area("spevents");
    events.append({{"potcd", Value(e.potcd)}, {"plantno", Value(e.plantno)}, {"specimenno", Value(e.specimenno)},
                   {"eventdt", Value(e.eventdt)}, {"outdate", Value(e.outdate)}, {"potno", Value(e.potno)},
                   {"fillno", Value(e.fillno)}, {"multiNo", Value(e.multiNo)}});
    return events.reccount();
  }
  void addSpecimen(long long plantno, long long specimenno, const std::string& de, const std::string& gardref,
                   long long grno = 0, long long gnareacd = 0, bool perished = false) {
    db.area("specimen").append({{"plantno", Value(plantno)}, {"specimenno", Value(specimenno)},
                                {"specimende", Value(de)}, {"gardref", Value(gardref)}, {"grno", Value(grno)},
                                {"gnareacd", Value(gnareacd)}, {"perished", Value(perished)}});
  }
  void addPlant(long long plantno, const std::string& genus, const std::string& species) {
    db.area("plants").append({{"plantno", Value(plantno)}, {"genuscd", Value(plantno)}, {"speciescd", Value(1)},
                              {"genus", Value(genus)}, {"species", Value(species)}});
  }
  void addArea(long long grno, long long gnareacd, const std::string& desc) {
    db.area("gnareas").append({{"grno", Value(grno)}, {"gnareacd", Value(gnareacd)}, {"areadesc", Value(desc)}});
  }

  containers::UsageHistory fill(const UsageFilter& filter = {}, long long potcd = 7) {
    return containers::fillhst(db.rt.rt(), potcd, filter);
  }
  static std::vector<std::string> texts(const runtime::Array& hst) {
    std::vector<std::string> out;
    for (int r = 1; r <= hst.rows(); ++r) out.push_back(hst.at(r, 1).asString());
    return out;
  }
  // The spevents record number of each date line, in list order.
  static std::vector<long long> eventsListed(const runtime::Array& hst) {
    std::vector<long long> out;
    for (int r = 1; r <= hst.rows(); ++r)
      if (hst.at(r, 3).asString().ends_with("1")) out.push_back(hst.at(r, 2).asInt());
    return out;
  }

  testsupport::PotsFixture db;
};

TEST_F(UsageHistory, EachEventIsABlockOfItsLinesWithItsKeys) {
  addArea(3, 4, "Greenhouse bench");
  addSpecimen(10, 1, "Red one", "R1", 3, 4, /*perished=*/true);
  addSpecimen(11, 2, "", "", 3, 9);              // its area record is missing
  addSpecimen(99, 5, "Orphan", "", 0, 0);        // its plant is missing, no garden
  const uint32_t first = addEvent({10, 1, Date::fromYmd(2024, 5, 1), {}, 2, 3});
  addEvent({10, 1, Date::fromYmd(2024, 5, 1), {}, 1, 1, 0, /*potcd=*/8});   // another container
  const uint32_t second = addEvent({11, 2, Date::fromYmd(2023, 1, 2), Date::fromYmd(2023, 6, 30), 2, 1, /*multi=*/4});
  const uint32_t third = addEvent({99, 5, Date::fromYmd(2022, 2, 3), {}, 2, 2});
  const uint32_t fourth = addEvent({12, 7, Date::fromYmd(2021, 3, 4), {}, 2, 1});   // no specimen
  const containers::UsageHistory h = fill();

  const std::vector<std::string> expected{
      "From 01/05/2024 to NOW in Container Item#: 2 Fill No: 3",
      "Rosa gallica",
      "  Red one : R1 (DEAD)",
      "CURRENT garden location: Greenhouse bench",
      kSeparator,
      "From 02/01/2023 to 30/06/2023 in Multiple pots",
      "Acer palmatum",
      "CURRENT garden location: ",
      kSeparator,
      "From 03/02/2022 to NOW in Container Item#: 2 Fill No: 2",
      "ERROR: Not found in PLANTS",
      "  Orphan : ",
      kSeparator,
      "From 04/03/2021 to NOW in Container Item#: 2 Fill No: 1",
      "ERROR: Not found in SPECIMEN",
      kSeparator,
  };
  EXPECT_EQ(texts(h.hst), expected);
  EXPECT_EQ(h.count, 4);
  EXPECT_EQ(eventsListed(h.hst), (std::vector<long long>{first, second, third, fourth}));
  // Key: item, counter, event date, line number.
  EXPECT_EQ(h.hst.at(1, 3).asString(), "         2         120240501" "1");
  EXPECT_EQ(h.hst.at(4, 3).asString(), "         2         120240501" "4");
  EXPECT_EQ(h.hst.at(9, 3).asString(), "         2         220230102" "5");
  EXPECT_EQ(h.hst.at(2, 2).asInt(), first);
}

TEST_F(UsageHistory, ItemsComeFirstThenTheRecordedOrder) {
  // Recorded: item 2, item 1, item 2, item 1; the dates never decide.
  const uint32_t a = addEvent({10, 1, Date::fromYmd(2020, 1, 1), {}, 2});
  const uint32_t b = addEvent({10, 1, Date::fromYmd(2025, 1, 1), {}, 1});
  const uint32_t c = addEvent({10, 1, Date::fromYmd(2019, 1, 1), {}, 2});
  const uint32_t d = addEvent({10, 1, Date::fromYmd(2018, 1, 1), {}, 1});
  const uint32_t gone = addEvent({10, 1, Date::fromYmd(2017, 1, 1), {}, 1});
  db.deleteRecord("spevents", gone);
  for (int i = 0; i < 10; ++i) addEvent({10, 1, Date::fromYmd(2030, 1, 1), {}, 10});   // item 10 after item 2
  const containers::UsageHistory h = fill({.datesOnly = true});
  const std::vector<long long> listed = eventsListed(h.hst);
  ASSERT_EQ(listed.size(), 14u);
  EXPECT_EQ(std::vector<long long>(listed.begin(), listed.begin() + 4), (std::vector<long long>{b, d, a, c}));
  EXPECT_EQ(h.count, 14);
}

TEST_F(UsageHistory, FiltersNarrowTheListAndTheCountFollows) {
  addSpecimen(10, 1, "Red one", "R1");
  addEvent({10, 1, Date::fromYmd(2024, 1, 1), Date::fromYmd(2024, 2, 1), 1});
  addEvent({10, 1, Date::fromYmd(2024, 3, 1), {}, 2});
  addEvent({10, 1, Date::fromYmd(2024, 4, 1), Date::fromYmd(2024, 5, 1), 2});
  addEvent({10, 1, Date::fromYmd(2024, 6, 1), {}, 3});
  struct Case {
    const char* name;
    UsageFilter filter;
    long long count;
    int rows;
  } cases[] = {
      {"all", {}, 4, 16},
      {"now", {.nowOnly = true}, 2, 8},
      {"item 2", {.oneItem = true, .itemnum = 2}, 2, 8},
      {"item 3", {.oneItem = true, .itemnum = 3}, 1, 4},
      {"now, item 2", {.nowOnly = true, .oneItem = true, .itemnum = 2}, 1, 4},
      {"dates only", {.datesOnly = true}, 4, 4},
      {"dates only, now", {.nowOnly = true, .datesOnly = true}, 2, 2},
  };
  for (const Case& c : cases) {
    const containers::UsageHistory h = fill(c.filter);
    EXPECT_EQ(h.count, c.count) << c.name;
    EXPECT_EQ(h.hst.rows(), c.rows) << c.name;
    for (const std::string& t : texts(h.hst)) {
      if (c.filter.datesOnly) {
        EXPECT_TRUE(t.starts_with("From ")) << c.name << ": " << t;
      }
      if (c.filter.oneItem && t.starts_with("From ")) {
        EXPECT_NE(t.find("Item#: " + std::to_string(c.filter.itemnum) + " "), std::string::npos) << t;
      }
    }
  }
}

TEST_F(UsageHistory, NothingToShowIsThePlaceholderRowAndCountNought) {
  addEvent({10, 1, Date::fromYmd(2024, 1, 1), Date::fromYmd(2024, 2, 1), 1});
  struct Case {
    UsageFilter filter;
    long long potcd;
  } cases[] = {{{.nowOnly = true}, 7}, {{.oneItem = true, .itemnum = 5}, 7}, {{}, 99}};
  for (const Case& c : cases) {
    const containers::UsageHistory h = fill(c.filter, c.potcd);
    ASSERT_EQ(h.hst.rows(), 1);
    EXPECT_EQ(h.hst.at(1, 1).asString(), "No usage history for this container");
    EXPECT_EQ(h.hst.at(1, 2).asInt(), containers::kInitNo);
    EXPECT_EQ(h.hst.at(1, 3).asString(), "");
    EXPECT_EQ(h.count, 0);
  }
}

TEST_F(UsageHistory, LeavesTheSessionsPlantAndSpecimenNumbersAndNoRelation) {
  addSpecimen(10, 1, "Red one", "R1");
  addSpecimen(11, 2, "Maple", "M");
  addEvent({10, 1, Date::fromYmd(2024, 1, 1), {}});
  addEvent({11, 2, Date::fromYmd(2024, 1, 2), {}});
  runtime::Variables& v = db.rt->vars();
  v.set("plantno", Value(55));
  v.set("specimenno", Value(66));
  fill();
  EXPECT_EQ(v.integer("plantno"), 55);
  EXPECT_EQ(v.integer("specimenno"), 66);
  xbase::WorkArea& plants = db.area("plants");
  xbase::WorkArea& areas = db.area("gnareas");
  const uint32_t plantAt = plants.recno(), areaAt = areas.recno();
  db.area("specimen").go(1);
  EXPECT_EQ(plants.recno(), plantAt) << "the relation into plants is gone";
  EXPECT_EQ(areas.recno(), areaAt) << "the relation into gnareas is gone";
}

TEST_F(UsageHistory, OpensAClosedTableAndClosesItAgain) {
  addSpecimen(10, 1, "Red one", "R1");
  addEvent({10, 1, Date::fromYmd(2024, 1, 1), {}});
  db.rt->data().close("gnareas");
  db.rt->data().close("specimen");
  EXPECT_EQ(texts(fill().hst)[2], "  Red one : R1");
  EXPECT_FALSE(db.rt->data().used("gnareas"));
  EXPECT_FALSE(db.rt->data().used("specimen"));
  EXPECT_TRUE(db.rt->data().used("spevents"));
}

}  // namespace
