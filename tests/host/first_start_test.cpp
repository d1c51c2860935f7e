// First start: the per-computer tables appear with their starting rows, the
// demo database appears where no database folder exists, and nothing that
// exists is ever overwritten.
#include <gtest/gtest.h>

#include <filesystem>

#include "gaprocs/versions.h"
#include "host/demo_database.h"
#include "host/first_start.h"
#include "schema/tables.h"
#include "support/core/db_builder.h"
#include "support/core/temp_dir.h"
#include "support/qt/qt_helpers.h"

namespace {

using testsupport::DbBuilder;
using testsupport::TempDir;
using testsupport::TestRuntime;
using xbase::Value;

TEST(FirstStart, AnEmptyHomeGetsEveryPerComputerTableAndTheProgramLogRow) {
  TempDir dir;
  const std::string home = dir.file("home");
  const auto made = host::preparePerComputerTables(home);
  for (const schema::TableDef* def : schema::perComputerTables()) {
    EXPECT_EQ(schema::tableExists(home, def->name), !def->madeOnUse && !def->optional) << def->name;
    EXPECT_EQ(std::count(made.begin(), made.end(), def->name), def->madeOnUse || def->optional ? 0 : 1) << def->name;
  }
  testsupport::CurrentFolder in(home);
  TestRuntime rt;
  EXPECT_EQ(gaprocs::getOKF(rt.rt(), "GA628"), 6);
  EXPECT_EQ(gaprocs::getFMT(rt.rt(), "GA628"), 6);
  // The program's start-up check passes on a fresh home folder.
  rt->vars().set("progname", Value("GA628"));
  EXPECT_EQ(gaprocs::startupVersionCheck(rt.rt(), "GA628S01 - Pots"), "GA628S01 - Pots   Prog.Version:-  14");
  xbase::WorkArea& parametr = rt->data().use(home + "/parametr");
  EXPECT_EQ(parametr.reccount(), 1u);
  xbase::WorkArea& colours = rt->data().use(home + "/mycolors");
  colours.setOrder("schemeno");
  EXPECT_TRUE(colours.seek(Value(1)));
}

TEST(FirstStart, ExistingPerComputerTablesAreLeftAsTheyAre) {
  DbBuilder b;
  b.add("proglog", {{"progname", "GA628"}, {"fversion", 5}, {"okversion", 5}});
  b.add("proglog", {{"progname", "GA100"}, {"fversion", 6}, {"okversion", 6}});
  const auto made = host::preparePerComputerTables(b.homeDir());
  EXPECT_EQ(std::count(made.begin(), made.end(), std::string("proglog")), 0);
  EXPECT_NE(std::count(made.begin(), made.end(), std::string("parametr")), 0);
  testsupport::CurrentFolder in(b.homeDir());
  TestRuntime rt;
  EXPECT_EQ(gaprocs::getOKF(rt.rt(), "GA628"), 5);  // no second GA628 row, no change
  xbase::WorkArea& log = rt->data().use(b.homeDir() + "/proglog");
  EXPECT_EQ(log.reccount(), 2u);
  // A second start makes nothing.
  EXPECT_TRUE(host::preparePerComputerTables(b.homeDir()).empty());
}

TEST(FirstStart, TheDemoDatabaseIsMadeOnlyWhereNoFolderExists) {
  TempDir dir;
  EXPECT_TRUE(host::createDemoDatabase(dir.file("garden")));
  EXPECT_TRUE(schema::tableExists(dir.file("garden"), "pots"));
  EXPECT_FALSE(host::createDemoDatabase(dir.file("garden")));

  // An existing folder, even an empty one, is the user's: nothing is put in it.
  std::filesystem::create_directories(dir.file("empty"));
  EXPECT_FALSE(host::createDemoDatabase(dir.file("empty")));
  EXPECT_TRUE(std::filesystem::is_empty(dir.file("empty")));
}

}  // namespace
