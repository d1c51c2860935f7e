// The area list and adding an area in its place: headings carried down the
// list, and the gardener's areas renumbered around the new one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "g6common/garden_areas.h"
#include "support/core/db_builder.h"
#include "support/core/strings.h"
#include "support/qt/qt_helpers.h"
#include "xbase/session.h"

namespace g6common {
namespace {

using testsupport::pad;
using xbase::Value;

// Each entry gives description, code, sequence and whether it is a heading. By sequence the order
// is Shed, Front, Back, Pond, Lawn. Shed comes before any heading and gets the fallback "xx", a
// heading carries its own name, and Pond and Lawn fall under Back, the nearest heading above them.
TEST(AreaList, HeadingsAreCarriedToTheAreasBelow) {
  const runtime::Array area = areaList({{"Pond", 10, 4, false},
                                        {"Back", 12, 3, true},
                                        {"Shed", 14, 1, false},
                                        {"Front", 11, 2, true},
                                        {"Lawn", 13, 5, false}},
                                       -1, "xx");
  const char* const want[][2] = {{"Shed", "xx"}, {"Front", "Front"}, {"Back", "Back"}, {"Pond", "Back"}, {"Lawn", "Back"}};
  ASSERT_EQ(area.rows(), 5);
  for (int i = 0; i < 5; ++i) {
    // Array rows and columns count from 1; column 1 is the description and column 5 the heading it
    // stands under.
    EXPECT_EQ(area.at(i + 1, 1).asString(), want[i][0]);
    EXPECT_EQ(area.at(i + 1, 5).asString(), want[i][1]) << want[i][0];
  }
  EXPECT_EQ(firstAreaRow(area), 1);
  EXPECT_EQ(firstAreaRow(areaList({{"H", 1, 1, true}, {"A", 2, 2, false}}, -1, "x")), 2);
  // With nothing but headings there is no area to choose, and row 1 is the answer.
  EXPECT_EQ(firstAreaRow(areaList({{"H", 1, 1, true}}, -1, "x")), 1);
  const runtime::Array none = areaList({}, -1, "x");
  EXPECT_EQ(none.at(1, 1).asString(), "None");
  EXPECT_EQ(none.at(1, 2).asNumber(), -1);
}

// The database holds one area of gardener 9 as record 1, and the tests add areas for gardener 3.
// addWith runs the addition and seqs reads the outcome from the table.
class AddArea : public ::testing::Test {
 protected:
  void SetUp() override {
    v().set("fipath", db.fipath());
    v().set("initno", 999999999);
    trt.rt().data().deleted = true;  // as the suite's programs run
    db.table("gnareas");
    db.add("gnareas", {{"grno", Value(9)}, {"gnareacd", Value(50)}, {"seq", Value(1)}, {"areadesc", Value("Other's")}});
    // Column 2 holds the gardener's code, so row 2, which addWith passes to fillarea, stands for
    // gardener 3.
    runtime::Array gr(2, 3);
    gr.at(1, 2) = Value(9);
    gr.at(2, 2) = Value(3);
    v().setArray("gr", gr);
  }
  void areas(const std::vector<std::pair<int, int>>& codeAndSeq) {
    for (const auto& [cd, seq] : codeAndSeq)
      db.add("gnareas", {{"grno", Value(3)}, {"gnareacd", Value(cd)}, {"seq", Value(seq)},
                         {"areadesc", Value("Area " + std::to_string(cd))}});
  }
  // Adds area 99 with row `selected` of gardener 3's list chosen.
  void addWith(int selected) {
    // The list has to be filled first, because the selected row refers to it; the variables set
    // afterwards describe the new area.
    fillarea(trt.rt(), 2);
    v().set("areaindx", selected);
    v().set("grno", 3);
    v().set("gnareacd", 99);
    v().set("areadesc", "New");
    addandsetseq(trt.rt(), true, "notes here");
  }
  // "code:seq" of gardener 3's areas in record order.
  std::string seqs() {
    xbase::Session s;
    xbase::WorkArea& a = s.use(schema::tablePath(db.dbDir(), "gnareas"));
    std::string out;
    // Deleted records are passed over here, as one test deletes its areas between rounds.
    for (a.goTop(); !a.eof(); a.skip())
      if (a.getNumber("grno") == 3 && !a.isDeleted())
        out += std::to_string(a.get("gnareacd").asInt()) + ":" + std::to_string(a.get("seq").asInt()) + " ";
    return out;
  }
  runtime::Variables& v() { return trt.rt().vars(); }
  testsupport::DbBuilder db;
  testsupport::TestRuntime trt;
};

TEST_F(AddArea, BeforeTheSelectedArea) {
  areas({{20, 3}, {21, 1}, {22, 2}});
  addWith(2);  // Area 22, seq 2
  // In sequence order the list is 21, 22, 20, so row 2 is area 22. The new area takes its 2, area
  // 22 moves to 3, area 20 to 4, and area 21 keeps 1.
  EXPECT_EQ(seqs(), "20:4 21:1 22:3 99:2 ");
  xbase::Session s;
  xbase::WorkArea& a = s.use(schema::tablePath(db.dbDir(), "gnareas"));
  a.goBottom();
  EXPECT_EQ(a.getString("areadesc"), pad("New", 50));
  EXPECT_TRUE(a.get("sectioner").logical());
  EXPECT_EQ(a.getString("areanotes"), "notes here");
  a.go(1);
  EXPECT_EQ(a.get("seq").asInt(), 1) << "another gardener's areas are left alone";
}

TEST_F(AddArea, AtTheEndWhenTheLastOrNoRowIsSelected) {
  // Row 3 is the last of the list and 0 means no row; both put the new area after the others, at 3
  // + 1 = 4.
  for (int selected : {3, 0}) {
    SCOPED_TRACE(selected);
    areas({{20, 3}, {21, 1}, {22, 2}});
    addWith(selected);
    EXPECT_EQ(seqs(), "20:3 21:1 22:2 99:4 ");
    xbase::Session s;
    xbase::WorkArea& a = s.use(schema::tablePath(db.dbDir(), "gnareas"));
    // Clears gardener 3's areas so that the next round starts from the same three rows.
    for (a.goTop(); !a.eof(); a.skip())
      if (a.getNumber("grno") == 3) a.deleteRecord();
  }
}

TEST_F(AddArea, ClosesGapsInTheNumbering) {
  areas({{20, 30}, {21, 10}, {22, 20}});
  addWith(1);  // Area 21 at seq 10: renumbered 2, the others follow, the new one takes seq 10
  EXPECT_EQ(seqs(), "20:4 21:2 22:3 99:10 ");
}

TEST_F(AddArea, FirstAreaOfAGardenerGetsOne) {
  // Gardener 3 has no areas yet, so the selected row is not a real area and the numbering starts
  // at 1.
  addWith(1);
  EXPECT_EQ(seqs(), "99:1 ");
}

}  // namespace
}  // namespace g6common
