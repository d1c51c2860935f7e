// The demo database: every table the browser opens is there and opens, the
// rows link up (every reference names a record), and there is enough of each
// kind for every screen to show something.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>

#include "ga004p01/pubvars.h"
#include "gaprocs/versions.h"
#include "host/demo_database.h"
#include "platform/drive_map.h"
#include "schema/tables.h"
#include "support/core/temp_dir.h"
#include "support/qt/qt_helpers.h"

namespace {

using testsupport::TempDir;
using testsupport::TestRuntime;
using xbase::Value;

// The database is built once for the whole suite and shared by its tests through a static pointer,
// while each test gets its own run-time and so its own open tables. Tests should only read the
// demo tables, or later ones would see the changes.
class DemoDatabase : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir = new TempDir;
    ASSERT_TRUE(host::createDemoDatabase(dir->file("demo")));
  }
  static void TearDownTestSuite() { delete dir; }
  // Opens a table under its own name, or returns the work area already open under it. Within one
  // test all callers therefore share one record position and one order: a scan through numbers()
  // leaves that table at its end.
  xbase::WorkArea& open(const char* table) {
    if (rt->data().used(table)) return rt->data().area(table);
    return rt->data().use(schema::tablePath(dir->file("demo"), table), table);
  }
  // Every record (not deleted), as a list of the named field's values.
  std::vector<double> numbers(const char* table, const char* field) {
    std::vector<double> out;
    xbase::WorkArea& a = open(table);
    for (a.goTop(); !a.eof(); a.skip()) out.push_back(a.getNumber(field));
    return out;
  }

  static TempDir* dir;
  TestRuntime rt;
};
TempDir* DemoDatabase::dir = nullptr;

TEST_F(DemoDatabase, EveryTableTheBrowserOpensIsThere) {
  for (const char* table : {"plants", "grconfig", "specimen", "gendata", "specdata", "genstru",
                            "ssptypes", "spevents", "pots", "potTypes", "potorigs", "material",
                            "paths", "gardener", "gnareas", "parametr"}) {
    SCOPED_TRACE(table);
    EXPECT_NO_THROW(open(table));
  }
  // Checks both directions: a table must be present when it is neither made on use nor optional,
  // and must be absent otherwise.
  for (const schema::TableDef* def : schema::databaseTables())
    EXPECT_EQ(schema::tableExists(dir->file("demo"), def->name), !def->madeOnUse && !def->optional) << def->name;
}

TEST_F(DemoDatabase, HoldsEnoughOfEachKindForEveryScreen) {
  const std::vector<std::pair<const char*, uint32_t>> least = {
      {"pots", 24}, {"potTypes", 5}, {"material", 4}, {"potorigs", 3}, {"gardener", 4},
      {"plants", 12}, {"specimen", 12}, {"gnareas", 3}, {"spevents", 20}, {"grconfig", 1}};
  for (const auto& [table, n] : least) EXPECT_GE(open(table).reccount(), n) << table;
  // Events both open (still in the container) and closed.
  xbase::WorkArea& ev = open("spevents");
  int still = 0, out = 0;
  // An empty outdate marks an event that is still open; each record raises exactly one of the two
  // counters.
  for (ev.goTop(); !ev.eof(); ev.skip()) (ev.get("outdate").date().empty() ? still : out)++;
  EXPECT_GT(still, 0);
  EXPECT_GT(out, 0);
  // Suppliers and gardeners both.
  xbase::WorkArea& gr = open("gardener");
  std::set<std::string> codes;
  for (gr.goTop(); !gr.eof(); gr.skip()) codes.insert(gr.getString("profilecd"));
  EXPECT_TRUE(codes.count("G") && codes.count("P"));
}

// Collects the keys of the referenced tables into sets first, then walks the containers, the
// events and the specimens and looks up each reference. Sets serve for single keys; index seeks
// serve where the key is made of two numbers.
TEST_F(DemoDatabase, EveryReferenceNamesARecord) {
  auto keys = [&](const char* table, const char* field) {
    auto v = numbers(table, field);
    return std::set<double>(v.begin(), v.end());
  };
  const std::set<double> types = keys("potTypes", "potTypeNo"), matls = keys("material", "matlcd"),
                         origins = keys("potorigs", "origincd"), people = keys("gardener", "grno"),
                         pots = keys("pots", "potcd");
  // The set drops duplicates and the list keeps them, so equal sizes mean that no code occurs
  // twice.
  EXPECT_EQ(pots.size(), numbers("pots", "potcd").size()) << "container codes are unique";
  xbase::WorkArea& p = open("pots");
  std::set<std::string> descriptions;
  for (p.goTop(); !p.eof(); p.skip()) {
    SCOPED_TRACE(p.getNumber("potcd"));
    EXPECT_TRUE(types.count(p.getNumber("potTypeNo")));
    // Material, origin and supplier may be left out, with 0 standing for none. The container type
    // above has no such exception and must always be found.
    const double m = p.getNumber("matlcd"), o = p.getNumber("origincd"), s = p.getNumber("suppliercd");
    EXPECT_TRUE(m == 0 || matls.count(m));
    EXPECT_TRUE(o == 0 || origins.count(o));
    EXPECT_TRUE(s == 0 || people.count(s));
    // insert() reports false in its second member when the text is already in the set, which
    // exposes a repeated description.
    EXPECT_TRUE(descriptions.insert(p.getString("potde")).second) << "descriptions are unique";
    EXPECT_GE(p.getNumber("qty"), 1);
    EXPECT_LE(p.getNumber("qty"), 9999);
  }
  xbase::WorkArea& spec = open("specimen");
  // seek() searches the current order, so each order is set before the loops that rely on it.
  spec.setOrder("PNOxSNO");
  xbase::WorkArea& plants = open("plants");
  plants.setOrder("plantno");
  xbase::WorkArea& areas = open("gnareas");
  areas.setOrder("grxacd");
  // Builds the text key of a two-number index: both numbers right-aligned in 10 columns, 20
  // characters together. Plant 12 with specimen 3 gives eight spaces, "12", nine spaces, "3".
  // Another width would make every seek miss.
  auto key2 = [](double a, double b) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%10.0f%10.0f", a, b);
    return std::string(buf);
  };
  xbase::WorkArea& ev = open("spevents");
  for (ev.goTop(); !ev.eof(); ev.skip()) {
    SCOPED_TRACE(ev.recno());
    EXPECT_TRUE(pots.count(ev.getNumber("potcd")));
    EXPECT_TRUE(spec.seek(Value(key2(ev.getNumber("plantno"), ev.getNumber("specimenno")))));
    const auto in = ev.get("eventdt").date(), out = ev.get("outdate").date();
    EXPECT_FALSE(in.empty());
    // Leaving on the day of arrival is allowed, and an event still open has no end date to
    // compare.
    EXPECT_TRUE(out.empty() || in <= out);
  }
  // The seeks above moved this table's record pointer, so the scan starts again from the top. The
  // seeks below move only plants and areas and do not disturb it.
  for (spec.goTop(); !spec.eof(); spec.skip()) {
    SCOPED_TRACE(spec.getString("specimende"));
    EXPECT_TRUE(plants.seek(Value(spec.getNumber("plantno"))));
    EXPECT_TRUE(areas.seek(Value(key2(spec.getNumber("grno"), spec.getNumber("gnareacd")))));
  }
}

TEST_F(DemoDatabase, PlantsCarryBotanicalNamesWithHybridMarkers) {
  xbase::WorkArea& g = open("gendata");
  xbase::WorkArea& s = open("specdata");
  bool hybridGenus = false, hybridSpecies = false;
  // The marker is the multiplication sign as the single byte D7 of the Windows code page, not its
  // two-byte UTF-8 form. One marked row is enough, as the flag keeps a true once found.
  for (g.goTop(); !g.eof(); g.skip()) hybridGenus |= g.getString("hybridg").substr(0, 1) == "\xD7";
  for (s.goTop(); !s.eof(); s.skip()) hybridSpecies |= s.getString("hybridsp").substr(0, 1) == "\xD7";
  EXPECT_TRUE(hybridGenus);
  EXPECT_TRUE(hybridSpecies);
  xbase::WorkArea& p = open("plants");
  int cultivars = 0, commonOnly = 0;
  for (p.goTop(); !p.eof(); p.skip()) {
    // A comparison counts as 1 or 0, so these sums count the plants with a cultivar and those
    // without a genus.
    cultivars += !p.get("cultivar").isEmptyValue();
    commonOnly += p.get("genus").isEmptyValue();
  }
  EXPECT_GT(cultivars, 5);
  EXPECT_GE(commonOnly, 1);
}

TEST_F(DemoDatabase, IsAVersionSixDatabaseAndLoadsTheSessionVariables) {
  rt->vars().set("stpath", Value(dir->path() + "/"));
  gaprocs::whatVer(rt.rt(), dir->file("demo") + "/");
  EXPECT_EQ(rt->vars().num("dbversion"), 6);
  // Both tables are open and on their first record before the session variables are loaded.
  open("plants").goTop();
  open("grconfig").goTop();
  ga004p01::setpubvars(rt.rt());
  EXPECT_EQ(rt->vars().get("main"), Value(true));
  EXPECT_EQ(rt->vars().get("logpots"), Value(true));
}

}  // namespace

namespace {

// An independent reader (python3-dbfread) sees the same rows, names and hybrid
// marker as the engine: the demo files are ordinary tables of the suite's format.
TEST_F(DemoDatabase, AnIndependentReaderSeesTheSameRows) {
  // A missing interpreter fails the test with a hint on what to install; it does not skip it.
  ASSERT_TRUE(std::filesystem::exists("/usr/bin/python3"))
      << "python3 is not installed (apt-get install python3 python3-dbfread)";
  const std::string script =
      "import sys, dbfread\n"
      "d = sys.argv[1]\n"
      "pots = list(dbfread.DBF(d + '/pots.dbf', encoding='cp1252'))\n"
      "print(len(pots), pots[0]['POTDE'], pots[0]['POTCD'], pots[0]['COST'])\n"
      "g = [r['HYBRIDG'] for r in dbfread.DBF(d + '/gendata.dbf', encoding='cp1252') if r['HYBRIDG']]\n"
      "print(g[0] == '\\u00d7')\n";
  const std::string py = dir->write("read.py", script);
  // Error output is joined to the normal output, so a Python traceback ends up in the text
  // examined below.
  const std::string cmd = "/usr/bin/python3 " + py + " " + dir->file("demo") + " 2>&1";
  FILE* pipe = popen(cmd.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buf[256];
  while (fgets(buf, sizeof buf, pipe)) output += buf;
  const int rc = pclose(pipe);
  // Comes before the exit code check: a missing module also gives a non-zero code, and this
  // message names the remedy.
  ASSERT_EQ(output.find("No module named"), std::string::npos)
      << "python3-dbfread is not installed (apt-get install python3-dbfread): " << output;
  ASSERT_EQ(rc, 0) << output;
  xbase::WorkArea& pots = open("pots");
  pots.goTop();
  char expected[160];
  std::string desc = pots.getString("potde");
  // Cuts the padding of the fixed-width field. For a field of blanks only, the search gives npos,
  // npos + 1 wraps to 0, and the whole string is erased.
  desc.erase(desc.find_last_not_of(' ') + 1);
  // Both lines of the script's output are compared as one text: the row count with the first
  // container's values, then "True" for the hybrid marker.
  std::snprintf(expected, sizeof expected, "%u %s %d %.2f\nTrue\n", pots.reccount(), desc.c_str(),
                static_cast<int>(pots.getNumber("potcd")), pots.getNumber("cost"));
  EXPECT_EQ(output, expected);
}

}  // namespace

namespace {

// A container's photo is the folder of its paths record, the file name in
// upper case, a dot and the file type: every demo photo is there.
TEST_F(DemoDatabase, EveryPhotoReferenceNamesAFileThatExists) {
  xbase::WorkArea& paths = open("paths");
  paths.setOrder("pathcd");
  xbase::WorkArea& pots = open("pots");
  int photos = 0;
  for (pots.goTop(); !pots.eof(); pots.skip()) {
    const double folder = pots.getNumber("picpathcd");
    // A folder code of 0 means the container has no photo.
    if (folder == 0) continue;
    ++photos;
    SCOPED_TRACE(pots.getNumber("potcd"));
    // Stops the test when the record is not found, because the lines below read the folder from
    // the record this seek lands on.
    ASSERT_TRUE(paths.seek(Value(folder)));
    EXPECT_TRUE(paths.get("pathP").logical());
    auto trim = [](std::string s) { return s.erase(s.find_last_not_of(' ') + 1); };
    std::string name = trim(pots.getString("picfname"));
    // The Linux file system tells upper from lower case, so the name must be converted before the
    // file is looked for. The cast keeps letters above 127 from reaching toupper as negative
    // values.
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The folder is stored in the Windows shape, found through the drive map.
    const std::string stored = trim(paths.getString("picpath")) + name + "." + trim(pots.getString("picftype"));
    const platform::LinuxPath file = platform::toLinux(platform::defaultDriveMap(), stored);
    ASSERT_TRUE(file.ok()) << stored << ": " << file.reason;
    EXPECT_TRUE(std::filesystem::is_regular_file(file.path)) << file.path;
  }
  // Without this count, a database with no photos at all would pass, since the loop would skip
  // each record.
  EXPECT_GT(photos, 3);
}

}  // namespace
