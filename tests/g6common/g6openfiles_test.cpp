// The suite's common table opening over a whole suite database built by the
// fixtures: every list compared with one worked out here from the rows written,
// the optional-field and tag tests on older layouts, the missing newer tables,
// the garden configuration and the clipboard table.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "g6common/g6openfiles.h"
#include "support/core/db_builder.h"
#include "support/core/strings.h"
#include "support/qt/qt_helpers.h"
#include "xbase/session.h"
#include "support/qt/array_rows.h"

namespace g6common {
namespace {

using testsupport::pad;
using xbase::Value;

using testsupport::Rows;
using testsupport::rowsOf;

// The number held in initno written as text. It is the code in the row that stands for no choice
// in the gr, newa and plts lists.
const std::string kNone11 = "99999999999";

// Each test lays down the tables and rows it needs, calls G6openfiles once and then examines the
// variables, lists and open tables left in the runtime. SetUp only supplies fipath, so the
// database has to be complete before that call.
class SuiteOpening : public ::testing::Test {
 protected:
  void SetUp() override { v().set("fipath", db.fipath()); }
  runtime::Variables& v() { return trt.rt().vars(); }
  // Turns the array into rows of text, so the expected numbers are written as "11" and logical
  // values as "T" or "F".
  Rows list(const char* name) { return rowsOf(v().array(name)); }
  // Has to run after suiteDatabase, which would otherwise leave the table in place, and before
  // G6openfiles, which looks for it.
  void removeFile(const std::string& table) {
    std::filesystem::remove(schema::tablePath(db.dbDir(), table));
  }

  testsupport::DbBuilder db;
  testsupport::CurrentFolder here{db.homeDir()};
  testsupport::TestRuntime trt;
};

// Empty texts must be "" and never null, because the expected list is built by looking at the
// first character of sur, addr3 and addr4.
struct Gardener {
  int grno;
  const char* profile;
  const char *first, *sur, *addr3, *addr4;
  bool main, sysitem;
};

// The rows are mostly written out of order on purpose, so a list that merely followed the records
// would differ from the expected one.
TEST_F(SuiteOpening, EveryListMatchesTheRowsWritten) {
  db.suiteDatabase();
  const struct {
    const char *code, *word;
  } ranks[] = {{"v", "var"}, {"f", "forma"}, {"s", "subsp"}, {"c", "cv"}};
  for (const auto& r : ranks) db.add("ssptypes", {{"sspcode", Value(r.code)}, {"ssptype", Value(r.word)}});
  const struct {
    int no;
    const char *id, *type;
  } sets[] = {{1, "Summer", "P"}, {2, "Talk A", "T"}, {3, "Autumn", "P"}, {4, "Talk B", ""}};
  // Only type P belongs to picset. Talk B, with an empty type, is there to show that every other
  // set goes to tlkset.
  for (const auto& s : sets)
    db.add("photoset", {{"photosetno", Value(s.no)}, {"photosetid", Value(s.id)}, {"settype", Value(s.type)}});
  // Acme has profile S and must be left out. The other three sort as Al, Mia, Zoe, so the main
  // gardener, third in the table, is row 1 of the list.
  const Gardener gardeners[] = {{1, "G", "Zoe", "Adams", "Leeds", "", false, true},
                                {2, "S", "Acme", "", "", "", false, false},
                                {3, "B", "Al", "", "Bath", "UK", true, false},
                                {4, "G", "Mia", "Brown", "", "", false, false}};
  for (const Gardener& g : gardeners)
    db.add("gardener", {{"grno", Value(g.grno)}, {"profilecd", Value(g.profile)}, {"firstname", Value(g.first)},
                        {"surname", Value(g.sur)}, {"addr3", Value(g.addr3)}, {"addr4", Value(g.addr4)},
                        {"maingr", Value(g.main)}, {"sysitem", Value(g.sysitem)}});
  const struct {
    int grno, cd, seq;
    const char* desc;
    bool heading;
  } areas[] = {{3, 10, 3, "Pond", false}, {3, 11, 1, "Front", true}, {3, 12, 2, "Lawn", false},
               {1, 13, 1, "Elsewhere", false}};
  // The main gardener is number 3, so area 13 of gardener 1 must not appear. The other three are
  // written as sequence 3, 1, 2 and have to come out as Front, Lawn, Pond.
  for (const auto& a : areas)
    db.add("gnareas", {{"grno", Value(a.grno)}, {"gnareacd", Value(a.cd)}, {"seq", Value(a.seq)},
                       {"areadesc", Value(a.desc)}, {"sectioner", Value(a.heading)}});
  for (const char* g : {"Roses", "Alpines", "Herbs"})
    db.add("plantgrp", {{"groupname", Value(g)}, {"group", Value(std::string(g).substr(0, 3))}});
  db.add("phototyp", {{"phototyp", Value("TIF")}});
  // JPG and PNG are both marked as main; the first one found counts, so the index expected below
  // is 2 and not 3.
  db.add("phototyp", {{"phototyp", Value("JPG")}, {"maintyp", Value(true)}});
  db.add("phototyp", {{"phototyp", Value("PNG")}, {"maintyp", Value(true)}});
  // The first record is not the main one, so finding "Mine" later shows that the main mark decides
  // and not the position in the table.
  db.add("grconfig", {{"opmode", Value("ZZ")}, {"gardenname", Value("Other")}});
  db.add("grconfig", {{"opmode", Value("AA")}, {"main", Value(true)}, {"gardenname", Value("Mine")}});

  G6openfiles(trt.rt());

  // ssp: rank word and a dot, sorted, then the closing row.
  Rows ssp;
  for (const auto& r : ranks) ssp.push_back({std::string(r.word) + ".", r.code});
  std::sort(ssp.begin(), ssp.end());
  // Added after the sort, because this row closes the list whatever the rank words are.
  ssp.push_back({"None of these", "z"});
  EXPECT_EQ(list("ssp"), ssp);

  // picset and tlkset in photoset id order.
  Rows pic{{"Undefined", "0"}}, tlk{{"Undefined", "0"}};
  std::vector<std::pair<std::string, int>> byId;
  for (const auto& s : sets) byId.push_back({s.id, s.no});
  std::sort(byId.begin(), byId.end());
  for (const auto& [id, no] : byId) {
    // Set numbers run from 1 to 4 in the order of the array, so number minus 1 is the position of
    // the set. A change to the numbers in sets would break this lookup.
    const bool isPic = std::string(sets[no - 1].type) == "P";
    (isPic ? pic : tlk).push_back({id, std::to_string(no)});
  }
  EXPECT_EQ(list("picset"), pic);
  EXPECT_EQ(list("tlkset"), tlk);

  // gr: gardeners and both, in upper-case name order.
  std::vector<Gardener> shown;
  for (const Gardener& g : gardeners)
    if (std::string(g.profile) != "S") shown.push_back(g);
  // The first name is padded to 40 so that names compare as fixed-width fields. Without it, Al
  // Young would become ALYOUNG and sort after Alan, while the padded key puts Al first.
  std::sort(shown.begin(), shown.end(), [](const Gardener& a, const Gardener& b) {
    return testsupport::upper(pad(a.first, 40) + a.sur) < testsupport::upper(pad(b.first, 40) + b.sur);
  });
  Rows gr;
  int mainRow = 0;
  for (const Gardener& g : shown) {
    std::string text = g.first;
    // Empty parts bring neither a blank nor a comma: Al has no surname but both address lines,
    // which gives "Al, Bath, UK".
    if (*g.sur) text += std::string(" ") + g.sur;
    if (*g.addr3) text += std::string(", ") + g.addr3;
    if (*g.addr4) text += std::string(", ") + g.addr4;
    gr.push_back({text, std::to_string(g.grno), g.sysitem ? "T" : "F"});
    // Rows count from 1, so the size just after adding a row is that row's number.
    if (g.main) mainRow = static_cast<int>(gr.size());
  }
  EXPECT_EQ(list("gr"), gr);
  EXPECT_EQ(gr[0][0], "Al, Bath, UK");
  EXPECT_EQ(v().num("maingrx"), mainRow);
  EXPECT_EQ(v().num("grindx"), mainRow);

  // area: the main gardener's areas in sequence order under their heading.
  EXPECT_EQ(list("area"), (Rows{{pad("Front", 50), "11", "1", "T", pad("Front", 50)},
                                {pad("Lawn", 50), "12", "2", "F", pad("Front", 50)},
                                {pad("Pond", 50), "10", "3", "F", pad("Front", 50)}}));
  // Row 1 is the heading Front, which is passed over, so the choice starts on Lawn in row 2.
  EXPECT_EQ(v().num("areaindx"), 2) << "the first area that is not a heading";

  EXPECT_EQ(list("newa"), (Rows{{"None", kNone11}}));
  EXPECT_EQ(list("plts"), (Rows{{"None", kNone11, "0"}}));
  EXPECT_EQ(list("grps"), (Rows{{pad("Alpines", 40), pad("Alp", 9)}, {pad("Herbs", 40), pad("Her", 9)},
                               {pad("Roses", 40), pad("Ros", 9)}}));
  EXPECT_EQ(list("ftyp"), (Rows{{"TIF"}, {"JPG"}, {"PNG"}}));
  EXPECT_EQ(v().num("mainftypx"), 2);
  EXPECT_EQ(v().num("ftypx"), 2);

  EXPECT_EQ(v().num("initno"), 99999999999.0);
  // The same text serves as the code of the "None" row when there are no plant groups.
  EXPECT_EQ(v().str("initchar"), "xxxxxxxxxxxxxx");
  EXPECT_EQ(v().str("gardenname"), pad("Mine", 40)) << "the main grconfig record is loaded";
  EXPECT_TRUE(v().flag("newfiles"));
  EXPECT_FALSE(v().flag("filemissing", true));
  for (const char* flag : {"hassspindx", "fieldpic", "hasseq", "hybgfield", "hybspfield", "hascondseq"})
    EXPECT_TRUE(v().flag(flag)) << flag;
  EXPECT_FALSE(v().flag("zvreadonly", true));
  // These two tables are only read into the grps and ftyp lists and are closed again, unlike the
  // tables checked next, which stay open for the programs.
  EXPECT_FALSE(trt.rt().data().used("plantgrp"));
  EXPECT_FALSE(trt.rt().data().used("phototyp"));
  for (const char* t : {"families", "catalogs", "styles", "potPICS", "photoset", "labelcds", "clipbord", "wsPlpics"})
    EXPECT_TRUE(trt.rt().data().used(t)) << t;
  EXPECT_EQ(testsupport::lower(trt.rt().data().area("photoset").order()), "photosetid");
}

TEST_F(SuiteOpening, OlderLayoutsClearTheFieldAndTagFlags) {
  // The reduced tables are made before suiteDatabase, which fills in the rest of the suite around
  // them. The flags checked below are the same six that the full layout turns on.
  db.tableWithout("plants", {"subspecies"});
  db.tableWithout("picheads", {"strpic"});
  db.tableWithout("genstru", {"seq"});
  db.tableWithout("gendata", {"hybridg"});
  db.tableWithout("specdata", {"hybridsp"});
  db.tableWithout("conds", {"seq"});
  db.suiteDatabase();
  G6openfiles(trt.rt());
  for (const char* flag : {"hassspindx", "fieldpic", "hasseq", "hybgfield", "hybspfield", "hascondseq"})
    EXPECT_FALSE(v().flag(flag, true)) << flag;
}

TEST_F(SuiteOpening, MissingNewerTablesAreToldOnce) {
  db.suiteDatabase();
  removeFile("ssptypes");
  removeFile("potFills");
  // Two tables are gone, yet only one message is expected; the count of shown messages below
  // confirms it.
  trt.messages().expect(runtime::ScriptedMessages::Expectation{"One or more new files are missing\r\rUnder the File tab use program Special-GA912\r"
                         "The latest version will create the missing files",
                         "Important Information"});
  G6openfiles(trt.rt());
  // A missing ssptypes table gives this row, which differs from the "None of these" row of a table
  // that exists but is empty.
  EXPECT_EQ(list("ssp"), (Rows{{"N/F", ""}}));
  EXPECT_FALSE(v().flag("newfiles", true));
  EXPECT_TRUE(v().flag("filemissing"));
  EXPECT_EQ(trt.messages().shown().size(), 1u);
  // The missing tables do not stop the opening: others are still opened after the message.
  EXPECT_TRUE(trt.rt().data().used("potPICS"));
}

TEST_F(SuiteOpening, EmptyTablesGiveTheirEmptyChoiceRows) {
  db.suiteDatabase();
  // The only gardener is a supplier with profile S, so the gr list has nobody to show and falls
  // back to its single empty row.
  db.add("gardener", {{"grno", Value(7)}, {"profilecd", Value("S")}, {"firstname", Value("Supplier")}});
  db.add("grconfig", {{"opmode", Value("ZZ")}, {"gardenname", Value("Second")}});
  // Neither record is marked as main. BB sorts before ZZ, so the second record is chosen although
  // it was written later.
  db.add("grconfig", {{"opmode", Value("BB")}, {"gardenname", Value("First")}});
  // A built area list has five columns, so finding this single column still in place afterwards
  // proves that the array was not replaced.
  v().setArray("area", runtime::Array(1));
  G6openfiles(trt.rt());
  EXPECT_EQ(list("ssp"), (Rows{{"None of these", "z"}}));
  EXPECT_EQ(list("gr"), (Rows{{"", kNone11, "F"}}));
  EXPECT_EQ(v().array("area").cols(), 1) << "no area list is built without a gardener";
  EXPECT_EQ(v().num("areaindx"), 1);
  EXPECT_EQ(list("grps"), (Rows{{"None", "xxxxxxxxxxxxxx"}}));
  // The first record in order opmode became the main one, in the table too.
  EXPECT_EQ(v().str("gardenname"), pad("First", 40));
  // A separate session reads the table itself, to show that the main mark was written to the
  // record and not just kept in variables.
  xbase::Session check;
  xbase::WorkArea& grconfig = check.use(schema::tablePath(db.dbDir(), "grconfig"));
  grconfig.go(2);
  EXPECT_TRUE(grconfig.get("main").logical());
  grconfig.go(1);
  EXPECT_FALSE(grconfig.get("main").logical());
}

TEST_F(SuiteOpening, ClipboardIsMadeInTheCurrentFolder) {
  db.suiteDatabase();
  // remove does nothing when the file is absent, so from here the table does not exist in the
  // current folder either way and the opening has to create it.
  std::filesystem::remove(schema::tablePath(db.homeDir(), "clipbord"));
  G6openfiles(trt.rt());
  xbase::WorkArea& clip = trt.rt().data().area("clipbord");
  EXPECT_TRUE(std::filesystem::exists(schema::tablePath(db.homeDir(), "clipbord")));
  EXPECT_FALSE(schema::tableExists(db.dbDir(), "clipbord"));
  // Stops the test when the number of tags is wrong, since the next line reads the first one.
  ASSERT_EQ(clip.tags().size(), 1u);
  EXPECT_EQ(testsupport::lower(clip.tags()[0].name), "anoxdrec");
  EXPECT_TRUE(clip.hasField("artno"));
  EXPECT_TRUE(clip.hasField("docrecno"));
}

}  // namespace
}  // namespace g6common
