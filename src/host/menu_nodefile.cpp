// The host's first menu table.
#include "host/menu_nodefile.h"

#include "host/tutorial_data.h"
#include "schema/tables.h"
#include "xbase/session.h"

namespace host {

// The early return comes before any append, so a table that already exists does not get these rows
// a second time.
bool makeMenuNodefile(const std::string& homeDir) {
  if (!schema::createTable(homeDir, "nodefile")) return false;
  using xbase::Value;
  struct Row { int seq; const char* padname; const char* otext; const char* progname; bool mulinenext; };
  // A row with a padname opens a pad, and the rows after it with an empty one are its items.
  // mulinenext on row 2 gives the separator between Pots and Exit.
  const Row rows[] = {{1, "Programs", "\\<Programs", "", false},
                      {2, "", "\\<Pots", "GA628", true},
                      {3, "", "E\\<xit", "EXIT", false},
                      {4, "Help", "\\<Help", "", false},
                      {5, "", "\\<Tutorial: Getting started with Pots", kTutorialProgram, false}};
  xbase::Session s;
  // The work area is a reference obtained from `s`, so the session is declared first and outlives
  // the appends.
  xbase::WorkArea& nodefile = s.use(schema::tablePath(homeDir, "nodefile"));
  for (const Row& r : rows)
    nodefile.append({{"seq", Value(r.seq)}, {"padname", Value(r.padname)}, {"otext", Value(r.otext)},
                     {"progname", Value(r.progname)}, {"mulinenext", Value(r.mulinenext)}});
  return true;
}

}  // namespace host
