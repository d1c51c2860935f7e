// The program's session variables: what setpubvars declares (values, arrays,
// the plants and grconfig fields, the logpots settings) and what relpubvars
// releases, including the rule that the plants-field variables go only while
// `plants` is open.
#include <gtest/gtest.h>

#include <filesystem>

#include "ga004p01/pubvars.h"
#include "support/core/db_builder.h"
#include "support/qt/qt_helpers.h"
#include "xbase/error.h"

namespace {

using testsupport::DbBuilder;
using testsupport::TestRuntime;
using xbase::Value;

class PubvarsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db.add("plants", {{"plantno", 7}, {"genus", "Rosa"}, {"cultivar", "Alba"}, {"sspcode", "G"},
                      {"collector", "BSWJ 123"}, {"agm", true}, {"notes", "Scented memo text"}});
  }
  // Opens plants (on its first record) and grconfig as the first screen's Load does.
  void openTables() {
    rt->data().use(db.fipath() + "plants").goTop();
    rt->data().use(db.fipath() + "grconfig").goTop();
  }
  runtime::Variables& vars() { return rt->vars(); }

  DbBuilder db;
  TestRuntime rt;
};

TEST_F(PubvarsTest, DeclaresTheWorkingVariablesWithTheirInitialValues) {
  db.add("grconfig", {{"opmode", "GARDEN"}, {"main", true}, {"logpots", true}});
  openTables();
  ga004p01::setpubvars(rt.rt());
  const std::vector<std::pair<const char*, Value>> cases = {
      {"initno", Value(999999999)}, {"initchar", Value("x")}, {"callcode", Value("          ")},
      {"grindx", Value(1)},         {"areaindx", Value(1)},   {"mainpthsx", Value(1)},
      {"maingrx", Value(1)},        {"npubvar1", Value(0)},   {"npubvar4", Value(0)},
      {"batchno", Value(0)},        {"mplantno", Value(0)},   {"pathinuse", Value("")},
      {"hybridg", Value("")},       {"ftext", Value("")},     {"abrdesc", Value("")},
      {"dbtype", Value("ZV")},      {"dbversion", Value(6)},  {"drvletter", Value("c")},
      {"uom", Value("F")},          {"directedit", Value(false)}, {"res86", Value(true)},
      {"widthratio", Value(false)}, {"zvreadonly", Value(false)}, {"rowspace", Value(false)},
      {"newa", Value(false)},       {"clcd", Value(false)}};
  for (const auto& [name, want] : cases) EXPECT_EQ(vars().get(name), want) << name;
  EXPECT_EQ(vars().str("defdir43"), std::filesystem::current_path().string());
}

TEST_F(PubvarsTest, DeclaresTheSessionArrays) {
  db.table("grconfig");
  openTables();
  ga004p01::setpubvars(rt.rt());
  for (const char* name : {"gr", "area", "plts", "pths", "prfs", "athumbs"}) {
    ASSERT_TRUE(vars().isArray(name)) << name;
    EXPECT_EQ(vars().array(name).rows(), 1) << name;
    EXPECT_EQ(vars().array(name).cols(), 1) << name;
  }
  for (const char* name : {"gso", "fils"}) {
    ASSERT_TRUE(vars().isArray(name)) << name;
    EXPECT_EQ(vars().array(name).rows(), 1);
    EXPECT_EQ(vars().array(name).cols(), 2);
  }
}

TEST_F(PubvarsTest, EveryPlantsFieldHoldsTheCurrentRecordMemoIncluded) {
  db.add("plants", {{"plantno", 8}, {"genus", "Acer"}});
  db.table("grconfig");
  openTables();
  ga004p01::setpubvars(rt.rt());
  EXPECT_EQ(vars().num("plantno"), 7);
  EXPECT_EQ(vars().str("genus").substr(0, 5), "Rosa ");
  EXPECT_EQ(vars().str("cultivar").substr(0, 5), "Alba ");
  EXPECT_EQ(vars().get("agm"), Value(true));
  EXPECT_EQ(vars().str("notes"), "Scented memo text");
  EXPECT_EQ(vars().str("sspcode"), "G");  // the field's value, not the empty start value
  // Set to empty text after the plants fields, whatever the record holds.
  for (const char* name : {"collector", "oddname", "coauflag", "heighttxt", "spreadtxt", "flowertxt"})
    EXPECT_EQ(vars().get(name), Value("")) << name;
  for (const auto& f : rt->data().area("plants").fields()) EXPECT_TRUE(vars().exists(f.name)) << f.name;
}

TEST_F(PubvarsTest, GrconfigFieldsAreLoadedButItsMemosOnlyDeclared) {
  db.add("grconfig", {{"opmode", "GARDEN"}, {"main", true}, {"logpots", true}, {"picdupwarn", false},
                      {"pufullname", true}, {"tradebit1", " ("}, {"confnotes", "not loaded"}});
  openTables();
  ga004p01::setpubvars(rt.rt());
  EXPECT_EQ(vars().get("logpots"), Value(true));
  EXPECT_EQ(vars().get("picdupwarn"), Value(false));  // the table's value, not the default
  EXPECT_EQ(vars().get("pufullname"), Value(true));
  EXPECT_EQ(vars().str("tradebit1").substr(0, 2), " (");
  ASSERT_TRUE(vars().exists("confnotes"));
  EXPECT_EQ(vars().get("confnotes"), Value(false));
}

TEST_F(PubvarsTest, AGrconfigWithoutLogpotsGetsTheSixSettings) {
  db.tableWithout("grconfig", {"logpots", "picdupwarn", "pictaker", "sebit1", "sebit2", "strtfolder"});
  db.add("grconfig", {{"opmode", "GARDEN"}});
  openTables();
  ga004p01::setpubvars(rt.rt());
  const std::vector<std::pair<const char*, Value>> cases = {
      {"logpots", Value(false)}, {"picdupwarn", Value(true)}, {"pictaker", Value("")},
      {"sebit1", Value("")},     {"sebit2", Value("")},       {"strtfolder", Value("")}};
  for (const auto& [name, want] : cases) EXPECT_EQ(vars().get(name), want) << name;
}

TEST_F(PubvarsTest, NeedsPlantsAndGrconfigOpen) {
  db.table("grconfig");
  rt->data().use(db.fipath() + "grconfig");
  try {
    ga004p01::setpubvars(rt.rt());
    FAIL() << "setpubvars must fail without plants";
  } catch (const xbase::Error& e) {
    EXPECT_EQ(e.number(), xbase::kAliasNotFound);
  }
}

TEST_F(PubvarsTest, RelpubvarsReleasesTheWorkingSetAndKeepsTheSettings) {
  db.add("grconfig", {{"opmode", "GARDEN"}, {"logpots", true}});
  openTables();
  ga004p01::setpubvars(rt.rt());
  vars().set("s50dispx", Value(3));  // created by other operations, released too
  vars().set("fipath", Value("/db/"));  // a host variable
  ga004p01::relpubvars(rt.rt());
  for (const char* gone : {"adding", "chgd", "grindx", "areaindx", "drvletter", "hybridg", "uom",
                           "npubvar1", "pubvar3", "qty", "goon", "s50dispx", "gr", "area", "fils",
                           "newa", "clcd", "ssp", "areadesc", "abrdesc"})
    EXPECT_FALSE(vars().exists(gone)) << gone;
  for (const char* kept : {"initno", "initchar", "callcode", "dbversion", "defdir43", "dbtype",
                           "res86", "ftext", "pathinuse", "widthratio", "batchno", "fipath"})
    EXPECT_TRUE(vars().exists(kept)) << kept;
  EXPECT_TRUE(vars().isArray("gso"));
  EXPECT_TRUE(vars().isArray("athumbs"));
  // The fields of both open tables go.
  for (const char* field : {"plantno", "genus", "cultivar", "notes", "sspcode", "opmode", "logpots"})
    EXPECT_FALSE(vars().exists(field)) << field;
}

TEST_F(PubvarsTest, WithPlantsClosedThePlantsFieldVariablesStay) {
  db.add("grconfig", {{"opmode", "GARDEN"}, {"logpots", true}});
  openTables();
  ga004p01::setpubvars(rt.rt());
  rt->data().close("plants");
  ga004p01::relpubvars(rt.rt());
  for (const char* field : {"plantno", "genus", "cultivar", "notes", "sspcode", "comname"})
    EXPECT_TRUE(vars().exists(field)) << field;
  EXPECT_FALSE(vars().exists("opmode"));   // grconfig was still open
  EXPECT_FALSE(vars().exists("adding"));   // the named variables go either way
}

}  // namespace
