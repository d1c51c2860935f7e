// A fixture builder: a small garden database folder and a home folder (for the
// per-computer tables) in a private temporary folder, made through the table
// layouts and the engine. A test states only the rows it cares about; a table
// is created from its layout the first time it is named.
//
//   DbBuilder b;
//   b.add("potTypes", {{"potTypeNo", 1}, {"potTypeDe", "Trough"}});
//   b.add("pots", {{"potcd", 1}, {"potTypeNo", 1}, {"potde", "Blue"}});
//   b.table("material");                          // present, empty
//   b.tableWithout("plants", {"subspecies"});     // an older layout
//   use(b.fipath() + "pots") ...
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "support/core/temp_dir.h"
#include "schema/tables.h"
#include "xbase/structure.h"
#include "xbase/value.h"

namespace testsupport {

using Row = std::vector<std::pair<std::string, xbase::Value>>;

class DbBuilder {
 public:
  DbBuilder();  // makes <tmp>/db and <tmp>/home
  DbBuilder(const DbBuilder&) = delete;
  DbBuilder& operator=(const DbBuilder&) = delete;

  const std::string& dbDir() const { return dbDir_; }      // no trailing separator
  const std::string& homeDir() const { return homeDir_; }
  std::string fipath() const { return dbDir_ + "/"; }      // as the session variable holds it
  const TempDir& temp() const { return temp_; }

  // Appends a row to the table in its own folder (database or home), creating
  // the table from its layout when absent; fields not named stay blank.
  // Returns the new record's number.
  uint32_t add(const std::string& table, const Row& row);
  // The same in a chosen folder (`parametr` and `sebits` of a database folder).
  uint32_t addIn(schema::Folder folder, const std::string& table, const Row& row);
  // Creates the table, empty, when absent.
  DbBuilder& table(const std::string& table);
  DbBuilder& tableIn(schema::Folder folder, const std::string& table);
  // Creates the table with its layout less the named fields (and the tags that
  // use them): a database of an older version. Replaces nothing that exists.
  DbBuilder& tableWithout(const std::string& table, std::initializer_list<std::string> fields,
                          schema::Folder folder);
  DbBuilder& tableWithout(const std::string& table, std::initializer_list<std::string> fields);
  // Every table of both folders (those made on use left out), empty.
  DbBuilder& allTables();
  // A whole suite database: every table of both folders and, in the database
  // folder, the web-site picture tables the suite's common opening reads there.
  DbBuilder& suiteDatabase();
  // Marks a record deleted.
  DbBuilder& remove(const std::string& table, uint32_t recno);

  std::string dirOf(schema::Folder folder) const { return folder == schema::Folder::Database ? dbDir_ : homeDir_; }

 private:
  schema::Folder folderOf(const std::string& table) const;

  TempDir temp_;
  std::string dbDir_;
  std::string homeDir_;
};

// Makes a folder the current folder (the program keeps its per-computer
// tables there) and puts the previous one back when it goes out of scope.
class CurrentFolder {
 public:
  explicit CurrentFolder(const std::string& dir);
  ~CurrentFolder();
  CurrentFolder(const CurrentFolder&) = delete;
  CurrentFolder& operator=(const CurrentFolder&) = delete;

 private:
  std::string saved_;
};

// The layout less the named fields and the tags whose expressions name them.
xbase::TableSpec layoutWithout(const xbase::TableSpec& spec, std::initializer_list<std::string> fields);

}  // namespace testsupport
