// The container types editor's logic: the checks of "Add", "Change" and
// "Delete" in their order with their texts, the whole-text comparison that
// ignores letter case and trailing blanks, and type numbers never given twice
// (deleted types included, under the header lock).
#include "containers/pot_types.h"

#include <gtest/gtest.h>

#include "containers/pots_fixture.h"
#include "xbase/error.h"

namespace {

using containers::TypeMessage;
using runtime::MsgIcon;
using xbase::Value;

const char* const kBlankAdd = "Container Type cannot be blank";
const char* const kBlankChange = "potTypeDe cannot be blank";
const char* const kCannotAdd = "Cannot ADD\r\rA Container Type with this name already exists";
const char* const kCannotChange = "Cannot change\r\rA Container Type with this name already exists";
const char* const kChanged =
    "Do NOT change Container Type before attempting to delete a record\r\r"
    "You cannot be sure what you are going to delete\r\r"
    "If you wish to delete this record, Press Close button and try again";

class PotTypes : public ::testing::Test {
 protected:
  void SetUp() override {
    rt().vars().set("fipath", Value(db.db.path() + "/"));
    db.area("potTypes");
    rt().data().deleted = true;
  }
  runtime::Runtime& rt() { return db.rt.rt(); }
  uint32_t addType(long long no, const std::string& de) {
    db.addType(no, de);
    return db.area("potTypes").reccount();
  }
  // Every record of potTypes, deleted ones marked with a leading "*".
  std::vector<std::string> records() { return db.typeRecords(); }
  static std::string text(const std::optional<TypeMessage>& m) { return m ? m->text : "(none)"; }

  testsupport::PotsFixture db;
};

TEST_F(PotTypes, AddRefusesABlankOrExistingDescriptionWholeTextLetterCaseIgnored) {
  addType(1, "TROUGH");
  addType(2, "Troughs");
  db.deleteRecord("potTypes", addType(3, "Basket"));
  struct Case {
    std::string typed;
    std::string expected;
  } cases[] = {
      {"", kBlankAdd},
      {"     ", kBlankAdd},
      {"Trough", kCannotAdd},
      {"trough   ", kCannotAdd},      // trailing blanks do not count
      {"TROUGHS", kCannotAdd},
      {"Troug", "(none)"},            // a shorter text is not the same text
      {" Trough", "(none)"},          // a leading blank is part of the text
      {"Basket", "(none)"},           // only a deleted type has it
      {"Bowl", "(none)"},
  };
  for (const Case& c : cases) {
    const std::optional<TypeMessage> m = containers::checkAddType(rt(), c.typed);
    EXPECT_EQ(text(m), c.expected) << '"' << c.typed << '"';
    if (m) {
      EXPECT_EQ(m->title, "Warning");
      EXPECT_EQ(m->icon, MsgIcon::Exclamation);
      EXPECT_EQ(m->toDescription, c.expected == kBlankAdd) << c.typed;
    }
  }
}

TEST_F(PotTypes, ChangeTestsDuplicatesOnlyWhenMoreThanLetterCaseChanged) {
  addType(1, "trough");
  addType(2, "Basket");
  struct Case {
    std::string stored, typed, expected;
  } cases[] = {
      {"trough", "", kBlankChange},
      {"trough", "Trough", "(none)"},      // its own record would be a duplicate: no test is made
      {"trough", "TROUGH  ", "(none)"},
      {"Basket", "Trough", kCannotChange},
      {"Basket", "Baskets", "(none)"},
      {"Basket", "Bowl", "(none)"},
  };
  for (const Case& c : cases) {
    const std::optional<TypeMessage> m = containers::checkChangeType(rt(), c.typed, c.stored);
    EXPECT_EQ(text(m), c.expected) << c.stored << " -> " << c.typed;
    if (m) {
      EXPECT_EQ(m->toDescription, c.expected == kBlankChange);
    }
  }
}

TEST(PotTypeDelete, RefusedWhenTheDescriptionWasEditedThenWhenContainersUseIt) {
  struct Case {
    std::string typed;
    long long noc;
    std::string expected;
    MsgIcon icon;
  } cases[] = {
      {"Trough x", 0, kChanged, MsgIcon::Exclamation},
      {"Trough x", 2, kChanged, MsgIcon::Exclamation},   // the edit is found first
      {"", 0, kChanged, MsgIcon::Exclamation},
      {"Trough", 2,
       "Cannot delete yet.\r\rReason:\rThere are 2 Container(s) of this Container Type\r"
       "Change each of these containers to another Container Type and Try again",
       MsgIcon::Question},
      {"TROUGH ", 0, "(none)", MsgIcon::None},          // letter case alone is no edit
  };
  for (const Case& c : cases) {
    const std::optional<TypeMessage> m = containers::checkDeleteType(c.typed, "Trough", c.noc);
    EXPECT_EQ(m ? m->text : "(none)", c.expected) << c.typed << " " << c.noc;
    if (m) {
      EXPECT_EQ(m->title, "Warning");
      EXPECT_EQ(m->icon, c.icon);
    }
  }
  const TypeMessage q = containers::deleteTypeQuestion();
  EXPECT_EQ(q.text, "Are you sure you wish to delete this Container Type?");
  EXPECT_EQ(q.title, "Confirmation required");
}

TEST_F(PotTypes, NumbersAreNeverGivenTwiceDeletedTypesIncluded) {
  EXPECT_EQ(containers::addType(rt(), "Basket"), 1);       // an empty table starts at 1
  EXPECT_EQ(containers::addType(rt(), "Trough"), 2);
  containers::deleteType(rt(), 2);                         // the highest number deleted
  EXPECT_EQ(containers::addType(rt(), "Bowl"), 3);
  containers::deleteType(rt(), 1);
  containers::deleteType(rt(), 3);                         // every record deleted
  EXPECT_EQ(containers::addType(rt(), "Urn"), 4);
  addType(40, "Imported");                                 // numbers written elsewhere count too
  db.deleteRecord("potTypes", 5);
  EXPECT_EQ(containers::addType(rt(), "Tub"), 41);
  EXPECT_EQ(db.area("potTypes").recno(), 6u) << "potTypes stands on the new type";
  EXPECT_EQ(records(), (std::vector<std::string>{"*1 Basket", "*2 Trough", "*3 Bowl", "4 Urn", "*40 Imported",
                                                 "41 Tub"}));
}

TEST_F(PotTypes, ChangeAndDeleteWriteOnlyTheirRecord) {
  addType(1, "trough");
  addType(2, "Basket");
  containers::changeType(rt(), 1, "Trough");
  containers::deleteType(rt(), 2);
  EXPECT_EQ(records(), (std::vector<std::string>{"1 Trough", "*2 Basket"}));
}

TEST_F(PotTypes, AClosedTableIsOpenedForTheWriteAndClosedAgain) {
  addType(1, "Basket");
  rt().data().close("potTypes");
  EXPECT_EQ(containers::addType(rt(), "Trough"), 2);
  EXPECT_TRUE(containers::checkAddType(rt(), "trough").has_value());
  EXPECT_FALSE(rt().data().used("potTypes"));
  EXPECT_EQ(records(), (std::vector<std::string>{"1 Basket", "2 Trough"}));
}

TEST_F(PotTypes, AddWaitsForTheHeaderLockAnotherWorkstationHolds) {
  addType(1, "Basket");
  xbase::Session other;   // a second workstation on the same table
  xbase::WorkArea& theirs = other.use(schema::tablePath(db.db.path(), "potTypes"), "potTypes");
  {
    xbase::WorkArea::HeaderLock held(theirs);
    try {
      containers::addType(rt(), "Trough");
      ADD_FAILURE() << "appended while another held the header lock";
    } catch (const xbase::Error& e) {
      EXPECT_EQ(e.number(), 108);
    }
  }
  EXPECT_EQ(containers::addType(rt(), "Trough"), 2);
  EXPECT_EQ(records(), (std::vector<std::string>{"1 Basket", "2 Trough"}));
}

}  // namespace
