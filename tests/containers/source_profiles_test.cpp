// The chooser's list `srcs` (name order, profile 3 never listed, the codes
// each filter keeps, the empty row), the tests of a selected row with their
// two wordings, the profile box text and the pot editor's "+" text.
#include "containers/source_profiles.h"

#include <gtest/gtest.h>

#include "containers/gardener_rows.h"
#include "containers/pick_lists.h"
#include "xbase/text_case.h"

namespace {

using testsupport::GardenerFixture;

std::vector<std::string> rows(const runtime::Array& srcs) {
  std::vector<std::string> out;
  for (int r = 1; r <= srcs.rows(); ++r)
    out.push_back(xbase::trimRight(srcs.at(r, 1).asString()) + "=" + std::to_string(srcs.at(r, 2).asInt()));
  return out;
}

TEST(Fillsrcs, EachFilterKeepsItsCodesInNameOrderWithoutProfileThree) {
  GardenerFixture f;
  f.addProfile({.grno = 3, .code = "P", .first = "Plants to Buy"});
  f.addProfile({.grno = 20, .code = "P", .first = "  Hillside Nurseries"});
  f.addProfile({.grno = 21, .code = "G", .first = "Tom", .surname = "Ashworth"});
  f.addProfile({.grno = 22, .code = "S", .first = "Thorncroft Seeds"});
  f.addProfile({.grno = 23, .code = "B", .first = "Greenways"});
  f.addProfile({.grno = 24, .code = "O", .first = "Helen", .surname = "Marsh"});
  f.addProfile({.grno = 25, .code = "P", .first = "Barrow"});
  f.addProfile({.grno = 26, .code = "P", .first = "Gone Ltd"});
  f.deleteRecord("gardener", f.area("gardener").reccount());
  struct Case {
    char showflag;
    std::vector<std::string> expected;
  } cases[] = {
      {'P', {"Hillside Nurseries=20", "Barrow=25"}},   // the name tag sees the leading blanks
      {'G', {"Tom Ashworth=21"}},
      {'A', {"Hillside Nurseries=20", "Barrow=25", "Greenways=23", "Helen Marsh=24", "Thorncroft Seeds=22",
             "Tom Ashworth=21"}},
  };
  for (const Case& c : cases) EXPECT_EQ(rows(containers::fillsrcs(f.rt.rt(), c.showflag)), c.expected) << c.showflag;
}

TEST(Fillsrcs, NoProfileGivesTheSingleEmptyRow) {
  GardenerFixture f;
  f.addProfile({.grno = 3, .code = "P", .first = "Plants to Buy"});
  f.addProfile({.grno = 21, .code = "G", .first = "Tom", .surname = "Ashworth"});
  const runtime::Array srcs = containers::fillsrcs(f.rt.rt(), 'P');
  EXPECT_EQ(rows(srcs), std::vector<std::string>{"=999999999"});
  EXPECT_EQ(srcs.at(1, 2).asInt(), containers::kInitNo);
}

TEST(SelectionTests, ThreeTestsInOrderWithTheEditWording) {
  GardenerFixture f;
  f.addProfile({.grno = 20, .code = "P", .first = "Hillside"});
  const runtime::Array one = containers::fillsrcs(f.rt.rt(), 'P');
  const runtime::Array none = containers::fillsrcs(f.rt.rt(), 'G');
  struct Case {
    const runtime::Array* srcs;
    int position;
    const char* select;   // for "Select" and a click; "" = usable
    const char* edit;
  } cases[] = {
      {&one, 0, "Invalid selection", "Invalid Selection"},
      {&one, 2, "Make a selection", "Invalid Selection"},
      {&none, 1, "Invalid selection", "Invalid Selection"},
      {&one, 1, "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(containers::testSelection(*c.srcs, c.position, false).value_or(""), c.select) << c.position;
    EXPECT_EQ(containers::testSelection(*c.srcs, c.position, true).value_or(""), c.edit) << c.position;
  }
}

TEST(ProfileText, CaptionsEveryPartAndLeavesOutEmptyAddressLines) {
  GardenerFixture f;
  f.addProfile({.grno = 20, .code = "G", .first = " Ann ", .surname = "Lee", .addr = {"", "Mill Lane", "", "Leeds"},
                .phone = "0113", .email = "ann@example.org", .website = "See www.example.org"});
  f.addProfile({.grno = 21, .code = "P", .first = "Hillside"});
  xbase::WorkArea& g = f.area("gardener");
  g.go(1);
  const std::string pad20(16, ' ');   // "Mill Lane" and the rest fill their 20-character fields
  EXPECT_EQ(containers::profileText(g),
            "Ann Lee\r\rAddress:- \rMill Lane" + std::string(11, ' ') + "\rLeeds" + std::string(15, ' ') +
                "\r\rPostcode/Zipcode:- " + std::string(20, ' ') + "\r\rTelephone:- 0113" + pad20 +
                "\r\rFax No:- " + std::string(20, ' ') + "\r\remail:- ann@example.org" + std::string(35, ' ') +
                "\r\rWebsite Details:- \rSee www.example.org");
  EXPECT_EQ(containers::profileTitle(g.getString("profilecd")), "Profile for selected GARDENER");
  g.go(2);
  EXPECT_EQ(containers::profileText(g).substr(0, 22), "Hillside\r\rAddress:- \r\r");
  for (const char* code : {"P", "S", "O", "B", ""})
    EXPECT_EQ(containers::profileTitle(code), "Profile for selected SUPPLIER") << code;
}

TEST(SupplierAddress, NameThenTheFilledLinesEachCaptioned) {
  GardenerFixture f;
  f.addProfile({.grno = 20, .code = "P", .first = "Hillside", .addr = {"", "Hollow Road"}, .postcode = "LE17"});
  f.addProfile({.grno = 21, .code = "G", .first = "Tom", .surname = "Ashworth", .phone = "01455"});
  f.area("gardener").go(2);
  f.area("gardener").replace("country", xbase::Value("England"));
  auto address = [&](long long grno) { return containers::supplierAddress(f.rt.rt(), grno); };
  const std::string first(32, ' ');   // the 40-character first name as stored
  EXPECT_EQ(address(20).value_or("?"), "Hillside" + first + "\rHollow Road" + std::string(9, ' ') +
                                           "\rPostcode/Zipcode: LE17" + std::string(16, ' '));
  EXPECT_EQ(address(21).value_or("?"), "Tom" + std::string(37, ' ') + "Ashworth" + std::string(17, ' ') + "\rEngland" +
                                           std::string(23, ' ') + "\rPhone: 01455" + std::string(15, ' '));
  EXPECT_FALSE(address(99).has_value());
}

}  // namespace
