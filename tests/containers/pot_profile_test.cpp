// The pot profile editor's logic on fixture databases: the checks of "Add" and
// "Save Changes" in their order with their messages, duplicate descriptions,
// code allocation (empty table, all deleted, a freed code given again),
// appending and changing the twelve fields, deleting with the container's
// events, the event count with "Currently in use:", the source's name and the
// editor's picking lists.
#include "containers/pot_profile.h"

#include <gtest/gtest.h>

#include "containers/field_text.h"
#include "containers/pot_profile_lists.h"
#include "support/qt/pots_fixture.h"
#include "xbase/text_case.h"

namespace {

using containers::CheckedField;
using containers::EditMode;
using containers::PotValues;
using xbase::trimRight;
using testsupport::PotsFixture;

// GoogleTest makes a new fixture object for each test, so every test starts with its own database
// and with record numbers counting from 1.
class PotProfileTest : public ::testing::Test {
 protected:
  PotProfileTest() { db.openContainerTables(); }
  runtime::Runtime& rt() { return db.rt.rt(); }
  // An empty outdate stands for a specimen still in the container. The event date is fixed, as
  // these tests do not look at it. With `deleted` set, the record just appended is marked, which
  // is why the record count serves as its number.
  void addEvent(long long potcd, xbase::Date outdate, bool deleted = false) {
    xbase::WorkArea& events = db.area("spevents");
    events.append({{"potcd", xbase::Value(potcd)}, {"eventdt", xbase::Value(xbase::Date::fromYmd(2022, 3, 1))},
                   {"outdate", xbase::Value(outdate)}});
    if (deleted) db.deleteRecord("spevents", events.reccount());
  }
  // One flag per event in record order, deleted ones included, so a test can compare the whole
  // table at once.
  std::vector<bool> eventsDeleted() { return db.deletedFlags("spevents"); }
  PotsFixture db;
};

// Values that pass the checks as long as a type, a quantity and an unused description are all that
// is asked; the tests then spoil single fields to provoke one refusal.
PotValues valid(const std::string& potde) {
  PotValues v;
  v.potTypeNo = 1;
  v.potde = potde;
  v.qty = 2;
  return v;
}

// Several inputs break more than one rule on purpose, so the message that comes back proves the
// order: type, blank description, quantity, duplicate. Record 3 differs from record 1 only in
// letter case, and record 4 is deleted, so its description is free again.
TEST_F(PotProfileTest, ChecksStopAtTheFirstFailureWithItsMessageAndField) {
  db.addType(1, "Trough");
  const uint32_t blue = db.addPot({.potcd = 1, .potTypeNo = 1, .potde = "Blue pot"});
  const uint32_t green = db.addPot({.potcd = 2, .potTypeNo = 1, .potde = "Green tub"});
  db.addPot({.potcd = 3, .potTypeNo = 1, .potde = "BLUE POT"});
  db.deleteRecord("pots", db.addPot({.potcd = 4, .potTypeNo = 1, .potde = "Old crate"}));

  struct Case {
    const char* what;
    EditMode mode;
    PotValues values;
    // The record must be known so that its own description is not taken for a duplicate; 0 goes
    // with Add, where there is none yet.
    uint32_t recnum;          // the record being changed
    std::string opotde;       // its stored description
    const char* text;         // nullptr: every check passes
    const char* title;
    CheckedField field;
  };
  // Breaks the type, description and quantity rules together; only the type may be reported.
  PotValues none = valid("");
  none.potTypeNo = 0;
  none.qty = 0;
  // Blanks alone count as no description, and this is reported ahead of the missing quantity.
  PotValues blankNoQty = valid("   ");
  blankNoQty.qty = 0;
  // The description is also a duplicate of record 1, so "Enter a quantity" shows that the quantity
  // is checked before the table is searched.
  PotValues noQty = valid("Blue pot");
  noQty.qty = 0;
  // Comparison is by exact letters apart from trailing blanks. Changing "Blue pot" to "BLUE POT"
  // is refused because record 3 holds that text, while "GREEN TUB" passes because no other record
  // does. "Blue" passes although "Blue pot" begins with it.
  const Case cases[] = {
      {"type first", EditMode::Add, none, 0, "", "Selec a Container Type and try again", "Warning", CheckedField::Type},
      {"blank add", EditMode::Add, blankNoQty, 0, "", "Container Description cannot be blank", "Warning",
       CheckedField::Description},
      {"blank change", EditMode::Change, blankNoQty, green, "Green tub", "Pot Description cannot be blank", "Warning",
       CheckedField::Description},
      {"quantity before duplicate", EditMode::Add, noQty, 0, "", "Enter a quantity", "Warning", CheckedField::Quantity},
      {"duplicate add", EditMode::Add, valid("Green tub"), 0, "", "This Container Description already exists",
       "Warning:- Cannot Add", CheckedField::Description},
      {"trailing blanks", EditMode::Add, valid("Blue pot    "), 0, "", "This Container Description already exists",
       "Warning:- Cannot Add", CheckedField::Description},
      {"other letter case is another text", EditMode::Add, valid("blue Pot"), 0, "", nullptr, "", {}},
      {"prefix is not the whole text", EditMode::Add, valid("Blue"), 0, "", nullptr, "", {}},
      {"deleted container", EditMode::Add, valid("Old crate"), 0, "", nullptr, "", {}},
      {"unchanged description", EditMode::Change, valid("Blue pot"), blue, "Blue pot", nullptr, "", {}},
      {"duplicate change", EditMode::Change, valid("Green tub"), blue, "Blue pot",
       "This Container Description already exists", "Warning", CheckedField::Description},
      {"letter case changed is tested", EditMode::Change, valid("BLUE POT"), blue, "Blue pot",
       "This Container Description already exists", "Warning", CheckedField::Description},
      {"letter case changed, no other", EditMode::Change, valid("GREEN TUB"), green, "Green tub", nullptr, "", {}},
  };
  for (const Case& c : cases) {
    auto refusal = containers::checkProfile(rt(), c.mode, c.values, c.opotde, c.recnum);
    if (!c.text) {
      // The message after << is evaluated only when the expectation fails, so an empty refusal is
      // not dereferenced on a pass.
      EXPECT_FALSE(refusal) << c.what << ": " << refusal->text;
      continue;
    }
    // Must be an ASSERT, since the lines below read through the refusal.
    ASSERT_TRUE(refusal) << c.what;
    EXPECT_EQ(refusal->text, c.text) << c.what;
    EXPECT_EQ(refusal->title, c.title) << c.what;
    EXPECT_EQ(refusal->field, c.field) << c.what;
  }
}

// Deleted records do not count towards the highest code. From 1, 2, 3, deleting 3 leaves 2 as the
// highest and gives 3 again; deleting 2 leaves 3 and gives 4, so gaps are not filled.
TEST_F(PotProfileTest, CodeIsOneMoreThanTheHighestLiveCodeOrOneForATableWithoutRecords) {
  struct Case {
    const char* what;
    std::vector<long long> codes;   // in record order
    std::vector<int> deleted;       // 1-based record numbers
    long long next;
  } cases[] = {
      {"no records", {}, {}, 1},
      {"every record deleted", {4, 9}, {1, 2}, 1},
      {"highest by code, not by record order", {7, 3, 12, 5}, {}, 13},
      {"the highest code deleted is given again", {1, 2, 3}, {3}, 3},
      {"a lower deleted code is not", {1, 2, 3}, {2}, 4},
  };
  for (const Case& c : cases) {
    // Each case needs a table of its own, as codes left from the case before would change the
    // highest.
    PotsFixture fresh;
    fresh.openContainerTables();
    for (long long code : c.codes) fresh.addPot({.potcd = code, .potTypeNo = 1, .potde = "P" + std::to_string(code)});
    for (int recno : c.deleted) fresh.deleteRecord("pots", static_cast<uint32_t>(recno));
    xbase::WorkArea& pots = fresh.area("pots");
    // The header lock is held while the code is worked out. Being declared after the fixture, it
    // is released before the fixture is destroyed at the end of each pass.
    xbase::WorkArea::HeaderLock lock(pots);
    EXPECT_EQ(containers::nextPotcd(pots), c.next) << c.what;
  }
}

// The code field has five digits: the register holds codes up to 99999, and
// when the next code would not fit "Add" is refused with a plain message
// instead of an append that the table cannot hold.
TEST_F(PotProfileTest, AddIsRefusedWhenTheNextCodeWouldNotFitTheCodeField) {
  struct Case {
    const char* what;
    long long highest;
    bool refused;
  } cases[] = {{"room for one more", 99998, false}, {"the highest code is taken", 99999, true}};
  // From 99998 the next code is 99999 and still fits; from 99999 it would be 100000, six digits
  // for a five-digit field.
  for (const Case& c : cases) {
    PotsFixture fresh;
    fresh.openContainerTables();
    fresh.addPot({.potcd = c.highest, .potTypeNo = 1, .potde = "Last one"});
    PotValues v;
    v.potTypeNo = 1;
    v.potde = "One more";
    v.qty = 1;
    const auto refusal = containers::checkProfile(fresh.rt.rt(), EditMode::Add, v);
    ASSERT_EQ(refusal.has_value(), c.refused) << c.what;
    if (refusal) {
      // Only the limit is looked for in the text, so the wording may change as long as it names
      // the highest code.
      EXPECT_NE(refusal->text.find("99999"), std::string::npos) << refusal->text;
      EXPECT_EQ(refusal->title, "Warning:- Cannot Add");
    }
    // The append itself never writes a code the field cannot hold.
    EXPECT_EQ(containers::addPot(fresh.rt.rt(), v), c.refused ? 0 : 99999) << c.what;
    // A refused append must leave the table as it was, with just the record added above.
    EXPECT_EQ(fresh.area("pots").reccount(), c.refused ? 1u : 2u) << c.what;
    v.potde = "Renamed";
    // A change allocates no code, so a full code range must not block it. Record 1 is the
    // container stored as "Last one".
    EXPECT_FALSE(containers::checkProfile(fresh.rt.rt(), EditMode::Change, v, "Last one", 1)) << "changing is not refused";
  }
}

TEST_F(PotProfileTest, AddAppendsTheProfileWithTheNextCodeAndChangeKeepsTheCode) {
  db.addPot({.potcd = 5, .potTypeNo = 1, .potde = "First"});
  // All twelve fields get a value, some at an edge: a leap day, a line break inside the size, a
  // four-digit quantity and a cost with six digits before the point.
  PotValues v;
  v.potTypeNo = 3;
  v.potde = "Terracotta long tom";
  v.potsize = "25 cm\r\nnarrow";
  v.cost = 999999.99;
  v.buydt = xbase::Date::fromYmd(2024, 2, 29);
  v.notes = "See https://example.org/pots";
  v.qty = 9999;
  v.frostproof = "Y";
  v.origincd = 4;
  v.suppliercd = 8;
  v.colour = "Terracotta";
  v.matlcd = 2;
  EXPECT_EQ(containers::addPot(rt(), v), 6);
  xbase::WorkArea& pots = db.area("pots");
  EXPECT_EQ(pots.reccount(), 2u);
  // The table is left standing on the new record; the first call of `stored` below relies on this,
  // because it reads the current record.
  EXPECT_EQ(pots.recno(), 2u);
  // Description and colour are trimmed to match the unpadded values put in; the other texts are
  // compared just as they are read.
  auto stored = [&] {
    PotValues s = containers::readPot(pots);
    s.potde = trimRight(s.potde);
    s.colour = trimRight(s.colour);
    return s;
  };
  // Compares field by field, the cost exactly. A field added to the profile has to be added here
  // too, or neither the append nor the change is tested for it.
  auto same = [](const PotValues& a, const PotValues& b) {
    return a.potTypeNo == b.potTypeNo && a.potde == b.potde && a.potsize == b.potsize && a.cost == b.cost &&
           a.buydt == b.buydt && a.notes == b.notes && a.qty == b.qty && a.frostproof == b.frostproof &&
           a.origincd == b.origincd && a.suppliercd == b.suppliercd && a.colour == b.colour && a.matlcd == b.matlcd;
  };
  EXPECT_TRUE(same(stored(), v));
  // The picture fields are not part of the profile values, and an added container starts with them
  // empty.
  EXPECT_EQ(trimRight(pots.getString("picfname")), "");
  EXPECT_EQ(pots.getNumber("picpathcd"), 0);

  // Three of the four changes empty a field, which shows that a change writes empty values over
  // stored ones instead of skipping them. The other eight must stay as they were.
  PotValues changed = v;
  changed.potde = "Long tom";
  changed.buydt = xbase::Date();
  changed.frostproof = "";
  changed.matlcd = 0;
  containers::changePot(rt(), 2, changed);
  // Goes to the record explicitly, so the check does not depend on where the change left the
  // table.
  pots.go(2);
  EXPECT_TRUE(same(stored(), changed));
  EXPECT_EQ(pots.get("potcd").asInt(), 6);
  EXPECT_EQ(pots.reccount(), 2u);
}

// Events 1, 3 and 4 belong to the container being deleted, event 2 to the other one. Event 1 has
// an outdate and event 4 has none, yet both must be marked; event 3 is deleted beforehand and must
// stay so.
TEST_F(PotProfileTest, DeletingMarksEveryEventOfTheContainerThenTheContainer) {
  const uint32_t kept = db.addPot({.potcd = 1, .potTypeNo = 1, .potde = "Kept"});
  const uint32_t gone = db.addPot({.potcd = 2, .potTypeNo = 1, .potde = "Gone"});
  addEvent(2, xbase::Date::fromYmd(2023, 1, 1));
  addEvent(1, {});
  addEvent(2, {}, /*deleted=*/true);
  addEvent(2, {});
  EXPECT_EQ(containers::countEvents(rt(), 2).count, 2);   // the deleted event is not counted
  containers::deletePot(rt(), gone);
  EXPECT_EQ(eventsDeleted(), (std::vector<bool>{true, false, true, true}));
  // Puts the session's settings back when the test ends, after the next line has changed one of
  // them.
  xbase::Session::SettingsGuard guard(rt().data());
  // With this off, deleted records are not passed over, so the deleted container can be visited
  // and its mark read.
  rt().data().deleted = false;
  xbase::WorkArea& pots = db.area("pots");
  pots.go(gone);
  EXPECT_TRUE(pots.isDeleted());
  pots.go(kept);
  EXPECT_FALSE(pots.isDeleted());
  // The setting is still off here, so the count has to leave out deleted events by itself and not
  // lean on the session.
  EXPECT_EQ(containers::countEvents(rt(), 2).count, 0);
}

// The count takes in every live event of container 7, ended or not, while "in use" needs at least
// one live event without an outdate. One ended and one open event give 2 and true; once the open
// one is deleted, they give 1 and false.
TEST_F(PotProfileTest, EventCountAndCurrentlyInUse) {
  const xbase::Date out = xbase::Date::fromYmd(2023, 6, 30);
  struct Ev { long long potcd; bool ended; bool deleted; };
  struct Case {
    const char* what;
    std::vector<Ev> events;
    int count;
    bool inUse;
  } cases[] = {
      {"no events", {}, 0, false},
      {"only other containers", {{8, false, false}}, 0, false},
      {"every specimen taken out", {{7, true, false}, {7, true, false}}, 2, false},
      {"one still in it", {{7, true, false}, {8, false, false}, {7, false, false}}, 2, true},
      {"the one still in it is deleted", {{7, true, false}, {7, false, true}}, 1, false},
  };
  for (const Case& c : cases) {
    PotsFixture fresh;
    xbase::WorkArea& events = fresh.area("spevents");
    for (const Ev& e : c.events) {
      events.append({{"potcd", xbase::Value(e.potcd)}, {"outdate", xbase::Value(e.ended ? out : xbase::Date())}});
      if (e.deleted) fresh.deleteRecord("spevents", events.reccount());
    }
    containers::EventCount n = containers::countEvents(fresh.rt.rt(), 7);
    EXPECT_EQ(n.count, c.count) << c.what;
    EXPECT_EQ(n.inUse, c.inUse) << c.what;
  }
  // The number is set to the right in five places, so five digits fill the field without a blank.
  EXPECT_EQ(containers::eventCountText(2), "    2");
  EXPECT_EQ(containers::eventCountText(12345), "12345");
}

// The parts keep their stored widths, 40 for the first name and 25 for the last, so code 5 gives
// 65 characters. An empty part is left out with its padding: code 6 gives 25 characters, code 7
// gives 40. Code 0 means no source and gives an empty text, unlike 99, which names a missing
// record.
TEST_F(PotProfileTest, SourceNameKeepsTheStoredFirstNameAndSaysWhenNotFound) {
  db.addGardener(5, "Maria", "Lopez");
  db.addGardener(6, "", "Seedsmith Ltd");
  db.addGardener(7, "Pavel", "");
  struct Case { long long code; std::string name; } cases[] = {
      {0, ""},
      {5, containers::padTo("Maria", 40) + containers::padTo("Lopez", 25)},   // both as stored
      {6, containers::padTo("Seedsmith Ltd", 25)},
      {7, containers::padTo("Pavel", 40)},
      {99, "ERROR: Not found in GARDENER"},
  };
  for (const Case& c : cases) EXPECT_EQ(containers::supplierName(rt(), c.code), c.name) << c.code;
}

// An operation that finds its table closed opens it for itself and must close it again, so the
// caller's set of open tables is unchanged.
TEST_F(PotProfileTest, OperationsOpenAClosedTableAndCloseItAgain) {
  db.addGardener(5, "Maria", "Lopez");
  rt().data().close("gardener");
  // Only the first five letters are compared, as the padding between the two names survives the
  // trim.
  EXPECT_EQ(trimRight(containers::supplierName(rt(), 5)).substr(0, 5), "Maria");
  EXPECT_FALSE(rt().data().used("gardener"));
  rt().data().close("pots");
  // The table has no records yet, so the first code is 1.
  EXPECT_EQ(containers::addPot(rt(), valid("Opened for the append")), 1);
  EXPECT_FALSE(rt().data().used("pots"));
}

// Turns a picking list into pairs of trimmed text and code. Rows and columns of the array count
// from 1.
std::vector<std::pair<std::string, long long>> rowsOf(const runtime::Array& a) {
  std::vector<std::pair<std::string, long long>> out;
  for (int r = 1; r <= a.rows(); ++r) out.emplace_back(trimRight(a.at(r, 1).asString()), a.at(r, 2).asInt());
  return out;
}

TEST_F(PotProfileTest, PickingListsTheirOrdersAndThePlaceholderRows) {
  using Rows = std::vector<std::pair<std::string, long long>>;
  // An empty table gives one row telling the user where to add entries, with code 0. The type list
  // has no such row and stays empty.
  EXPECT_EQ(rowsOf(containers::editorOrigins(rt())), (Rows{{"Use the program Setup>GA646 to add Origins", 0}}));
  EXPECT_EQ(rowsOf(containers::editorMaterials(rt())), (Rows{{"Use the program Setup>GA645 to add Materials", 0}}));
  EXPECT_EQ(containers::editorTypes(rt()).rows(), 0);

  // The entries are chosen so that the orders differ. "auction" comes before "Market" only if
  // letter case is ignored, since capitals sort first by character code. Zinc with code 3 comes
  // before Clay with code 9 only if materials go by code and not by name or record.
  db.addOrigin(1, "Market");
  db.addOrigin(2, "auction");
  db.addMaterial(9, "Clay");
  db.addMaterial(3, "Zinc");
  db.addType(1, "trough");
  db.addType(2, "Basket");
  // Record 1 is "trough", so "Basket" alone must remain in the type list.
  db.deleteRecord("potTypes", 1);
  EXPECT_EQ(rowsOf(containers::editorOrigins(rt())), (Rows{{"auction", 2}, {"Market", 1}}));   // by name
  EXPECT_EQ(rowsOf(containers::editorMaterials(rt())), (Rows{{"Zinc", 3}, {"Clay", 9}}));      // by code
  EXPECT_EQ(rowsOf(containers::editorTypes(rt())), (Rows{{"Basket", 2}}));
}

}  // namespace
