// Version numbers and detection: the program log's versions, the start-up
// check's warning and caption, and whatVer on folders of each version layout.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "gaprocs/versions.h"
#include "support/core/db_builder.h"
#include "support/qt/qt_helpers.h"

namespace {

using schema::Folder;
using testsupport::DbBuilder;
using testsupport::TestRuntime;
using xbase::Value;

// proglog is a per-computer table: the home folder is the current folder.
class VersionsTest : public ::testing::Test {
 public:
  // Adds one program's record: fversion is the installed version that getFMT reads, okversion the
  // accepted one that getOKF reads. It is public because the lambdas in the start-up cases call it
  // through a VersionsTest reference, which a protected member would not allow from the derived
  // test class.
  void logProgram(const char* code, double fversion, double okversion) {
    db.add("proglog", {{"progname", code}, {"fversion", fversion}, {"okversion", okversion}});
  }

  // Keep this order: home takes its folder from db, and rt is to be built with that folder
  // current.
  DbBuilder db;
  testsupport::CurrentFolder home{db.homeDir()};
  TestRuntime rt;
};

// GA6281 is logged first with version 9, so a search by the start of the code would find it and
// return 9 instead of 5. GA62 tests the same rule where no full match exists.
TEST_F(VersionsTest, ProgramLogVersionsAreReadByProgramCode) {
  logProgram("GA6281", 9, 9);
  logProgram("GA628", 5, 6);
  logProgram("GA100", 7, 7);
  EXPECT_EQ(gaprocs::getFMT(rt.rt(), "GA628"), 5);
  EXPECT_EQ(gaprocs::getOKF(rt.rt(), "GA628"), 6);
  EXPECT_EQ(gaprocs::getOKF(rt.rt(), "GA100"), 7);
  // No record: 0; a code that is only the start of another code is not that program.
  EXPECT_EQ(gaprocs::getFMT(rt.rt(), "GA999"), 0);
  EXPECT_EQ(gaprocs::getOKF(rt.rt(), "GA62"), 0);
  EXPECT_FALSE(rt->data().used("proglog"));  // opened and closed again
}

// Here proglog is already open and pots is selected afterwards. The reading must neither close the
// one nor leave the selection on it.
TEST_F(VersionsTest, AnOpenProgramLogStaysOpenAndTheSelectionIsKept) {
  logProgram("GA628", 6, 6);
  db.table("pots");
  rt->data().use(db.homeDir() + "/proglog");
  rt->data().use(db.fipath() + "pots");
  EXPECT_EQ(gaprocs::getOKF(rt.rt(), "GA628"), 6);
  EXPECT_TRUE(rt->data().used("proglog"));
  EXPECT_EQ(rt->data().selected().alias(), "pots");
}

// The log function fills proglog for the case; an empty one leaves the table without a record,
// which reads as version 0.
struct CheckCase {
  const char* name;
  std::function<void(VersionsTest&)> log;
  bool compatible;
  std::vector<const char*> wording;   // parts the warning must hold
};

// The accepted version decides and the installed one only appears in the text: installed 4 with
// accepted 6 passes. Above 6 the program is called out of date, below 6 the database is. A missing
// record counts as 0 and so falls on the lower side.
TEST_F(VersionsTest, StartupCheckWarnsOnceAndMarksTheCaption) {
  const std::vector<CheckCase> cases = {
      {"accepted 6", [](VersionsTest& t) { t.logProgram("GA628", 6, 6); }, true, {}},
      {"installed differs, accepted 6", [](VersionsTest& t) { t.logProgram("GA628", 4, 6); }, true, {}},
      {"accepted 7", [](VersionsTest& t) { t.logProgram("GA628", 7, 7); }, false,
       {"This program is out of date", "make a note of this program name. It is:- GA628",
        "Then download the latest version of this program from our website"}},
      {"accepted 5", [](VersionsTest& t) { t.logProgram("GA628", 4, 5); }, false,
       {"more recent than that installed on your computer",
        "It is Version:- 4\r", "Then upgrade your Zoppa Varno Database Files"}},
      {"no record", [](VersionsTest&) {}, false,
       {"more recent than that installed", "It is Version:- 0\r"}},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Table and index are both removed, so that the record of the previous case cannot be found
    // again. The table is then made afresh and the case adds its own record.
    std::filesystem::remove(db.homeDir() + "/proglog.dbf");
    std::filesystem::remove(db.homeDir() + "/proglog.cdx");
    db.table("proglog");
    c.log(*this);
    // The check changes progname from GA628 to GA628/14 and leaves its warning in the list of
    // shown messages. A new runtime gives each case a clean start for both.
    TestRuntime check;
    check->vars().set("progname", Value("GA628"));
    if (!c.compatible)
      check.messages().expect({"Your Zoppa Varno Database File Version is not compatible", "Warning",
                               runtime::MsgAnswer::Ok});
    const std::string caption = gaprocs::startupVersionCheck(check.rt(), "GA628S01 - Pots");
    EXPECT_EQ(caption, c.compatible ? "GA628S01 - Pots   Prog.Version:-  14"
                                    : "GA628S01 - Pots   Prog.Version:-  14 INCOMPATIBLE");
    EXPECT_EQ(check->vars().str("progname"), "GA628/14");
    ASSERT_EQ(check.messages().shown().size(), c.compatible ? 0u : 1u);
    if (!c.compatible) {
      const runtime::MessageRequest& box = check.messages().shown()[0];
      EXPECT_EQ(box.icon, runtime::MsgIcon::Exclamation);
      EXPECT_EQ(box.buttons, runtime::MsgButtons::Ok);
      for (const char* part : c.wording) EXPECT_NE(box.text.find(part), std::string::npos) << part;
    }
  }
}

// The full text is compared once, for a database that is too new. The program code GA628 to be
// noted comes from the title, the only argument that holds it.
TEST(VersionText, IsBuiltOfItsPiecesInOrder) {
  const std::string cr = "\r";
  EXPECT_EQ(gaprocs::incompatibleVersionText("GA628S01 - Pots", 7, 7, {}),
            "Program:- GA628S01 - Pots" + cr + cr +
                "Your Zoppa Varno Database File Version is not compatible with this Program" + cr +
                "This program is out of date" + cr + cr +
                "The program may crash with a system error if you attempt to run it" + cr + cr +
                "Do NOT attempt to Add, Change or Delete any data as this may cause data corruption" +
                cr + cr + "Solution:-" + cr +
                "First make a note of this program name. It is:- GA628" + cr +
                "Then download the latest version of this program from our website" + cr +
                "To do this, run the program GA151 - Product Support on the Help tab of the Zoppa "
                "Varno Menu");
  // The installed version is written as a whole number.
  const std::string old = gaprocs::incompatibleVersionText("X", 5, 5.0, {});
  // For the older database only the sentences that differ are searched for, as the frame around
  // them is covered above.
  EXPECT_NE(old.find("This program requires an Zoppa Varno Database File Version more recent than "
                     "that installed on your computer" + cr + cr),
            std::string::npos);
  EXPECT_NE(old.find("First make a note of your current Zoppa Varno Database File Version. It is "
                     "Version:- 5" + cr + "Then upgrade"),
            std::string::npos);
}

// A database folder of a chosen layout, for whatVer.
struct Layout {
  const char* name;
  // Each flag says whether that part of the layout exists. The cases fill the fields by position,
  // so a new field or another order would shift the values in every row.
  bool subspecies = true, v3dbfname = true, ugskip = true, stpath = true, sebits = true,
       userfont = true;
  const char* tagname = "6";
  int level;
};

// Each level needs what the ones below it need. A missing column stops the climb at 0, 2 or 3, and
// past those 4 is the least. The tag then decides: "5" gives 5 even without USERFONT, but "6"
// needs that column and otherwise drops to 4, not 5. Blanks before the tag are ignored, and "60"
// is not taken for "6".
TEST_F(VersionsTest, WhatVerClimbsTheLevelsOfTheFolderLayout) {
  const std::vector<Layout> cases = {
      {"no SUBSPECIES", false, true, true, true, true, true, "6", 0},
      {"no V3DBFNAME", true, false, false, true, true, true, "6", 2},
      {"no UGSKIP", true, true, false, true, true, true, "6", 3},
      {"no stpath", true, true, true, false, true, true, "6", 4},
      {"no SEBITS.dbf", true, true, true, true, false, true, "6", 4},
      {"tag 5", true, true, true, true, true, true, "5", 5},
      {"tag 6", true, true, true, true, true, true, "6", 6},
      {"tag 6 padded", true, true, true, true, true, true, "  6", 6},
      {"tag 6 without USERFONT", true, true, true, true, true, false, "6", 4},
      {"tag 60", true, true, true, true, true, true, "60", 4},
      {"tag 5 without USERFONT", true, true, true, true, true, false, "5", 5},
  };
  for (const Layout& c : cases) {
    SCOPED_TRACE(c.name);
    // A builder for each case gives it a database folder of its own, so no table of an earlier
    // layout is left in it.
    DbBuilder b;
    if (c.subspecies) b.table("plants"); else b.tableWithout("plants", {"subspecies"});
    // The lists have names because a conditional expression cannot choose between braced lists.
    // The list for the missing V3DBFNAME leaves out ugskip as well, an older layout having
    // neither.
    std::initializer_list<std::string> noV3 = {"v3dbfname", "ugskip"}, noUg = {"ugskip"}, none = {};
    b.tableWithout("dbflog", !c.v3dbfname ? noV3 : !c.ugskip ? noUg : none);
    b.add("dbflog", {{"dbfname", "PLANTS"}, {"tagname", c.tagname}});
    b.add("dbflog", {{"dbfname", "POTS"}, {"tagname", "5"}});  // only the first record counts
    if (c.userfont) b.tableIn(Folder::Database, "parametr");
    else b.tableWithout("parametr", {"userfont"}, Folder::Database);
    b.addIn(Folder::Database, "parametr", {{"sysissue", "TQ"}});
    if (c.sebits) b.tableIn(Folder::Database, "sebits");
    TestRuntime check;
    // Without this the variable does not exist in the new runtime, which is what holds the "no
    // stpath" case at 4.
    if (c.stpath) check->vars().set("stpath", Value(b.homeDir() + "/"));
    gaprocs::whatVer(check.rt(), b.fipath());
    // The fallback of -1 shows that level 0 was really stored and is not just a missing variable.
    EXPECT_EQ(check->vars().num("dbversion", -1), c.level);
    // Checked at every level, so the issue code must be read from parametr even when the climb
    // stops at 0.
    EXPECT_EQ(check->vars().str("sysissue"), "TQ");
    for (const char* alias : {"pdbflog", "pparametr", "pplants"}) EXPECT_FALSE(check->data().used(alias));
  }
}

// The same table is open under two aliases, and only pplants belongs to whatVer. Its other two
// aliases are not open here, and closing must pass over them without an error.
TEST_F(VersionsTest, WhatVerCloseClosesOnlyWhatIsOpen) {
  db.table("plants").table("dbflog").tableIn(Folder::Database, "parametr");
  rt->data().use(db.fipath() + "plants", "pplants");
  rt->data().use(db.fipath() + "plants", "plants");
  gaprocs::whatVerCLOSE(rt.rt());
  EXPECT_FALSE(rt->data().used("pplants"));
  EXPECT_TRUE(rt->data().used("plants"));
}

}  // namespace
