// The container history panel of the browser: the history picking list `HST`
// of the container on which `pots` stands, one block of rows per specimen
// event of the container:
//   1  "From " eventdt " to " outdate, or "NOW" when outdate is empty
//   2  the plant's display name, or "ERROR: Not found in SPECIMEN" / "... PLANTS"
//   3  "  " trimmed specimende " : " gardref as stored (only when not both empty)
//   4  60 hyphens
// Columns: row text | spevents record number | sort key. The sort key is the
// event counter as STR(n,10), DTOS(eventdt) and the line number "1".."4", so
// the blocks stay whole and in the order the events were recorded.
// A container without events gives the single row "No History for this pot", initno.
//
// Reads spevents (order potcd), specimen (order PNOxSNO) and plants (order
// plantno: the specimen's plant, found by the event's plant number), each
// table by seeks or index steps while the container's events are few for its
// size and in one pass in record order once they are many; every one of them
// must be open in rt.data() under its name. The naming lookup tables are read
// as getPlname reads them (opened from the database folder when closed). Each
// plant is named once per build; the plant-field variables that getPlname
// writes hold the plant named last, the last to come first in the list.
//
//   rt.vars().setArray("HST", containers::fillHistory(rt));
//   list->setCurrentRow(rt.vars().array("HST").rows() - 1);   // the last row
#pragma once

#include <string>

#include "runtime/runtime.h"
#include "runtime/variables.h"
#include "xbase/date.h"

namespace containers {

inline constexpr const char* kNoHistory = "No History for this pot";
inline constexpr const char* kNoSpecimen = "ERROR: Not found in SPECIMEN";
inline constexpr const char* kNoPlant = "ERROR: Not found in PLANTS";

// The single placeholder row, without reading any table (the "None" container row).
runtime::Array noHistory();

// The history of the container on which `pots` stands (its `potcd`), dates in
// the data session's SET DATE format (set by the browser's Load from `datefmt`).
// Leaves the orders above set, `plants` selected and on the plant named last
// when a plant was named, and no relation on `specimen`; `pots` does not move.
runtime::Array fillHistory(runtime::Runtime& rt);

// The date line of an event: "From " + DTOC(eventdt) + " to " + DTOC(outdate) or "NOW".
std::string historyDateLine(xbase::Date eventdt, xbase::Date outdate, xbase::DateFormat format);

}  // namespace containers
