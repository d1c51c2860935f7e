// The gardener profile editor's logic: numbers from the highest (deleted
// included, at least 20), adding and saving with "Main Garden " kept on one
// profile, a supplier's garden area renamed with it, the name checks and the
// field widths, the season text, and the labels by profile code.
#include "containers/gardener_profile.h"
#include "containers/field_text.h"

#include <gtest/gtest.h>

#include "containers/gardener_rows.h"
#include "xbase/text_case.h"

namespace {

using containers::EditMode;
using containers::GardenerValues;
using testsupport::GardenerFixture;

// Each case gets its own fixture, so the numbers in one table cannot raise the result of the next.
// The profiles are appended in the order listed, which puts the highest number last in some cases
// and first in the case 57, 1, 3. That case expects 58, so the number must come from the largest
// value and not from the last record.
TEST(GardenerNumbers, FromTheHighestDeletedIncludedAndAtLeastTwenty) {
  struct Case {
    std::vector<long long> numbers;
    int deletedLast;   // how many of the last numbers are deleted
    // One above the highest number, or 20 where that would be lower: 1, 3, 5 would give 6 and so
    // expects 20, while 1, 20, 57, 30 expects 58.
    long long expected;
  } cases[] = {
      {{}, 0, 20},
      {{1, 3, 5}, 0, 20},
      {{1, 3, 19}, 1, 20},
      {{1, 20, 57, 30}, 0, 58},
      {{1, 30, 57}, 1, 58},   // the deleted 57 is not given again
      {{57, 1, 3}, 0, 58},
  };
  for (const Case& c : cases) {
    GardenerFixture f;
    for (long long n : c.numbers) f.addProfile({.grno = n, .code = "G", .first = "X", .surname = "Y"});
    // Record numbers start at 1 and follow the order of appending, so the last profile is record
    // size(). For 1, 30, 57 with deletedLast 1 this deletes record 3, the one holding 57.
    for (int i = 0; i < c.deletedLast; ++i)
      f.deleteRecord("gardener", static_cast<uint32_t>(c.numbers.size()) - static_cast<uint32_t>(i));
    GardenerValues v{.firstname = "New", .surname = "Gardener"};
    EXPECT_EQ(containers::addGardener(f.rt.rt(), "G", v), c.expected) << c.numbers.size();
    // The new profile must be the last record of the table, with the returned number stored in it.
    // A record marked deleted would show a leading "*" and fail here.
    EXPECT_EQ(f.records("gardener", {"grno", "profilecd", "firstname"}).back(),
              std::to_string(c.expected) + " G New");
  }
}

// Two profiles start with the flag set, one of them a supplier, so the clearing has to reach every
// flagged record and cross profile codes, not stop at the first one found.
TEST(GardenerMainGarden, SettingItOnOneProfileClearsEveryOther) {
  GardenerFixture f;
  f.addProfile({.grno = 1, .code = "G", .first = "Ann", .surname = "Lee", .maingr = true});
  f.addProfile({.grno = 20, .code = "P", .first = "Hillside", .maingr = true});
  f.addProfile({.grno = 21, .code = "G", .first = "Tom", .surname = "Ash"});
  GardenerValues v{.firstname = "Tom", .surname = "Ash", .maingr = true};
  // The fourth argument is the first name as it was before the edit. It equals the new one here,
  // so the flag is the one value that changes. ASSERT stops the test if the save fails, since the
  // later expectations build on it.
  ASSERT_TRUE(containers::changeGardener(f.rt.rt(), 21, "G", "Tom", v));
  EXPECT_EQ(f.records("gardener", {"grno", "maingr"}), (std::vector<std::string>{"1 F", "20 F", "21 T"}));
  // Adding has to clear the flag just as saving does: it moves from 21 to the new profile. The
  // returned number is used in the expected row, so this test does not depend on the numbering
  // rule.
  const long long added = containers::addGardener(f.rt.rt(), "G", {.firstname = "Kim", .surname = "Ho", .maingr = true});
  EXPECT_EQ(f.records("gardener", {"grno", "maingr"}),
            (std::vector<std::string>{"1 F", "20 F", "21 F", std::to_string(added) + " T"}));
  // Saving without the flag leaves the others as they are.
  ASSERT_TRUE(containers::changeGardener(f.rt.rt(), 1, "G", "Ann", {.firstname = "Ann", .surname = "Lee"}));
  // The last record is the profile added above, which still holds the flag after profile 1 was
  // saved without it.
  EXPECT_EQ(f.records("gardener", {"maingr"}).back(), "T");
}

// The four areas are one exact match, one that differs in case, a second exact match and one of
// another profile. In the two cases with a new supplier name just the first of them changes; a
// gardener's new name leaves all four alone.
TEST(GardenerSave, RenamingASupplierRenamesItsPlantsToBuyArea) {
  struct Case {
    const char* what;
    const char* code;
    const char* newName;
    // Expected rows in record order, as profile number, area number and description.
    std::vector<std::string> areas;
  } cases[] = {
      {"supplier renamed", "P", "Hillside Plants",
       {"3 1 Hillside Plants", "3 2 hillside nurseries", "3 3 Hillside Nurseries", "1 1 Hillside Nurseries"}},
      {"seed supplier renamed", "S", "Hillside Plants",
       {"3 1 Hillside Plants", "3 2 hillside nurseries", "3 3 Hillside Nurseries", "1 1 Hillside Nurseries"}},
      {"name unchanged but for trailing blanks", "P", "Hillside Nurseries   ",
       {"3 1 Hillside Nurseries", "3 2 hillside nurseries", "3 3 Hillside Nurseries", "1 1 Hillside Nurseries"}},
      {"gardener renamed", "G", "Hillside Plants",
       {"3 1 Hillside Nurseries", "3 2 hillside nurseries", "3 3 Hillside Nurseries", "1 1 Hillside Nurseries"}},
  };
  for (const Case& c : cases) {
    GardenerFixture f;
    f.addProfile({.grno = 20, .code = c.code, .first = "Hillside Nurseries", .surname = "S"});
    // Only the first area of profile 3 bearing the old name exactly changes.
    f.addArea(3, 1, "Hillside Nurseries");
    f.addArea(3, 2, "hillside nurseries");
    f.addArea(3, 3, "Hillside Nurseries");
    f.addArea(1, 1, "Hillside Nurseries");
    GardenerValues v{.firstname = c.newName, .surname = "S"};
    // The old name is passed padded with blanks to 40, the longest first name the width check
    // accepts, while the areas were added with the bare name. The match must therefore not depend
    // on trailing blanks.
    ASSERT_TRUE(containers::changeGardener(f.rt.rt(), 20, c.code, containers::padTo("Hillside Nurseries", 40), v));
    EXPECT_EQ(f.records("gnareas", {"grno", "gnareacd", "areadesc"}), c.areas) << c.what;
    // The expected name is trimmed because records() drops trailing blanks from what it reads,
    // which matters for the case whose new name ends in three of them.
    EXPECT_EQ(f.records("gardener", {"firstname"}).front(), xbase::trimRight(std::string(c.newName))) << c.what;
  }
}

TEST(GardenerSave, AProfileThatIsGoneIsNotWritten) {
  GardenerFixture f;
  f.addProfile({.grno = 20, .code = "P", .first = "Hillside"});
  f.deleteRecord("gardener", 1);
  EXPECT_FALSE(containers::changeGardener(f.rt.rt(), 20, "P", "Hillside", {.firstname = "Other"}));
  // The "*" marks a deleted record. A single row with the old name shows that the deleted record
  // was not overwritten or recalled and that no new one was appended in its place.
  EXPECT_EQ(f.records("gardener", {"firstname"}), std::vector<std::string>{"*Hillside"});
}

// The first case leaves both names blank and expects the first name to be reported, which fixes
// the order of the checks. Strings of blanks count as blank. For a gardener the wording differs
// between adding and changing; for the other codes tried it does not.
TEST(GardenerChecks, NamesByCodeAndModeInOrder) {
  struct Case {
    EditMode mode;
    const char* code;
    GardenerValues values;
    const char* text;   // "" = passes
    // True where the refusal concerns the surname, false where it concerns the first name. The
    // value is not compared for a case that passes, since there is no refusal to read it from.
    bool surname;
  } cases[] = {
      {EditMode::Add, "G", {.firstname = "  ", .surname = ""}, "Firstname cannot be blank", false},
      {EditMode::Add, "G", {.firstname = "Ann", .surname = " "}, "Surname cannot be blank", true},
      {EditMode::Change, "G", {.firstname = "", .surname = "Lee"}, "Cannot be blank", false},
      {EditMode::Change, "G", {.firstname = "Ann", .surname = ""}, "Cannot be blank", true},
      {EditMode::Add, "P", {.firstname = ""}, "Name cannot be blank", false},
      {EditMode::Change, "O", {.firstname = ""}, "Name cannot be blank", false},
      {EditMode::Add, "P", {.firstname = "Hillside"}, "", false},   // a supplier needs no surname
      {EditMode::Add, "G", {.firstname = "Ann", .surname = "Lee"}, "", false},
  };
  for (const Case& c : cases) {
    auto refusal = containers::checkNames(c.mode, c.code, c.values);
    EXPECT_EQ(refusal ? refusal->text : "", c.text) << c.code << " " << c.values.firstname;
    if (refusal) {
      EXPECT_EQ(refusal->surname, c.surname) << c.text;
    }
  }
}

TEST(GardenerChecks, TheFirstTextLongerThanItsFieldIsNamed) {
  GardenerFixture f;
  // Gives the name of the reported field, or an empty string when every text fits.
  auto longest = [&](GardenerValues v) {
    auto field = containers::tooLongField(f.rt.rt(), v);
    return field ? std::string(field->field) : std::string();
  };
  // Texts of exactly 40, 25 and 50 characters pass, so the limits are inclusive; one character
  // more is refused below.
  EXPECT_EQ(longest({.firstname = std::string(40, 'a'), .surname = std::string(25, 'b'), .email = std::string(50, 'c')}),
            "");
  EXPECT_EQ(longest({.firstname = std::string(41, 'a')}), "firstname");
  // Both texts are too long, but a single field is reported, and addr3 comes before phone.
  EXPECT_EQ(longest({.addr3 = std::string(21, 'x'), .phone = std::string(21, 'p')}), "addr3");
  // The name reported is that of the value, webaddr, although the table column holding it is
  // called website.
  EXPECT_EQ(longest({.webaddr = std::string(51, 'w')}), "webaddr");
}

TEST(SeasonText, FourSeasonsFromTheSpringDay) {
  runtime::Array mths(12);
  const char* names[] = {"January", "February", "March",     "April",   "May",      "June",
                         "July",    "August",   "September", "October", "November", "December"};
  // The runtime array counts from 1, so January goes into element 1 and a month number can serve
  // directly as the index.
  for (int i = 0; i < 12; ++i) mths.at(i + 1) = xbase::Value(names[i]);
  // Each season starts three months after the one before, here months 3, 6, 9 and 12. The lines
  // are separated by a carriage return, with none after the last.
  EXPECT_EQ(containers::seasonText(xbase::Date::fromYmd(2000, 3, 21), mths),
            "21st March =Start of Spring\r21st June =Start of Summer\r21st September =Start of Autumn\r"
            "21st December =Start of Winter");
  // The day stays as it is, also where the month is shorter; the months wrap past December.
  EXPECT_EQ(containers::seasonText(xbase::Date::fromYmd(1999, 11, 30), mths),
            "30th November =Start of Spring\r30th February =Start of Summer\r30th May =Start of Autumn\r"
            "30th August =Start of Winter");
  EXPECT_EQ(containers::seasonText(xbase::Date::fromYmd(2024, 3, 31), mths),
            "31st March =Start of Spring\r31st June =Start of Summer\r31st September =Start of Autumn\r"
            "31st December =Start of Winter");
  // An empty date yields no text at all, not four lines with blank days.
  EXPECT_EQ(containers::seasonText(xbase::Date(), mths), "");
  // 11, 12 and 13 take "th" although they end in 1, 2 and 3, while 21, 22 and 23 return to "st",
  // "nd" and "rd".
  const std::pair<int, const char*> days[] = {{1, "1st"},   {2, "2nd"},   {3, "3rd"},   {4, "4th"},   {11, "11th"},
                                              {12, "12th"}, {13, "13th"}, {21, "21st"}, {22, "22nd"}, {23, "23rd"},
                                              {24, "24th"}, {30, "30th"}, {31, "31st"}};
  for (const auto& [day, text] : days) EXPECT_EQ(containers::ordinalDay(day), text);
}

TEST(ProfileLook, LabelsCaptionsAndHiddenBoxesByCode) {
  struct Case {
    const char* code;
    const char* first;
    const char* surname;
    const char* caption;
    // The label and the box of the surname are hidden separately: for "S" the label goes and the
    // box stays. "B" stands for a code without a look of its own, which gets empty labels, the
    // bare caption and nothing hidden.
    bool hideSurnameLabel, hideSurname, hideMain;
  } cases[] = {
      {"G", "First Name(s)", "Surname", "Work with Gardeners Profiles - GA100S11", false, false, false},
      {"P", "Suppliers name", "", "Work with Supplier Profiles - GA100S11", true, true, true},
      {"S", "Suppliers name:- SEED", "", "GA100S11", true, false, true},
      {"O", "Reviewers Name", "", "Work with OTHER Profiles - GA100S11", true, true, true},
      {"B", "", "", "GA100S11", false, false, false},
  };
  for (const Case& c : cases) {
    const containers::ProfileLook look = containers::profileLook(c.code);
    EXPECT_EQ(look.firstLabel, c.first) << c.code;
    EXPECT_EQ(look.surnameLabel, c.surname) << c.code;
    EXPECT_EQ(look.caption, c.caption) << c.code;
    EXPECT_EQ(look.hideSurnameLabel, c.hideSurnameLabel) << c.code;
    EXPECT_EQ(look.hideSurname, c.hideSurname) << c.code;
    EXPECT_EQ(look.hideMainGarden, c.hideMain) << c.code;
  }
}

}  // namespace
