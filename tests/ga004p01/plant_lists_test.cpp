// The plant picking lists over small plant databases: which plants each list
// takes, their order, their texts and the session values set beside them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ga004p01/choice_lists.h"
#include "ga004p01/plant_lists.h"
#include "ga004p01/specimen_list.h"
#include "support/core/db_builder.h"
#include "support/core/strings.h"
#include "support/qt/qt_helpers.h"
#include "support/qt/array_rows.h"

namespace ga004p01 {
namespace {

using testsupport::pad;
using testsupport::Row;
using xbase::Value;

using testsupport::Rows;
using testsupport::rowsOf;

// The text form of the 999999999 that SetUp stores in initno. The lists show it in a number column
// when no real plant, specimen or supplier number stands behind the row.
const std::string kNone = "999999999";

// Google Test builds a new fixture object for each test, so rows and session values never carry
// over from one test to the next.
class PlantLists : public ::testing::Test {
 protected:
  // The tables are created first and left empty. Each test then adds just the rows it needs, and a
  // list that finds nothing still has a table to read.
  void SetUp() override {
    for (const char* t : {"plants", "ssptypes", "gendata", "specdata", "genstru", "plantpic", "gardens", "specimen",
                          "batches", "supplier", "gardener"})
      db.table(t);
    // The session has to know where the builder put its tables before a list is filled, and initno
    // has to hold the number that kNone expects in the placeholder rows.
    v().set("fipath", db.fipath());
    v().set("initno", 999999999);
    trt.rt().data().deleted = true;
  }
  // Adds one plant with the four fields these tests always need. Fields in extra are appended
  // after them, so a test names only what its rule depends on, such as a colour or a species code.
  void plant(int no, int genuscd, const char* genus, const char* species, Row extra = {}) {
    Row row{{"plantno", Value(no)}, {"genuscd", Value(genuscd)}, {"genus", Value(genus)}, {"species", Value(species)}};
    row.insert(row.end(), extra.begin(), extra.end());
    db.add("plants", row);
  }
  // Gardener 3's area 20 as row 1 of gr and of area.
  void chooseArea() {
    // Both arrays count from 1 and carry the number in column 2. The lists are given row indexes,
    // not numbers: index 1 in gr leads to gardener 3, and index 1 in area leads to area 20.
    runtime::Array gr(1, 3), area(1, 5);
    gr.at(1, 2) = Value(3);
    area.at(1, 2) = Value(20);
    v().setArray("gr", gr);
    v().setArray("area", area);
  }
  // Reads a session array back as rows of text, which is why numbers are expected as "4" and
  // logical values as "T" or "F".
  Rows list(const char* name) { return rowsOf(v().array(name)); }
  runtime::Variables& v() { return trt.rt().vars(); }

  testsupport::DbBuilder db;
  testsupport::TestRuntime trt;
};

// The search text loses its leading blanks and its case does not matter: "  ros" finds both Rosa
// and Rosmarinus but not Salvia. Plants were added out of order, so the expected rows also prove
// the sort on the text.
TEST_F(PlantLists, FillpltsTakesEveryGenusBeginningWithTheText) {
  plant(1, 5, "Rosmarinus", "officinalis");
  plant(2, 6, "Salvia", "nemorosa");
  plant(3, 4, "Rosa", "gallica", {{"colour", Value("Pink")}, {"group", Value("Gallica")}});
  plant(4, 4, "Rosa", "canina");
  // The only genstru row belongs to genus 5, Rosmarinus, so hasdivs can tell which genus was read
  // last.
  db.add("genstru", {{"genuscd", Value(5)}, {"soncd", Value(1)}});
  fillplts(trt.rt(), "  ros");
  // The text is the name, then the colour in 35 columns and the group in 9. Plants without a
  // colour or group keep the blank columns.
  EXPECT_EQ(list("plts"), (Rows{{"Rosa canina" + pad("", 35) + pad("", 9), "4", "0"},
                                {"Rosa gallica" + pad(" (Pink)", 35) + pad(" [Gallica]", 9), "3", "0"},
                                {"Rosmarinus officinalis" + pad("", 35) + pad("", 9), "1", "0"}}));
  EXPECT_TRUE(v().flag("hasdivs")) << "Rosmarinus, the last plant read, has divisions";
  fillplts(trt.rt(), "Rosa");
  // The default of true is returned only if hasdivs is missing, so a false result proves that the
  // call wrote the value itself and did not just leave it unset.
  EXPECT_FALSE(v().flag("hasdivs", true));
  fillplts(trt.rt(), "Zea");
  EXPECT_EQ(list("plts"), (Rows{{"None", kNone, "0"}}));
  EXPECT_FALSE(v().flag("hasdivs", true));
}

// The colour column is cut at 35 characters. Here " (" and 33 letters fill it exactly, and the
// closing parenthesis would have been character 36.
TEST_F(PlantLists, ALongColourLosesItsClosingParenthesis) {
  const std::string colour(33, 'c');
  plant(1, 4, "Rosa", "gallica", {{"colour", Value(colour)}});
  fillplts(trt.rt(), "Rosa");
  EXPECT_EQ(list("plts")[0][0], "Rosa gallica (" + colour + pad("", 9));
}

// The two lists select differently. fillpltsCult takes plants with a cultivar or a trade name, so
// Dog rose is left out; fillpltsco takes the three plants of genus 4, even the one with no common
// name. Salvia belongs to genus 5 and appears in neither.
TEST_F(PlantLists, NamedFormsAndCommonNamesOfAGenus) {
  plant(1, 4, "Rosa", "gallica", {{"cultivar", Value("Versicolor")}, {"comname", Value("Apothecary rose")},
                                       {"speciescd", Value(5)}});
  plant(2, 4, "Rosa", "canina", {{"comname", Value("Dog rose")}, {"speciescd", Value(1)}});
  // With rank T the sub-specific name is a trade name, so this plant is listed as Ausmas although
  // its cultivar is empty.
  plant(3, 4, "Rosa", "", {{"sspcode", Value("T")}, {"subspecies", Value("Ausmas")}, {"colour", Value("Red")},
                            {"speciescd", Value(2)}});
  plant(4, 5, "Salvia", "", {{"cultivar", Value("Other genus")}});
  db.add("plantpic", {{"plantno", Value(1)}, {"picno", Value(8)}});
  fillpltsCult(trt.rt(), 4);
  const Rows cult = list("plts");
  ASSERT_EQ(cult.size(), 2u);
  // 36 characters cover the 25 columns of the name and the 11 of the trade mark. Ausmas comes
  // before Versicolor although its plant was added later.
  EXPECT_EQ(cult[0][0].substr(0, 36), pad("Ausmas", 25) + " (Trade)   ") << "sorted on the text";
  EXPECT_NE(cult[0][0].find(" (Red) "), std::string::npos);
  EXPECT_EQ(cult[1][0].substr(0, 41), pad("Versicolor", 40) + " ");
  // The photo marker is 13 characters with its leading blank, and it closes the text of plant 1,
  // the only plant with a plantpic row.
  EXPECT_EQ(cult[1][0].substr(cult[1][0].size() - 13), " (Has Photos)");
  fillpltsco(trt.rt(), 4);
  const Rows co = list("plts");
  ASSERT_EQ(co.size(), 3u);
  // Species codes 1, 2 and 5 give the order plant 2, plant 3, plant 1. Sorting on the text would
  // have put the blank common name of plant 3 first.
  EXPECT_EQ(co[0], (std::vector<std::string>{pad("Dog rose", 40) + " ", "2", "0"})) << "species-code order";
  EXPECT_EQ(co[1][0], pad("", 40) + " (Red) ");
  EXPECT_EQ(co[2][0], pad("Apothecary rose", 40) + " (Has Photos)");
}

TEST_F(PlantLists, SpecimenListOfAnArea) {
  v().set("costorsell", "C");
  plant(1, 4, "Rosa", "gallica");
  plant(2, 4, "Rosa", "canina");
  db.add("gardens", {{"grno", Value(3)}, {"gnareacd", Value(20)}, {"plantno", Value(1)}});
  db.add("gardens", {{"grno", Value(3)}, {"gnareacd", Value(20)}, {"plantno", Value(2)}});
  // Plant 2 also grows in area 21. Only area 20 is asked for, so this row must not list it a
  // second time.
  db.add("gardens", {{"grno", Value(3)}, {"gnareacd", Value(21)}, {"plantno", Value(2)}});
  db.add("batches", {{"batchno", Value(6)}, {"batchref", Value("B-6")}});
  // The cost of a specimen line is cost / costqty * smnsqty, here 10 / 4 * 3 = 7.50.
  const uint32_t a = db.add("specimen", {{"plantno", Value(1)}, {"specimenno", Value(1)}, {"grno", Value(3)},
                                         {"gnareacd", Value(20)}, {"gardref", Value("G2")}, {"smnsqty", Value(3)},
                                         {"cost", Value(10)}, {"costqty", Value(4)}, {"specimende", Value("Left of the gate post")}});
  // A costqty of 0 gives a total of 0.00 instead of a division by zero. This specimen also has a
  // batch, whose reference is looked up in batches through batchno 6.
  const uint32_t b = db.add("specimen", {{"plantno", Value(1)}, {"specimenno", Value(2)}, {"grno", Value(3)},
                                         {"gnareacd", Value(20)}, {"gardref", Value("G1")}, {"smnsqty", Value(1)},
                                         {"cost", Value(5)}, {"costqty", Value(0)}, {"batchno", Value(6)}});
  // A specimen of the same plant in another area. If the area were ignored, it would add a line
  // and raise the total by 100.
  db.add("specimen", {{"plantno", Value(1)}, {"specimenno", Value(3)}, {"grno", Value(3)}, {"gnareacd", Value(21)},
                      {"cost", Value(100)}, {"costqty", Value(1)}, {"smnsqty", Value(1)}});
  chooseArea();
  fillpltsSP(trt.rt(), 1, 1);
  // Each plant heads its own specimens, and a plant without any gets a line saying so. G2 stands
  // before G1, so the specimens are not sorted on gardref. The description is cut at 15
  // characters, which leaves "Left of the gat".
  EXPECT_EQ(list("plts"),
            (Rows{{"Rosa canina", "2", kNone},
                  {"   No specimens defined", "2", kNone},
                  {"Rosa gallica", "1", kNone},
                  {"   " + pad("", 18) + " SM: " + pad("G2", 12) + " Left of the gat Qty= 3 Tot.Cost= 7.50", "1",
                   std::to_string(a)},
                  {"   " + pad("Btch: B-6", 18) + " SM: " + pad("G1", 12) + " " + pad("", 15) + " Qty= 1 Tot.Cost= 0.00",
                   "1", std::to_string(b)}}));
  // The sum of the listed costs, 7.50 + 0.00.
  EXPECT_EQ(v().num("npubvar1"), 7.5);
  EXPECT_EQ(v().num("npubvar2"), 2);
  v().set("costorsell", "S");
  fillpltsSP(trt.rt(), 1, 1);
  // With "S" the same line shows the selling total, which is 0.00 because the specimen has no
  // selling price.
  EXPECT_NE(list("plts")[3][0].find("Tot.Sell= 0.00"), std::string::npos);
  // Row index 0 means that no gardener is chosen, and the list falls back to its placeholder row.
  fillpltsSP(trt.rt(), 0, 1);
  EXPECT_EQ(list("plts"), (Rows{{"None", kNone, kNone}}));
}

TEST_F(PlantLists, PlantsOfAnAreaWithPhotoMarkers) {
  plant(1, 4, "Rosa", "gallica");
  plant(2, 4, "Rosa", "canina");
  db.add("plantpic", {{"plantno", Value(1)}, {"picno", Value(8)}});
  db.add("gardens", {{"grno", Value(3)}, {"gnareacd", Value(20)}, {"plantno", Value(1)}});
  db.add("gardens", {{"grno", Value(3)}, {"gnareacd", Value(20)}, {"plantno", Value(2)}});
  db.add("gardens", {{"grno", Value(3)}, {"gnareacd", Value(22)}, {"plantno", Value(2)}});
  chooseArea();
  fillplts2(trt.rt(), 1, 1);
  // Only plant 1 has a plantpic row, so only its text gets the marker after the blank colour and
  // group columns. The area 22 row of plant 2 adds nothing.
  EXPECT_EQ(list("plts"), (Rows{{"Rosa canina" + pad("", 35) + pad("", 9), "2", "0"},
                                {"Rosa gallica" + pad("", 35) + pad("", 9) + "(Has Photos)", "1", "0"}}));
  fillplts2(trt.rt(), 1, 0);
  EXPECT_EQ(list("plts"), (Rows{{"None", kNone, "0"}}));
}

TEST_F(PlantLists, SpeciesOfAGenus) {
  v().set("genuscd", 4);
  // A species record with a blank name is shown as "N/A", without the padding to 25 columns that
  // real names get.
  db.add("specdata", {{"genuscd", Value(4)}, {"speciescd", Value(1)}, {"species", Value("")}});
  fillspcy(trt.rt());
  EXPECT_EQ(list("spcy"), (Rows{{"N/A", "1"}}));
  EXPECT_EQ(v().num("lspeciescd"), 1);
  db.add("specdata", {{"genuscd", Value(4)}, {"speciescd", Value(3)}, {"species", Value("gallica")}});
  db.add("specdata", {{"genuscd", Value(4)}, {"speciescd", Value(2)}, {"species", Value("canina")}});
  db.add("specdata", {{"genuscd", Value(5)}, {"speciescd", Value(9)}, {"species", Value("other")}});
  fillspcy(trt.rt());
  EXPECT_EQ(list("spcy"), (Rows{{"N/A", "1"}, {pad("canina", 25), "2"}, {pad("gallica", 25), "3"}}));
  // The value is 3 although species 2 was stored later, and the 9 of genus 5 does not count.
  EXPECT_EQ(v().num("lspeciescd"), 3);
}

TEST_F(PlantLists, TestinAndSuppliers) {
  db.add("gardens", {{"grno", Value(3)}, {"gnareacd", Value(20)}, {"plantno", Value(7)}, {"qty", Value(5)}});
  chooseArea();
  const struct {
    int grindx, areaindx, plantno;
    bool in;
    double qty;
  } cases[] = {{1, 1, 7, true, 5}, {1, 1, 8, false, 0}, {0, 1, 7, false, 0}, {1, 0, 7, false, 0}, {2, 1, 7, false, 0}};
  for (const auto& c : cases) {
    testin(trt.rt(), c.grindx, c.areaindx, c.plantno);
    EXPECT_EQ(v().flag("in1"), c.in) << c.grindx << c.areaindx << c.plantno;
    // The default of -1 tells a qty that testin set to 0 from one it never set.
    EXPECT_EQ(v().num("qty", -1), c.qty);
  }

  fillsupp(trt.rt());
  EXPECT_EQ(list("supp"), (Rows{{"No suppliers defined", kNone, "", "F"}}));
  db.add("supplier", {{"suppno", Value(2)}, {"suppcd", Value("TS")}, {"suppname", Value("Thorn Seeds")},
                      {"town", Value("Leek")}, {"country", Value("UK")}});
  db.add("supplier", {{"suppno", Value(1)}, {"suppcd", Value("AB")}, {"suppname", Value("Abbey")},
                      {"website", Value("www.abbey.example")}});
  fillsupp(trt.rt());
  // The commas stay when town and country are blank, and the last column is "T" only for the
  // supplier with a website. Supplier 1 comes first although it was added second.
  EXPECT_EQ(list("supp"), (Rows{{"Abbey, , ", "1", pad("AB", 10), "T"}, {"Thorn Seeds, Leek, UK", "2", pad("TS", 10), "F"}}));

  fillsupp04(trt.rt());
  // fillsupp04 reads gardener, not supplier: the two suppliers stored above do not show, and the
  // empty list is one row with a blank name.
  EXPECT_EQ(list("supp"), (Rows{{"", kNone, "F", "F"}}));
  db.add("gardener", {{"grno", Value(4)}, {"profilecd", Value("G")}, {"firstname", Value("Gardener")}});
  db.add("gardener", {{"grno", Value(5)}, {"profilecd", Value("P")}, {"firstname", Value("Potter")},
                      {"webaddr", Value("www.pots.example")}, {"sysitem", Value(true)}});
  db.add("gardener", {{"grno", Value(6)}, {"profilecd", Value("B")}, {"firstname", Value("Both")}});
  fillsupp04(trt.rt());
  // Profiles P and B are listed and G is left out. The rows follow the name, so number 6 comes
  // before 5.
  EXPECT_EQ(list("supp"), (Rows{{"Both", "6", "F", "F"}, {"Potter", "5", "T", "T"}}));
}

}  // namespace
}  // namespace ga004p01
