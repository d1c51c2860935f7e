// DbBuilder: fixture databases made through the layouts and the engine.
#include "support/core/db_builder.h"

#include <filesystem>

#include "support/core/strings.h"
#include "xbase/error.h"
#include "xbase/session.h"

namespace testsupport {

// Turns table names and rows into files on disk: a name is looked up in the schema for its folder,
// the table is made there from its layout, and rows go in through the engine. Methods that write
// open a session of their own that ends on return, so the builder holds no table open between
// calls. Those returning the builder can be chained.
xbase::TableSpec layoutWithout(const xbase::TableSpec& spec, std::initializer_list<std::string> fields) {
  xbase::TableSpec out;
  out.codePageMark = spec.codePageMark;
  auto dropped = [&](const std::string& name) {
    for (const std::string& f : fields)
      if (upper(f) == upper(name)) return true;
    return false;
  };
  for (const xbase::FieldSpec& f : spec.fields)
    if (!dropped(f.name)) out.fields.push_back(f);
  for (const xbase::TagSpec& t : spec.tags) {
    bool usesDropped = false;
    // A plain substring test on upper-cased text, so dropping "name" also drops a tag on
    // "surname".
    for (const std::string& f : fields)
      if (upper(t.expression).find(upper(f)) != std::string::npos) usesDropped = true;
    if (!usesDropped) out.tags.push_back(t);
  }
  return out;
}

// The old folder is saved before the change. If `dir` cannot be entered this throws with the
// current folder unchanged. The setting belongs to the whole process, so nested objects must end
// in reverse order.
CurrentFolder::CurrentFolder(const std::string& dir) : saved_(std::filesystem::current_path().string()) {
  std::filesystem::current_path(dir);
}

CurrentFolder::~CurrentFolder() {
  std::error_code ec;
  // The error_code form keeps the destructor from throwing when the saved folder no longer exists.
  std::filesystem::current_path(saved_, ec);
}

// temp_ is declared before both paths, so its folder exists when they are built from it.
DbBuilder::DbBuilder() : dbDir_(temp_.file("db")), homeDir_(temp_.file("home")) {
  std::filesystem::create_directories(dbDir_);
  std::filesystem::create_directories(homeDir_);
}

schema::Folder DbBuilder::folderOf(const std::string& table) const {
  const schema::TableDef* def = schema::findTable(table);
  if (!def) throw xbase::Error(xbase::kFileNotFound, "DbBuilder: no layout for " + table);
  return def->folder;
}

DbBuilder& DbBuilder::tableIn(schema::Folder folder, const std::string& table) {
  schema::createTable(dirOf(folder), table);
  return *this;
}

DbBuilder& DbBuilder::table(const std::string& table) { return tableIn(folderOf(table), table); }

DbBuilder& DbBuilder::tableWithout(const std::string& table, std::initializer_list<std::string> fields,
                                   schema::Folder folder) {
  const std::string dir = dirOf(folder);
  // The first layout wins: after table("plants") or add("plants", ...) this changes nothing, so
  // ask for the reduced layout first.
  if (schema::tableExists(dir, table)) return *this;
  xbase::Session s;
  s.create(dir + "/" + schema::fileName(table), layoutWithout(schema::tableSpec(table), fields));
  return *this;
}

DbBuilder& DbBuilder::tableWithout(const std::string& table, std::initializer_list<std::string> fields) {
  return tableWithout(table, fields, folderOf(table));
}

uint32_t DbBuilder::addIn(schema::Folder folder, const std::string& table, const Row& row) {
  // Runs before every append, so earlier rows survive only because an existing table is left as it
  // is.
  tableIn(folder, table);
  xbase::Session s;
  xbase::WorkArea& area = s.use(schema::tablePath(dirOf(folder), table));
  area.append(row);
  return area.recno();
}

uint32_t DbBuilder::add(const std::string& table, const Row& row) {
  return addIn(folderOf(table), table, row);
}

DbBuilder& DbBuilder::allTables() {
  schema::createMissingTables(dbDir_, schema::Folder::Database);
  schema::createMissingTables(homeDir_, schema::Folder::Current);
  return *this;
}

DbBuilder& DbBuilder::suiteDatabase() {
  allTables();
  for (const char* name : {"wsGApics", "wsPlpics"}) tableIn(schema::Folder::Database, name);
  return *this;
}

// Looks only in the table's own folder, so a row put elsewhere with addIn is not reached. The
// table must already exist.
DbBuilder& DbBuilder::remove(const std::string& table, uint32_t recno) {
  xbase::Session s;
  xbase::WorkArea& area = s.use(schema::tablePath(dirOf(folderOf(table)), table));
  area.go(recno);
  area.deleteRecord();
  return *this;
}

}  // namespace testsupport
