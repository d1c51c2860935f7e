// First start: per-computer tables with their starting rows; the demo database.
#include "host/first_start.h"

#include <algorithm>

#include "host/captions_data.h"
#include "host/demo_database.h"
#include "host/search_engines.h"
#include "host/tutorial_data.h"
#include "schema/tables.h"
#include "xbase/session.h"

namespace host {
namespace {

using xbase::Value;
using Row = std::vector<std::pair<std::string, Value>>;

// Starting rows of the per-computer tables, given only to a table made now.
std::vector<Row> startingRows(const std::string& table) {
  if (table == "proglog")
    return {{{"progname", "GA628"}, {"fversion", 6}, {"okversion", 6}, {"menutab", "Containers"},
             {"tabseq", 1}, {"progdesc", "Pots - the containers register"}}};
  if (table == "parametr") return {{{"sysissue", ""}, {"strtfolder", ""}}};
  if (table == "mycolors")
    return {{{"schemeno", 1}, {"r1", 240}, {"g1", 244}, {"b1", 236}, {"r2", 255}, {"g2", 255},
             {"b2", 255}, {"r3", 214}, {"g3", 226}, {"b3", 204}, {"r4", 232}, {"g4", 238},
             {"b4", 226}}};
  if (table == "sebits") return searchEngineRows();
  if (table == "surfbord") return {{{"surfdata", ""}}};
  if (table == "tutorial") return tutorialRows();
  // Any other name is left to the language data; an empty result means that the table starts
  // without rows.
  return languageStartingRows(table);
}

}  // namespace

// Rows go only into the tables that createMissingTables reports as made by this call. A table that
// was already there is neither opened nor filled, so a later start does not add the starting rows
// a second time.
std::vector<std::string> preparePerComputerTables(const std::string& homeDir) {
  std::vector<std::string> made = schema::createMissingTables(homeDir, schema::Folder::Current);
  xbase::Session s;
  for (const std::string& table : made) {
    const std::vector<Row> rows = startingRows(table);
    // A table without starting rows stays empty and need not be opened, but its name is still
    // returned.
    if (rows.empty()) continue;
    xbase::WorkArea& area = s.use(schema::tablePath(homeDir, table));
    for (const Row& row : rows) area.append(row);
    // Closed before the next table is opened, so the session holds one of these tables at a time.
    s.close(area.alias());
  }
  return made;
}

}  // namespace host
