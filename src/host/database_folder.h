// The host's look at a database folder before the program opens it: is the
// folder there and readable, does it hold every table of a garden database,
// can each be read, and has each the fields this program uses (name, type,
// width)? Only presence, permissions and fields are looked at; damage inside
// a table (an index that does not match, a broken memo file) is left to the
// error trap when the program opens the table.
#pragma once

#include <QString>
#include <vector>

namespace host {

struct TableProblem {
  QString table;  // the table's name, as the program spells it ("potTypes")
  QString file;   // the DBF file looked for or found ("pottypes.dbf")
  QString why;    // in plain words: "is missing", "cannot be read: access is denied", ...
};

struct FolderCheck {
  enum class State {
    Ready,         // every table is there, readable and of this program's layout
    Missing,       // no such folder (the host makes the demo database there)
    NotAFolder,    // a file of that name
    AccessDenied,  // the folder cannot be read
    Empty,         // the folder holds nothing at all
    WrongTables,   // tables missing, unreadable or of another layout: `tables`
  };
  State state = State::Ready;
  std::vector<TableProblem> tables;
};

FolderCheck checkDatabaseFolder(const QString& folder);

// What is wrong, in plain words for the user, naming the folder and the first
// wrong table (and how many more there are); empty when the folder is ready.
QString describe(const FolderCheck& check, const QString& folder);

}  // namespace host
