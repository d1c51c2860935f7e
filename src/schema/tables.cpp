// The table register (all layouts, by name), file lookup without regard to
// letter case, and creation of missing tables.
#include "schema/tables.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <system_error>

#include "schema/layout_dsl.h"
#include "xbase/error.h"
#include "xbase/file_names.h"
#include "xbase/session.h"

namespace schema {
namespace {

// Works from one list of definitions, built at first use and kept until the program ends. The
// per-folder lists hold pointers into that list, so it must not change once built. A name leads to
// a definition by a linear search, the definition to a file name, and the file name to a path that
// prefers a file already on disk. Creation compares names without regard to letter case too, so a
// file kept under another spelling counts as present and is not made again.
std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The add calls fix the order of the search and of the folder lists; if two definitions had the
// same name, findTable would return the earlier one.
const std::vector<TableDef>& all() {
  static const std::vector<TableDef> defs = [] {
    std::vector<TableDef> out;
    detail::addContainerTables(out);
    detail::addPlantTables(out);
    detail::addGardenTables(out);
    detail::addPerComputerTables(out);
    detail::addProfileAndPhotoTables(out);
    detail::addSuiteTables(out);
    detail::addMasterTables(out);
    return out;
  }();
  return defs;
}

// Tables of the current folder that a database folder also holds.
bool alsoInDatabase(const std::string& name) { return name == "parametr" || name == "sebits"; }

// An empty folder stays empty, which leaves the path relative to the current folder; "data"
// becomes "data/", and "data/" is kept.
std::string withSeparator(const std::string& dir) {
  if (dir.empty() || dir.back() == '/') return dir;
  return dir + "/";
}

}  // namespace

const TableDef* findTable(std::string_view name) {
  const std::string wanted(name);
  for (const TableDef& def : all())
    if (xbase::equalsIgnoringCase(def.name, wanted)) return &def;
  return nullptr;
}

const xbase::TableSpec& tableSpec(std::string_view name) {
  if (const TableDef* def = findTable(name)) return def->spec;
  throw xbase::Error(xbase::kFileNotFound, "No table layout is known for '" + std::string(name) + "'");
}

const std::vector<const TableDef*>& databaseTables() {
  static const std::vector<const TableDef*> list = [] {
    std::vector<const TableDef*> out;
    for (const TableDef& def : all())
      if (def.folder == Folder::Database || alsoInDatabase(def.name)) out.push_back(&def);
    return out;
  }();
  return list;
}

const std::vector<const TableDef*>& perComputerTables() {
  static const std::vector<const TableDef*> list = [] {
    std::vector<const TableDef*> out;
    for (const TableDef& def : all())
      if (def.folder == Folder::Current) out.push_back(&def);
    return out;
  }();
  return list;
}

const std::vector<const TableDef*>& tablesOf(Folder folder) {
  return folder == Folder::Database ? databaseTables() : perComputerTables();
}

// An unknown name is no error here: "Foo" gives "foo.dbf". Callers that need a known table must
// ask findTable or tableSpec.
std::string fileName(std::string_view table) {
  const TableDef* def = findTable(table);
  return def && !def->file.empty() ? def->file : lower(table) + ".dbf";
}

// A returned path does not prove that the file exists; when no match is found it is the path a new
// file would get.
std::string tablePath(const std::string& dir, std::string_view table) {
  const std::string path = withSeparator(dir) + fileName(table);
  const std::string found = xbase::findFileIgnoringCase(path);
  return found.empty() ? path : found;
}

bool tableExists(const std::string& dir, std::string_view table) {
  // With an error code the test gives false on a file system error instead of throwing.
  std::error_code ec;
  return std::filesystem::exists(tablePath(dir, table), ec);
}

namespace {

// Makes the table's DBF (and its structural CDX) under the name this program writes.
void makeTable(const std::string& dir, const TableDef& def) {
  // A session of its own keeps the new table out of the work areas of the caller's session.
  xbase::Session session;
  session.create(withSeparator(dir) + fileName(def.name), def.spec);
}  // the session closes the new table

}  // namespace

bool createTable(const std::string& dir, std::string_view table) {
  const TableDef* def = findTable(table);
  // The same search fails again inside tableSpec, which throws, so the code below runs only with a
  // valid `def`.
  if (!def) tableSpec(table);  // throws the unknown-layout error
  if (tableExists(dir, table)) return false;
  makeTable(dir, *def);
  return true;
}

std::vector<std::string> createMissingTables(const std::string& dir, Folder folder) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) throw xbase::Error(xbase::kInvalidPath, "Cannot make the folder " + dir + ": " + ec.message());
  // The folder is listed once, not once a table: this runs on every start.
  std::set<std::string> present;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
    present.insert(lower(entry.path().filename().string()));
  std::vector<std::string> made;
  for (const TableDef* def : tablesOf(folder)) {
    // Both sides are in lower case, so "POTTYPES.DBF" on disk matches "pottypes.dbf" here.
    if (def->madeOnUse || def->optional || present.count(lower(fileName(def->name)))) continue;
    // If this throws, the tables made so far stay on disk, and a later call goes on with the rest.
    makeTable(dir, *def);
    made.push_back(def->name);
  }
  return made;
}

}  // namespace schema
