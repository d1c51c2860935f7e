// The gardener list `gr` and the garden-area list `area` of the suite's garden
// screens, and adding an area in a chosen place of that list.
//
//   gr:   1 name text, 2 grno, 3 sysitem
//   area: 1 areadesc, 2 gnareacd, 3 seq, 4 sectioner (a section heading),
//         5 the description of the heading the area falls under
// Empty lists carry the session's empty-choice number `initno` and text `initchar`.
#pragma once

#include <string>
#include <vector>

#include "runtime/variables.h"

namespace runtime {
class Runtime;
}

namespace g6common {

// A gardener's text in `gr`: trimmed first name, then " " surname, ", " addr3
// and ", " addr4 (trimmed), each only when not empty.
std::string gardenerText(const std::string& firstname, const std::string& surname, const std::string& addr3,
                         const std::string& addr4);

struct AreaRecord {
  std::string areadesc;
  double gnareacd = 0;
  double seq = 0;
  bool sectioner = false;
};
// The rows of `area` for one gardener's records: sorted on seq (records of one
// seq in the order given), each carrying the heading it falls under
// (`initchar` before the first heading). With no records, the row "None",
// `initno`, 0, false, "".
runtime::Array areaList(std::vector<AreaRecord> records, double initno, const std::string& initchar);
// The first row of `area` that is not a section heading; 1 when there is none.
int firstAreaRow(const runtime::Array& area);

// Fills `gr` from `gardener` (order name): gardeners whose profilecd is "B"
// or "G"; an empty text with `initno` when none is. Sets m.maingrx to the row
// of the main gardener (1 when none).
void fillgr(runtime::Runtime& rt);
// Fills `area` with the areas of the gardener in row `grindx` of `gr` (0 = no
// gardener: the "None" list) and sets m.npubvar1 to firstAreaRow.
void fillarea(runtime::Runtime& rt, int grindx);
// Adds the area whose values the caller left in the session variables named
// as the `gnareas` fields (grno, gnareacd, areadesc, ...) before the row
// m.areaindx of `area` (at the end when the last row or no row is selected),
// renumbering the gardener's areas 1, 2, 3... in list order.
void addandsetseq(runtime::Runtime& rt, bool sectioner, const std::string& anotes);

}  // namespace g6common
