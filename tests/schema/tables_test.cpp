// The table layouts: every table is created from its layout and reads back
// with the same fields and tags; widths that the screens rely on hold their
// largest values; creating a folder never overwrites a table.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <set>

#include "schema/tables.h"
#include "support/core/db_builder.h"
#include "support/core/strings.h"
#include "support/core/temp_dir.h"
#include "xbase/error.h"
#include "xbase/session.h"

namespace {

using testsupport::DbBuilder;
using testsupport::TempDir;
using testsupport::upper;
using xbase::Value;

TEST(TableLayouts, EveryTableIsCreatedAndReadsBackAsLaidOut) {
  for (schema::Folder folder : {schema::Folder::Database, schema::Folder::Current}) {
    TempDir dir;
    for (const schema::TableDef* def : schema::tablesOf(folder)) {
      SCOPED_TRACE(def->name);
      ASSERT_TRUE(schema::createTable(dir.path(), def->name));
      xbase::Session s;
      xbase::WorkArea& area = s.use(schema::tablePath(dir.path(), def->name));
      const auto& fields = area.fields();
      ASSERT_EQ(fields.size(), def->spec.fields.size());
      for (size_t i = 0; i < fields.size(); ++i) {
        const xbase::FieldSpec& want = def->spec.fields[i];
        EXPECT_EQ(fields[i].name, upper(want.name));
        EXPECT_EQ(fields[i].type, want.type) << want.name;
        EXPECT_EQ(fields[i].width, want.width) << want.name;
        EXPECT_EQ(fields[i].decimals, want.decimals) << want.name;
      }
      const auto tags = area.tags();
      ASSERT_EQ(tags.size(), def->spec.tags.size());
      for (size_t i = 0; i < tags.size(); ++i) {
        EXPECT_EQ(upper(tags[i].name), upper(def->spec.tags[i].name));
        EXPECT_EQ(upper(tags[i].expression), upper(def->spec.tags[i].expression));
        // Every tag can be made the controlling order.
        EXPECT_NO_THROW(area.setOrder(def->spec.tags[i].name));
      }
      EXPECT_EQ(area.reccount(), 0u);
    }
  }
}

TEST(TableLayouts, NamesFitTheFileFormatAndAreUniqueInTheirTable) {
  for (const auto* list : {&schema::databaseTables(), &schema::perComputerTables()}) {
    for (const schema::TableDef* def : *list) {
      SCOPED_TRACE(def->name);
      std::set<std::string> names;
      for (const auto& f : def->spec.fields) {
        EXPECT_LE(f.name.size(), 10u) << f.name;
        EXPECT_TRUE(names.insert(upper(f.name)).second) << "twice: " << f.name;
      }
      std::set<std::string> tags;
      for (const auto& t : def->spec.tags) {
        EXPECT_LE(t.name.size(), 10u) << t.name;
        EXPECT_TRUE(tags.insert(upper(t.name)).second) << "twice: " << t.name;
      }
    }
  }
}

TEST(TableLayouts, TablesAreFoundByNameWithoutRegardToCase) {
  EXPECT_EQ(&schema::tableSpec("POTTYPES"), &schema::tableSpec("potTypes"));
  EXPECT_EQ(schema::findTable("nosuchtable"), nullptr);
  try {
    schema::tableSpec("nosuchtable");
    FAIL() << "an unknown table must be an error";
  } catch (const xbase::Error& e) {
    EXPECT_EQ(e.number(), xbase::kFileNotFound);
    EXPECT_NE(std::string(e.what()).find("nosuchtable"), std::string::npos);
  }
}

TEST(TableLayouts, FoldersHoldTheirOwnTables) {
  auto in = [](const std::vector<const schema::TableDef*>& list, const std::string& name) {
    for (const auto* def : list)
      if (def->name == name) return true;
    return false;
  };
  for (const char* name : {"pots", "potTypes", "material", "potorigs", "spevents", "specimen",
                           "gnareas", "plants", "grconfig", "gendata", "specdata", "genstru",
                           "ssptypes", "paths", "gardener", "dbflog"})
    EXPECT_TRUE(in(schema::databaseTables(), name)) << name;
  for (const char* name : {"parametr", "proglog", "errfile", "captions", "language", "flags",
                           "messages", "formposn", "mycolors", "nodefile", "formlist",
                           "wfformlist", "balloons", "sebits", "surfbord", "tutorial", "mydisks"}) {
    EXPECT_TRUE(in(schema::perComputerTables(), name)) << name;
    EXPECT_FALSE(in(schema::perComputerTables(), "pots"));
  }
  // The version test looks for these two in a database folder as well.
  EXPECT_TRUE(in(schema::databaseTables(), "parametr"));
  EXPECT_TRUE(in(schema::databaseTables(), "sebits"));
}

TEST(TableLayouts, FieldsHoldTheLargestValuesTheEditorsAccept) {
  DbBuilder b;
  const std::string type60(60, 'T');
  const std::string desc50 = std::string("Cobalt glazed pot ") + std::string(31, 'x') + "!";
  ASSERT_EQ(desc50.size(), 50u);
  b.add("potTypes", {{"potTypeNo", 999999}, {"potTypeDe", type60}});
  b.add("pots", {{"potcd", 99999}, {"qty", 9999}, {"cost", 999999.99}, {"potde", desc50}});
  xbase::Session s;
  xbase::WorkArea& types = s.use(b.fipath() + "potTypes");
  types.goTop();
  EXPECT_EQ(types.getString("potTypeDe"), type60);
  xbase::WorkArea& pots = s.use(b.fipath() + "pots");
  pots.goTop();
  EXPECT_EQ(pots.getNumber("potcd"), 99999);
  EXPECT_EQ(pots.getNumber("qty"), 9999);
  EXPECT_DOUBLE_EQ(pots.getNumber("cost"), 999999.99);
  EXPECT_EQ(pots.getString("potde"), desc50);
}

TEST(TableLayouts, PlantIndexNameColumnsFitThePickingListsKey) {
  // genus + species + sub-specific name at full width, then the cultivar, must fit 120.
  int width = 0;
  for (const auto& f : schema::tableSpec("plants").fields)
    if (upper(f.name) == "GENUS" || upper(f.name) == "SPECIES" || upper(f.name) == "SUBSPECIES" ||
        upper(f.name) == "CULTIVAR")
      width += f.width;
  EXPECT_LE(width, 120);
}

TEST(TableLayouts, CompoundKeysSeekByNumbersAsTenCharacterNumerals) {
  DbBuilder b;
  b.add("pots", {{"potcd", 12}, {"potTypeNo", 2}, {"potde", "B"}});
  b.add("pots", {{"potcd", 3}, {"potTypeNo", 10}, {"potde", "A"}});
  b.add("potTypes", {{"potTypeNo", 1}, {"potTypeDe", "Window box"}});
  xbase::Session s;
  xbase::WorkArea& pots = s.use(b.fipath() + "pots");
  pots.setOrder("PTYPXPCD");
  pots.goTop();
  EXPECT_EQ(pots.getNumber("potcd"), 12);  // type 2 sorts before type 10
  EXPECT_TRUE(pots.seek(Value("        10         3")));
  EXPECT_EQ(pots.getString("potde").substr(0, 2), "A ");
  xbase::WorkArea& types = s.use(b.fipath() + "potTypes");
  types.setOrder("potTypeDe");
  EXPECT_TRUE(types.seek(Value("WINDOW BOX")));  // the order is on the upper-cased description
}

TEST(TableLayouts, CreatingAFolderNeverOverwritesATable) {
  DbBuilder b;
  b.add("pots", {{"potcd", 7}, {"potde", "Kept"}});
  const auto made = schema::createMissingTables(b.dbDir(), schema::Folder::Database);
  EXPECT_EQ(std::count(made.begin(), made.end(), std::string("pots")), 0);
  EXPECT_NE(std::count(made.begin(), made.end(), std::string("potTypes")), 0);
  EXPECT_FALSE(schema::createTable(b.dbDir(), "pots"));
  xbase::Session s;
  xbase::WorkArea& pots = s.use(b.fipath() + "pots");
  ASSERT_EQ(pots.reccount(), 1u);
  pots.goTop();
  EXPECT_EQ(pots.getString("potde").substr(0, 4), "Kept");
  // A second run makes nothing.
  EXPECT_TRUE(schema::createMissingTables(b.dbDir(), schema::Folder::Database).empty());
}

TEST(TableLayouts, TablesMadeOnUseAndOptionalOnesAreLeftOutOfANewFolder) {
  TempDir dir;
  schema::createMissingTables(dir.file("home"), schema::Folder::Current);
  EXPECT_TRUE(schema::tableExists(dir.file("home"), "proglog"));
  for (const char* name : {"nodefile", "formlist", "clipbord", "wsGApics", "wsurls"})
    EXPECT_FALSE(schema::tableExists(dir.file("home"), name)) << name;
}

TEST(TableLayouts, ExistingFilesAreFoundWhateverTheirLetterCase) {
  TempDir dir;
  {
    xbase::Session s;
    s.create(dir.file("PotTypes.DBF"), schema::tableSpec("potTypes"));
  }
  EXPECT_TRUE(schema::tableExists(dir.path(), "pottypes"));
  EXPECT_EQ(schema::tablePath(dir.path(), "potTypes"), dir.path() + "/PotTypes.DBF");
  EXPECT_FALSE(schema::createTable(dir.path(), "potTypes"));
  const auto made = schema::createMissingTables(dir.path(), schema::Folder::Database);
  EXPECT_EQ(std::count(made.begin(), made.end(), std::string("potTypes")), 0);
  EXPECT_NE(std::count(made.begin(), made.end(), std::string("pots")), 0);
  EXPECT_EQ(schema::tablePath(dir.path() + "/", "pots"), dir.path() + "/pots.dbf");
}

TEST(TableLayouts, ATableTheSuiteSpellsInMixedCaseIsWrittenUnderThatName) {
  TempDir dir;
  EXPECT_EQ(schema::fileName("PREDICTS"), "Predicts.dbf");
  ASSERT_TRUE(schema::createTable(dir.path(), "predicts"));
  EXPECT_TRUE(std::filesystem::exists(dir.file("Predicts.dbf")));
  EXPECT_TRUE(std::filesystem::exists(dir.file("Predicts.fpt")));
  EXPECT_EQ(schema::tablePath(dir.path(), "predicts"), dir.path() + "/Predicts.dbf");
  EXPECT_FALSE(schema::createTable(dir.path(), "predicts"));
}

}  // namespace
