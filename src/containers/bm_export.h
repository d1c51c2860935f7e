// The container list as the browser shows it, for export: the register's
// print cursor `output28` (containers/output28.h) with two more columns, one
// row per container row of the list in the list's order:
//   inuse  C(12)  items in use today / quantity, e.g. "3 / 4"
//   free   N(5)   items free today, never below 0
// and the same rows as a text table (the CSV file's header and records).
//
//   xbase::WorkArea& shown = containers::buildShownOutput28(rt, bm, facts, occupancy);
//   containers::TextTable table = containers::shownTable(shown, rt.data().dateFormat);
#pragma once

#include <string>
#include <vector>

#include "containers/occupancy.h"
#include "containers/pot_search.h"
#include "runtime/runtime.h"
#include "runtime/variables.h"

namespace containers {

// Creates `output28` afresh (closing an old one) with the rows of `bm` that
// stand for a container ("None" left out); positioned on its first row.
// `pots` does not move.
xbase::WorkArea& buildShownOutput28(runtime::Runtime& rt, const runtime::Array& bm, const LotFacts& facts,
                                    const Occupancy& occupancy);

// A table of texts (Windows-1252): a header row and the records.
struct TextTable {
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;
};
// Every row of the cursor made by buildShownOutput28, trailing blanks cut,
// dates in `format`.
TextTable shownTable(xbase::WorkArea& shown, xbase::DateFormat format);

}  // namespace containers
