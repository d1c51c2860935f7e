// The layouts of every table the program creates or opens: fields with types
// and widths, index tags with their key expressions, and where each table
// lives (the database folder `fipath`, or the current folder that holds the
// per-computer tables). One place for all, used to create a database folder,
// the per-computer tables and test fixtures.
//
//   const xbase::TableSpec& pots = schema::tableSpec("pots");
//   schema::createMissingTables(dbDir, schema::Folder::Database);
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "xbase/structure.h"

namespace schema {

enum class Folder { Database, Current };

struct TableDef {
  std::string name;      // the suite's table name, as the program spells it ("potTypes")
  Folder folder;
  xbase::TableSpec spec;
  // The program makes this table itself the first time it needs it (`nodefile`,
  // `formlist`, `predicts`); creating a folder leaves it out.
  bool madeOnUse = false;
  // A table that a folder may lack (the suite's web-site tables); the program
  // tests for it before use. Creating a folder leaves it out too.
  bool optional = false;
  // The DBF file name the program writes when the suite spells it otherwise than
  // the name in lower case ("Predicts.dbf"); empty for the rest.
  std::string file;
};

// The layout of a table, found by name without regard to letter case. A table
// kept in both folders (`parametr`, `sebits`) has one layout. Error 1 naming
// the table when it is not known.
const xbase::TableSpec& tableSpec(std::string_view name);
// The definition, or nullptr when the name is not known.
const TableDef* findTable(std::string_view name);

// The tables of a database folder, and those of the current folder (per computer).
// `parametr` and `sebits` appear in both lists: the suite's version test looks for
// them in the database folder too.
const std::vector<const TableDef*>& databaseTables();
const std::vector<const TableDef*>& perComputerTables();
const std::vector<const TableDef*>& tablesOf(Folder folder);

// The DBF file name of a table as this program writes it: the name in lower case
// with ".dbf" ("potTypes" -> "pottypes.dbf"), or the file name its layout gives
// ("predicts" -> "Predicts.dbf").
std::string fileName(std::string_view table);
// The path of the table's DBF in `dir`: the existing file whose name matches
// without regard to letter case (files written on Windows mix case), otherwise
// `dir`/fileName(table). `dir` may end in a separator or not.
std::string tablePath(const std::string& dir, std::string_view table);
// True when `dir` holds the table's DBF (any letter case).
bool tableExists(const std::string& dir, std::string_view table);

// Creates the table in `dir` from its layout, with its structural CDX, unless a
// file of that name already exists (any letter case). Returns true when it made
// the table. Engine errors (1102 cannot create, ...) pass through.
bool createTable(const std::string& dir, std::string_view table);
// Creates every table of the folder's list that `dir` does not hold yet (those
// made on use and the optional ones left out), making `dir` when missing; never touches an existing
// table. Returns the names made.
std::vector<std::string> createMissingTables(const std::string& dir, Folder folder);

}  // namespace schema
