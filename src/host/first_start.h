// First start: the per-computer tables of the home folder with their starting
// rows, and what the host made on this start (the demo database itself is
// demo_database.h). Nothing that exists is ever overwritten.
#pragma once

#include <string>
#include <vector>

namespace host {

struct FirstStartResult {
  std::vector<std::string> homeTablesMade;  // per-computer tables created in the home folder
  bool demoDatabaseMade = false;
};

// Creates the per-computer tables missing from `homeDir` (making the folder),
// giving each new table its starting rows: `proglog` the GA628 row that
// accepts database version 6, `parametr` its one record, `mycolors` scheme 1,
// `sebits` a few search engines, `surfbord` its record, `captions`, `language`
// and `flags` the German language (captions_data.h). Returns the names made.
std::vector<std::string> preparePerComputerTables(const std::string& homeDir);

}  // namespace host
