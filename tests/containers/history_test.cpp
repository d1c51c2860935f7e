// The container history list HST: one block per event of the container in the
// order the events were recorded, the error texts for a missing specimen or
// plant, the specimen line only when there is something to show, the sort key,
// and the tables left as the panel promises.
#include "containers/history.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "containers/field_text.h"
#include "containers/pick_lists.h"
#include "support/qt/pots_fixture.h"
#include "support/core/strings.h"
#include "xbase/text_case.h"

namespace {

using testsupport::pad;
using xbase::Date;
using xbase::Value;

const std::string kSeparator(60, '-');

struct EventRow {
  long long potcd;
  long long plantno;
  long long specimenno;
  Date eventdt;
  Date outdate;
};

class History : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* t : {"pots", "spevents", "specimen", "plants"}) db.area(t);
  }

  uint32_t addEvent(const EventRow& e) {
    xbase::WorkArea& events = db.area("spevents");
    events.append({{"potcd", Value(e.potcd)}, {"plantno", Value(e.plantno)}, {"specimenno", Value(e.specimenno)},
                   {"eventdt", Value(e.eventdt)}, {"outdate", Value(e.outdate)}});
    return events.reccount();
  }
  void addSpecimen(long long plantno, long long specimenno, const std::string& de, const std::string& gardref) {
    db.area("specimen").append({{"plantno", Value(plantno)}, {"specimenno", Value(specimenno)},
                                {"specimende", Value(de)}, {"gardref", Value(gardref)}});
  }
  void addPlant(long long plantno, const std::string& genus, const std::string& species) {
    db.area("plants").append({{"plantno", Value(plantno)}, {"genuscd", Value(plantno)}, {"speciescd", Value(1)},
                              {"genus", Value(genus)}, {"species", Value(species)}});
  }
  // Stands `pots` on the container with this code.
  void standOn(long long potcd) {
    xbase::WorkArea& pots = db.area("pots");
    pots.setOrder("potcd");
    ASSERT_TRUE(pots.seek(Value(potcd)));
  }

  struct Line {
    std::string text;
    long long recno;
    std::string key;
    friend bool operator==(const Line&, const Line&) = default;
    friend std::ostream& operator<<(std::ostream& o, const Line& l) {
      return o << "{\"" << l.text << "\", " << l.recno << ", \"" << l.key << "\"}";
    }
  };
  static std::vector<Line> lines(const runtime::Array& hst) {
    std::vector<Line> out;
    for (int r = 1; r <= hst.rows(); ++r)
      out.push_back({hst.at(r, 1).asString(), hst.at(r, 2).asInt(), hst.at(r, 3).asString()});
    return out;
  }
  static std::string key(int counter, const std::string& dtos, char line) {
    char head[16];
    std::snprintf(head, sizeof head, "%10d", counter);
    return head + dtos + line;
  }

  testsupport::PotsFixture db;
};

TEST_F(History, ContainerWithoutEventsShowsThePlaceholderRow) {
  db.addPot({.potcd = 4, .potde = "Empty"});
  db.addPot({.potcd = 5, .potde = "Used"});
  addEvent({5, 1, 1, Date::fromYmd(2024, 1, 2), {}});
  const uint32_t gone = addEvent({4, 1, 1, Date::fromYmd(2024, 1, 2), {}});
  db.deleteRecord("spevents", gone);   // a deleted event is no history
  standOn(4);
  const std::vector<Line> expected{{"No History for this pot", containers::kInitNo, ""}};
  EXPECT_EQ(lines(containers::fillHistory(db.rt.rt())), expected);
  EXPECT_EQ(lines(containers::noHistory()), expected);
}

TEST_F(History, OneBlockPerEventInTheOrderRecorded) {
  db.addPot({.potcd = 5, .potde = "Trough by the gate"});
  db.addPot({.potcd = 6, .potde = "Another"});
  addPlant(10, "Rosa", "gallica");
  addPlant(11, "Acer", "palmatum");
  addSpecimen(10, 1, "Red one", "R1");
  addSpecimen(99, 1, "", "G7");      // its plant is missing
  addSpecimen(11, 2, "", "");        // nothing for a specimen line
  // Recorded first, dated last, still in the container.
  const uint32_t first = addEvent({5, 10, 1, Date::fromYmd(2024, 5, 1), {}});
  addEvent({6, 11, 2, Date::fromYmd(2019, 1, 1), {}});   // another container's event in between
  const uint32_t second = addEvent({5, 12, 7, Date::fromYmd(2020, 1, 1), Date::fromYmd(2021, 3, 4)});  // no specimen
  const uint32_t third = addEvent({5, 99, 1, Date::fromYmd(2022, 6, 30), Date::fromYmd(2022, 7, 1)});
  const uint32_t gone = addEvent({5, 10, 1, Date::fromYmd(2023, 1, 1), {}});
  const uint32_t fourth = addEvent({5, 11, 2, Date::fromYmd(2023, 2, 2), {}});
  db.deleteRecord("spevents", gone);
  standOn(5);

  const std::vector<Line> expected{
      {"From 01/05/2024 to NOW", first, key(1, "20240501", '1')},
      {"Rosa gallica", first, key(1, "20240501", '2')},
      {"  Red one : " + pad("R1", 20), first, key(1, "20240501", '3')},
      {kSeparator, first, key(1, "20240501", '4')},
      {"From 01/01/2020 to 04/03/2021", second, key(2, "20200101", '1')},
      {"ERROR: Not found in SPECIMEN", second, key(2, "20200101", '2')},
      {kSeparator, second, key(2, "20200101", '4')},
      {"From 30/06/2022 to 01/07/2022", third, key(3, "20220630", '1')},
      {"ERROR: Not found in PLANTS", third, key(3, "20220630", '2')},
      {"   : " + pad("G7", 20), third, key(3, "20220630", '3')},
      {kSeparator, third, key(3, "20220630", '4')},
      {"From 02/02/2023 to NOW", fourth, key(4, "20230202", '1')},
      {"Acer palmatum", fourth, key(4, "20230202", '2')},
      {kSeparator, fourth, key(4, "20230202", '4')},
  };
  EXPECT_EQ(lines(containers::fillHistory(db.rt.rt())), expected);
}

TEST_F(History, CounterBeyondNineStillKeepsTheRecordedOrder) {
  // The counter is a right-aligned numeral: event 10 sorts after event 9,
  // and an older date later in the table never moves up.
  db.addPot({.potcd = 3, .potde = "Long used"});
  std::vector<uint32_t> recorded;
  for (int i = 0; i < 11; ++i) recorded.push_back(addEvent({3, 1, 1, Date::fromYmd(2030 - i, 1, 1), {}}));
  standOn(3);
  const runtime::Array hst = containers::fillHistory(db.rt.rt());
  std::vector<uint32_t> order;
  for (int r = 1; r <= hst.rows(); r += 3) order.push_back(static_cast<uint32_t>(hst.at(r, 2).asInt()));
  EXPECT_EQ(order, recorded);
  EXPECT_EQ(hst.at(hst.rows(), 1).asString(), kSeparator);
}

TEST_F(History, LeavesTheOrdersSetPlantsSelectedAndNoRelation) {
  db.addPot({.potcd = 5, .potde = "Trough"});
  addPlant(10, "Rosa", "gallica");
  addPlant(11, "Acer", "palmatum");
  addSpecimen(10, 1, "Red one", "R1");
  addSpecimen(11, 1, "Maple", "");
  addEvent({5, 10, 1, Date::fromYmd(2024, 5, 1), {}});
  standOn(5);
  const uint32_t potsAt = db.area("pots").recno();
  db.rt->data().select("pots");
  containers::fillHistory(db.rt.rt());

  xbase::Session& data = db.rt->data();
  EXPECT_EQ(data.selected().alias(), "plants");
  EXPECT_EQ(data.area("pots").recno(), potsAt);
  EXPECT_EQ(xbase::upperText(data.area("spevents").order()), "POTCD");
  EXPECT_EQ(xbase::upperText(data.area("specimen").order()), "PNOXSNO");
  EXPECT_EQ(xbase::upperText(data.area("plants").order()), "PLANTNO");
  // The relation is gone: moving specimen leaves plants where it stands.
  xbase::WorkArea& plants = data.area("plants");
  const uint32_t plantAt = plants.recno();
  data.area("specimen").go(2);
  EXPECT_EQ(plants.recno(), plantAt);
  // getPlname ran and wrote the plant-field variables.
  EXPECT_EQ(xbase::trimRight(db.rt->vars().str("genus")), "Rosa");
}

TEST(HistoryDateLine, EventDateThenOutdateOrNowInTheSessionsFormat) {
  using xbase::DateFormat;
  struct Case {
    Date in, out;
    DateFormat format;
    std::string expected;
  } cases[] = {
      {Date::fromYmd(2024, 5, 1), {}, DateFormat::British, "From 01/05/2024 to NOW"},
      {Date::fromYmd(2024, 5, 1), Date::fromYmd(2025, 12, 31), DateFormat::American, "From 05/01/2024 to 12/31/2025"},
      {Date::fromYmd(2024, 5, 1), Date::fromYmd(2025, 12, 31), DateFormat::Ansi, "From 2024.05.01 to 2025.12.31"},
      {{}, {}, DateFormat::British, "From   /  /     to NOW"},   // no event date: DTOC's empty form
  };
  for (const Case& c : cases)
    EXPECT_EQ(containers::historyDateLine(c.in, c.out, c.format), c.expected) << c.expected;
}

}  // namespace

// A specimen is found by seek while a container has few events for the size
// of the specimen table, and from one read of the whole table once it has
// many; both ways must find the same specimen: not a deleted one, the first
// of two with the same numbers, none for numbers without a specimen.
TEST_F(History, SpecimensAreFoundAlikeForShortAndLongHistories) {
  addPlant(10, "Rosa", "gallica");
  for (int i = 1; i <= 300; ++i) addSpecimen(10, 1000 + i, "Filler " + std::to_string(i), "F");
  addSpecimen(10, 1, "Deleted", "D");   // record 301
  db.deleteRecord("specimen", 301);
  addSpecimen(10, 1, "Live", "L1");
  addSpecimen(10, 1, "Later twin", "L2");
  addSpecimen(10, 2, "", "");
  db.addPot({.potcd = 1, .potde = "Short"});
  db.addPot({.potcd = 2, .potde = "Long"});
  const Date d = Date::fromYmd(2024, 5, 6);
  // The same three events (found twice, no specimen line, not found) make
  // the short history and end the long one, whose eight events before them
  // are enough to have the whole table read.
  for (int i = 1; i <= 8; ++i) addEvent({2, 10, 1000 + i, d, d});
  for (long long potcd : {1, 2}) {
    addEvent({potcd, 10, 1, d, d});
    addEvent({potcd, 10, 2, d, d});
    addEvent({potcd, 10, 99, d, d});
  }

  auto texts = [&](long long potcd, size_t first, size_t count) {
    standOn(potcd);
    std::vector<std::string> out;
    for (const Line& l : lines(containers::fillHistory(db.rt.rt()))) out.push_back(l.text);
    return std::vector<std::string>(out.begin() + first, out.begin() + first + count);
  };
  const std::vector<std::string> probes = {
      "From 06/05/2024 to 06/05/2024", "Rosa gallica", "  Live : L1" + std::string(18, ' '), kSeparator,
      "From 06/05/2024 to 06/05/2024", "Rosa gallica", kSeparator,
      "From 06/05/2024 to 06/05/2024", containers::kNoSpecimen, kSeparator};
  EXPECT_EQ(texts(1, 0, probes.size()), probes) << "by seek";
  EXPECT_EQ(texts(2, 8 * 4, probes.size()), probes) << "from the whole table";
  EXPECT_EQ(texts(2, 7 * 4, 4),
            (std::vector<std::string>{"From 06/05/2024 to 06/05/2024", "Rosa gallica",
                                      "  Filler 8 : F" + std::string(19, ' '), kSeparator}));
}

// A container's events are walked in the index while they are few for the
// size of the table, and the rest read in one pass in record order once they
// are many; both ways list the live events of the container alone, each once,
// by record number, with their own dates.
TEST_F(History, EventsAreListedAlikeByIndexWalkAndByOnePass) {
  db.addPot({.potcd = 1, .potde = "Short"});
  db.addPot({.potcd = 2, .potde = "Long"});
  for (int i = 0; i < 40; ++i) addEvent({9, 1, 1, Date::fromYmd(2001, 1, 1), {}});   // another container's
  std::map<long long, std::vector<uint32_t>> expected;
  std::map<uint32_t, std::string> dateLines;
  for (int i = 1; i <= 24; ++i) {
    const Date in = Date::fromYmd(2000 + i, 1 + i % 12, 1 + i % 28);
    const Date out = i % 3 ? in.addDays(i) : Date{};
    const long long potcd = i % 8 == 0 ? 1 : 2;
    const uint32_t recno = addEvent({potcd, 1, 1, in, out});
    addEvent({9, 1, 1, in, {}});
    if (i % 5 == 0) {
      db.deleteRecord("spevents", recno);
      continue;
    }
    expected[potcd].push_back(recno);
    dateLines[recno] = containers::historyDateLine(in, out, xbase::DateFormat::British);
  }
  ASSERT_LT(expected[1].size() * 8, db.area("spevents").reccount()) << "the short history is walked";
  ASSERT_GT(expected[2].size() * 8, db.area("spevents").reccount()) << "the long one read in one pass";
  for (long long potcd : {1, 2}) {
    standOn(potcd);
    std::vector<uint32_t> listed;
    for (const Line& l : lines(containers::fillHistory(db.rt.rt()))) {
      if (l.key.back() != '1') continue;
      listed.push_back(static_cast<uint32_t>(l.recno));
      EXPECT_EQ(l.text, dateLines[static_cast<uint32_t>(l.recno)]) << l.recno;
    }
    EXPECT_EQ(listed, expected[potcd]) << "container " << potcd;
  }
}

// A plant is found by seek while few are wanted for the size of the plants
// table, and named from one read of the whole table when many are; both ways
// name the same plant (the first live record of its number) or none, and
// leave the plant first asked for last in the plant-field variables (not the
// last in record order).
TEST_F(History, PlantsAreFoundAlikeBySeekAndFromTheWholeTable) {
  addPlant(10, "Deleted", "one");
  db.deleteRecord("plants", 1);
  addPlant(10, "Rosa", "gallica");
  addPlant(10, "Later", "twin");
  for (int i = 1; i <= 40; ++i) addPlant(100 + i, "Filler", "f" + std::to_string(i));
  addPlant(11, "Acer", "palmatum");
  for (long long plant : {10, 11, 99, 101, 102, 103}) addSpecimen(plant, 1, "", "G");
  db.addPot({.potcd = 1, .potde = "Few plants"});
  db.addPot({.potcd = 2, .potde = "Many plants"});
  const Date d = Date::fromYmd(2024, 5, 6);
  for (long long plant : {10, 99}) addEvent({1, plant, 1, d, {}});
  for (long long plant : {101, 102, 11, 103, 10, 99, 11}) addEvent({2, plant, 1, d, {}});

  auto names = [&](long long potcd) {
    standOn(potcd);
    std::vector<std::string> out;
    for (const Line& l : lines(containers::fillHistory(db.rt.rt())))
      if (l.key.back() == '2') out.push_back(l.text);
    return out;
  };
  EXPECT_EQ(names(1), (std::vector<std::string>{"Rosa gallica", containers::kNoPlant})) << "by seek";
  EXPECT_EQ(xbase::trimRight(db.rt->vars().str("genus")), "Rosa");
  db.rt->vars().set("genus", xbase::Value("none"));
  EXPECT_EQ(names(2), (std::vector<std::string>{"Filler f1", "Filler f2", "Acer palmatum", "Filler f3",
                                                "Rosa gallica", containers::kNoPlant, "Acer palmatum"}))
      << "from the whole table";
  EXPECT_EQ(xbase::trimRight(db.rt->vars().str("genus")), "Rosa");
}
