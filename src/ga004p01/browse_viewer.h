// The read-only browse windows of the plant screens: `GENviewer` over
// `gendata` and `viewer` over `plants`, a table of chosen columns in the
// table's record order that opens on the table's current record and remembers
// its column layout (widths, order) per computer under the layout's name. No
// adding, editing or deleting.
#pragma once

#include <string>
#include <vector>

namespace runtime {
class Runtime;
}

namespace ga004p01 {

struct BrowseLayout {
  std::string name;                  // the saved layout: "ga001gen", "ga001s01", ...
  std::vector<std::string> columns;  // field names in column order
};

// The plant window's layout for `gonear`: 3 and 2 give their own column sets,
// anything else the full one.
BrowseLayout plantBrowseLayout(int gonear);
// The genus window's layout.
BrowseLayout genusBrowseLayout();

// Runs the browse window over the open table `alias` modally (objectName
// "BROWSE" + the layout name in upper case); the window's column layout is
// read from and saved to the per-computer table `gridlays`.
void browseTable(runtime::Runtime& rt, const std::string& alias, const BrowseLayout& layout);

// The suite's two windows: gendata and plants (opened from the database folder
// when closed, and closed again).
void GENviewer(runtime::Runtime& rt, int gonear);
void viewer(runtime::Runtime& rt, int gonear);

}  // namespace ga004p01
