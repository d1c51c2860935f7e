// Genus notes, species knowledge and the change detection of a plant edit.
#include <gtest/gtest.h>

#include <string>

#include "ga004p01/gendata.h"
#include "ga004p01/mvs.h"
#include "support/core/db_builder.h"
#include "support/qt/qt_helpers.h"

namespace ga004p01 {
namespace {

using xbase::Value;

TEST(GenusNotesText, BlocksAndSeparators) {
  const std::string sep = "----";
  const struct {
    GenusNotes notes;
    std::string want;
  } cases[] = {
      {{"", " grow in sun ", "", ""}, "CULTIVATION NOTES\r\rgrow in sun"},
      {{"Big genus", "", "Cuttings", ""}, "GENUS NOTES\r\rBig genus----PROPAGATION NOTES\r\rCuttings"},
      {{"", "", "", "Aphids"}, "PEST & DISEASES NOTES\r\rAphids"},
      {{"", "", "", ""}, ""},
      {{"", "Sun", "", std::nullopt},
       "CULTIVATION NOTES\r\rSun----PEST & DISEASES NOTES\r\rP&D FIELD MISSING: Contact https://help.example"},
      {{"", "", "", std::nullopt}, "----PEST & DISEASES NOTES\r\rP&D FIELD MISSING: Contact https://help.example"},
  };
  for (const auto& c : cases) EXPECT_EQ(genusNotesText(c.notes, sep, "https://help.example"), c.want);
}

class GenusTables : public ::testing::Test {
 protected:
  void SetUp() override {
    v().set("fipath", db.fipath());
    v().set("linesep", "|");
  }
  runtime::Variables& v() { return trt.rt().vars(); }
  testsupport::DbBuilder db;
  testsupport::TestRuntime trt;
};

TEST_F(GenusTables, GetgendataReadsTheGenusAndItsFamily) {
  db.add("gendata", {{"genuscd", Value(4)}, {"familycd", Value("I  9")}, {"culture", Value("Full sun")}});
  db.add("gendata", {{"genuscd", Value(5)}, {"familycd", Value("I  3")}, {"genusrem", Value("Roses")},
                     {"pestdiseas", Value("Blackspot")}});
  v().set("familycd", Value("I 77"));
  v().set("genuscd", 5);
  EXPECT_EQ(getgendata(trt.rt()), "GENUS NOTES\r\rRoses|PEST & DISEASES NOTES\r\rBlackspot");
  EXPECT_EQ(v().str("genusdata"), "GENUS NOTES\r\rRoses|PEST & DISEASES NOTES\r\rBlackspot");
  EXPECT_EQ(v().str("familycd"), "I  3");
  v().set("genuscd", 4);
  EXPECT_EQ(getgendata(trt.rt()), "CULTIVATION NOTES\r\rFull sun");
  v().set("genuscd", 6);
  EXPECT_EQ(getgendata(trt.rt()), "");
  EXPECT_EQ(v().str("familycd"), "I  9") << "no record leaves the family as it was";
  EXPECT_FALSE(trt.rt().data().used("gendata"));
}

TEST_F(GenusTables, OlderGenusTableWithoutPestField) {
  db.tableWithout("gendata", {"pestdiseas"});
  db.add("gendata", {{"genuscd", Value(5)}, {"culture", Value("Sun")}});
  v().set("genuscd", 5);
  EXPECT_NE(getgendata(trt.rt()).find("Sun|PEST & DISEASES NOTES\r\rP&D FIELD MISSING: Contact "), std::string::npos);
}

TEST_F(GenusTables, GetspecdataFindsGenusAndSpecies) {
  db.add("specdata", {{"genuscd", Value(5)}, {"speciescd", Value(2)}, {"spknowledg", Value("Hardy")}});
  db.add("specdata", {{"genuscd", Value(2)}, {"speciescd", Value(5)}, {"spknowledg", Value("Tender")}});
  v().set("genuscd", 5);
  v().set("speciescd", 2);
  EXPECT_EQ(getspecdata(trt.rt()), "Hardy");
  v().set("speciescd", 5);
  EXPECT_EQ(getspecdata(trt.rt()), "");
  EXPECT_EQ(v().str("spknowledg", "unset"), "");
}

TEST(ChangeDetection, ValmvsComparesWithTheSnapshot) {
  testsupport::TestRuntime trt;
  runtime::Variables& v = trt.rt().vars();
  for (const char* name : kMvsNames) v.set(name, std::string("v_") + name);
  v.set("height1", 300);
  fillmvs(trt.rt());
  EXPECT_EQ(v.num("speciesdx"), 21);
  v.setArray("mvs1", v.array("mvs"));
  valmvs(trt.rt());
  EXPECT_FALSE(v.flag("errors", true));
  EXPECT_EQ(v.array("mvs2").at(17), Value(300));
  for (const char* name : {"genus", "speciescd", "grpsindx"}) {
    const Value was = v.get(name);
    v.set(name, 1);
    valmvs(trt.rt());
    EXPECT_TRUE(v.flag("errors")) << name;
    v.set(name, was);
  }
  v.release("dwarf");  // a variable gone counts as .F.
  valmvs(trt.rt());
  EXPECT_TRUE(v.flag("errors"));
}

}  // namespace
}  // namespace ga004p01
