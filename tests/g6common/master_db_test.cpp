// The master database: opening through DBlist, the drive table and the drive
// map, every reason for not opening, the choice list and its display on a form.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QWidget>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "g6common/photo_folders.h"
#include "master_fixture.h"

namespace {

namespace fs = std::filesystem;
using xbase::Value;

// Maps each file name to its full contents, so comparing two results shows any file added, removed
// or changed. Reading in binary keeps the bytes as they are, and the map makes the order of the
// directory listing irrelevant.
std::map<std::string, std::string> folderBytes(const std::string& dir) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) {
    std::ifstream in(e.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    out[e.path().filename().string()] = bytes.str();
  }
  return out;
}

class Master : public mastertest::MasterFixture {
 protected:
  xbase::WorkArea& wfMASTER() { return rt->data().area("wfMASTER"); }
  // The state after a failed opening has three parts that must agree: no master table open,
  // pumasteropen off, and usemy on, so that the user's own database is in use.
  void expectNoMasterOpen() {
    EXPECT_TRUE(masterTablesClosed());
    EXPECT_FALSE(rt->vars().flag("pumasteropen"));
    EXPECT_TRUE(wfMASTER().get("usemy").asLogical());
  }
};

TEST_F(Master, TheMainMasterOpensReadOnlyUnderItsAliases) {
  master.add("plants", {{"plantno", 1}, {"genus", "Rosa"}});
  addMaster("Other", false);
  addMaster("Reference library", true);
  // An empty serial and name ask for the main master. It is the second record here, so the mark
  // decides and not the order in the table.
  g6common::openMaster(rt.rt(), "", "", true);
  ASSERT_TRUE(rt->vars().flag("pumasteropen"));
  for (const g6common::MasterTable& t : g6common::kMasterTables) {
    ASSERT_TRUE(rt->data().used(t.alias)) << t.alias;
    EXPECT_TRUE(rt->data().area(t.alias).readOnly()) << t.alias;
  }
  // Character fields come back padded to their width, so only the first four letters are compared.
  EXPECT_EQ(rt->data().area("mplants").getString("genus").substr(0, 4), "Rosa");
  EXPECT_FALSE(wfMASTER().get("usemy").asLogical());
  EXPECT_EQ(g6common::alltrim(wfMASTER().getString("shortname")), "Reference library");
  EXPECT_EQ(wfMASTER().getString("vserialno"), serialC());
  // The opening uses several work areas on its way; callers find wfMASTER selected when it ends.
  EXPECT_EQ(rt->data().selected().alias(), "wfMASTER");
  EXPECT_FALSE(rt->data().used("wfDRVS"));
  EXPECT_FALSE(rt->data().used("DBlist")) << "opened for the search and closed again";
  EXPECT_THROW(rt->data().area("mplants").appendBlank(), xbase::Error) << "nothing is written to a master";

  g6common::closeMaster(rt.rt());
  EXPECT_TRUE(masterTablesClosed());
  EXPECT_FALSE(rt->vars().flag("pumasteropen"));
}

TEST_F(Master, AMasterOnDriveCFollowsANewSystemDisk) {
  // The stored serial is not that of drive C, as after a change of disk. The master must still
  // open, and the record must then hold the present serial. The small letter c shows that case
  // does not matter.
  const uint32_t rec = addMaster("Reference", true, "\\db\\", "c", "0BADF00D");
  g6common::openMaster(rt.rt(), "", "", true);
  EXPECT_TRUE(rt->vars().flag("pumasteropen"));
  xbase::Session s;
  xbase::WorkArea& dblist = s.use(schema::tablePath(db.homeDir(), "DBlist"));
  dblist.go(rec);
  EXPECT_EQ(dblist.getString("vserialno"), serialC());
}

TEST_F(Master, AGivenSerialAndNameChooseTheMasterAndOnlyThatOneIsTried) {
  addMaster("Main", true, "\\nowhere\\");
  addMaster("Reference library", false);
  // The name is compared without its outer blanks and without regard to case, and its beginning is
  // enough: "  reference " finds "Reference library".
  g6common::openMaster(rt.rt(), serialC(), "  reference ", false);
  EXPECT_TRUE(rt->vars().flag("pumasteropen"));
  EXPECT_EQ(g6common::alltrim(wfMASTER().getString("shortname")), "Reference library");

  rt.messages().expect({"Required Master Database files could not be found", std::string("Warning")});
  g6common::openMaster(rt.rt(), "", "", true);
  expectNoMasterOpen();  // the open master was closed first; the main one fails, the other is not tried
  EXPECT_NE(rt.messages().texts().back().find("c:\\nowhere\\"), std::string::npos);
}

// One way for a master to be unusable: what its DBlist record says and, where damage is not null,
// what is done to its tables before the opening.
struct BadMaster {
  const char* name;
  const char* letter;
  const char* folder;
  const char* serial;  // empty: drive C's
  const char* reason;  // a part of the message
  void (*damage)(const std::string& masterDir);
};

TEST_F(Master, AMasterThatCannotBeUsedIsNotOpenedAndTheReasonIsShown) {
  const auto removePlantgrp = [](const std::string& dir) { fs::remove(schema::tablePath(dir, "plantgrp")); };
  // Truncating keeps the file present but leaves text in place of a table, so this case gets past
  // a mere check that the file exists.
  const auto spoilGendata = [](const std::string& dir) {
    std::ofstream(schema::tablePath(dir, "gendata"), std::ios::binary | std::ios::trunc) << "not a table at all";
  };
  const BadMaster cases[] = {
      {"the user's own database", "\\", "\\\\nas\\zv\\db\\", "", "This is also your current setting for MAIN Master", nullptr},
      {"a disk that is not mounted", "E", "\\zv\\", "1234ABCD", "Possible reason:\rE: Drive is not ready", nullptr},
      {"a server that is not there", "\\", "\\\\srv\\zv\\", "1234ABCD", "Network server is not available", nullptr},
      {"a missing table", "C", "\\db\\", "", "Required Master Database files could not be found\r\rMaster Database details: \rc:\\db\\", removePlantgrp},
      {"a damaged table", "C", "\\db\\", "", "Master Database details: \rc:\\db\\", spoilGendata},
      {"a folder text with ..", "C", "\\db\\..\\..\\", "", "Required Master Database files could not be found", nullptr},
      {"an unmapped network root", "\\", "\\\\other\\share\\", "", "Required Master Database files could not be found", nullptr},
  };
  for (const BadMaster& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has its own master folder, so damage done for one cannot carry over into the next.
    testsupport::DbBuilder spoilt;
    for (const g6common::MasterTable& t : g6common::kMasterTables) spoilt.table(t.table);
    if (c.damage) c.damage(spoilt.dbDir());
    // Drive C leads to the master tables made for this case, while \\nas\zv leads to the folder of
    // the user's own database. That is how the first case, \\nas\zv\db\, comes to name that
    // database.
    platform::storeDriveMap(rt->vars(), platform::parseDriveMap({"C: = " + spoilt.temp().path(),
                                                                 "\\\\nas\\zv = " + db.temp().path()}));
    // Filled again after the map changes, so the drive table matches the folders of this case.
    g6common::fillDRVS(rt.rt());
    testsupport::DbBuilder home;
    // DBlist is looked for in the current folder, so each case works with a list holding just its
    // one record.
    testsupport::CurrentFolder inHome(home.homeDir());
    home.table("mydisks");
    home.add("DBlist", {{"vserialno", *c.serial ? std::string(c.serial) : serialC()},
                        {"odrvletter", c.letter},
                        {"shortname", "Main"},
                        {"folderpath", c.folder},
                        {"masterdb", true},
                        {"mainmaster", true}});
    // Puts a table into the user's database so that the comparison of its files has something to
    // compare.
    db.table("plants");
    const auto before = folderBytes(db.dbDir());

    g6common::openMaster(rt.rt(), "", "", false);  // no message when not asked for
    expectNoMasterOpen();
    rt.messages().expect({c.reason, std::string("Warning")});
    g6common::openMaster(rt.rt(), "", "", true);
    expectNoMasterOpen();
    EXPECT_EQ(rt.messages().shown().back().icon, runtime::MsgIcon::Information);
    EXPECT_EQ(folderBytes(db.dbDir()), before) << "the user's database is untouched";
  }
}

TEST_F(Master, NoMasterRecordLeavesTheFirstReason) {
  // The record is marked as the main master but not as a master at all, so it must be passed over.
  // No candidate is then tried, and the message keeps the reason set at the start.
  db.add("DBlist", {{"vserialno", serialC()}, {"odrvletter", "C"}, {"folderpath", "\\db\\"}, {"masterdb", false},
                    {"mainmaster", true}});
  rt.messages().expect({"Your preferred Master Database has not been opened\r\rPossible reason:\rSelect another database",
                        std::string("Warning")});
  g6common::openMaster(rt.rt(), "", "", true);
  expectNoMasterOpen();
}

TEST_F(Master, TheChoiceListHoldsTheMastersInRecordOrder) {
  db.table("DBlist");
  g6common::fillMDBS(rt.rt());
  const runtime::Array& none = rt->vars().array("mdbs");
  ASSERT_EQ(none.rows(), 1);
  EXPECT_EQ(none.at(1, 1).asString(), "No Master databases defined on this computer");
  EXPECT_EQ(none.at(1, 2).asString(), "");

  // The list is expected to hold the trimmed name, the serial and the main mark. "Own" is not a
  // master and is skipped, so Main is row 2 although it is the third record.
  addMaster("  Second ", false, "\\x\\", "C", "0000AAAA");
  db.add("DBlist", {{"shortname", "Own"}, {"masterdb", false}});
  addMaster("Main", true, "\\db\\", "C", "0000BBBB");
  g6common::fillMDBS(rt.rt());
  const runtime::Array& mdbs = rt->vars().array("mdbs");
  ASSERT_EQ(mdbs.rows(), 2);
  EXPECT_EQ(mdbs.at(1, 1).asString(), "Second");
  EXPECT_EQ(mdbs.at(1, 2).asString(), "0000AAAA");
  EXPECT_FALSE(mdbs.at(1, 3).asLogical());
  EXPECT_EQ(mdbs.at(2, 1).asString(), "Main");
  EXPECT_TRUE(mdbs.at(2, 3).asLogical());
}

TEST_F(Master, TheFormShowsTheOpenMasterOrMyDatabase) {
  addMaster("Other", false, "\\x\\");
  addMaster("Reference", true);
  QWidget form;
  auto* group = new QGroupBox(&form);
  // The object names are what connect the group, list and label to setmaster, so they must match
  // exactly. The first button of the group stands for the user's own database and the second for
  // the master.
  group->setObjectName("ogmaster");
  auto* mine = new QRadioButton("My database", group);
  auto* theMaster = new QRadioButton("Master", group);
  auto* list = new QComboBox(&form);
  list->setObjectName("mdbsx");
  auto* label = new QLabel("Master", &form);
  label->setObjectName("lblmdbsx");

  g6common::openMaster(rt.rt(), "", "", false);
  g6common::fillMDBS(rt.rt());
  g6common::setmaster(rt.rt(), form);
  EXPECT_TRUE(theMaster->isChecked());
  EXPECT_EQ(list->count(), 2);
  // Reference is the second record, so the list must follow the open master and not simply stay on
  // its first row.
  EXPECT_EQ(list->currentText(), "Reference");
  // isHidden is used because the form is never shown: isVisible would be false for every control
  // on it, whatever setmaster did.
  EXPECT_FALSE(list->isHidden());
  EXPECT_FALSE(label->isHidden());

  // The first round leaves the master open and only sets usemy; the second closes it. Either
  // condition alone must bring the form back to the user's database.
  for (const bool useMine : {true, false}) {
    SCOPED_TRACE(useMine ? "the user chose their own database" : "no master is open");
    if (useMine) rt->data().area("wfMASTER").replace("usemy", Value(true));
    else g6common::closeMaster(rt.rt());
    // The button and the list are put into the wrong state first, so the checks pass only if
    // setmaster changes them back.
    theMaster->setChecked(true);
    list->show();
    g6common::setmaster(rt.rt(), form);
    EXPECT_TRUE(mine->isChecked());
    EXPECT_TRUE(list->isHidden());
    EXPECT_TRUE(label->isHidden());
  }
}

}  // namespace
