// The container usage history list `HST` of the usage history screen
// (fillhst): the specimen events of one container, in more detail than the
// browser's history panel. One block of rows per event that passes the
// filters:
//   1  "From " eventdt " to " outdate or "NOW", then " in Multiple pots" when
//      multiNo > 0, else " in Container Item#: " potno " Fill No: " fillno
//   2  the plant's display name, or "ERROR: Not found in SPECIMEN" / "... PLANTS"
//   3  "  " trimmed specimende " : " trimmed gardref, " (DEAD)" when perished
//      (only when description and reference are not both empty)
//   4  "CURRENT garden location: " trimmed areadesc (only when the specimen's grno > 0)
//   5  60 hyphens
// With "Dates Only" a block is its date line alone.
// Columns: row text | spevents record number | sort key. The key is STR(potno,10),
// the event counter as STR(n,10), DTOS(eventdt) and the line number "1".."5",
// so the list is grouped by container item, in increasing item number, and
// within an item the events keep the order they were recorded in.
// Nothing to show gives the single row "No usage history for this container", initno.
//
// Reads spevents (order potcd), specimen (order PNOxSNO, relations on plantno
// into plants and on grno + gnareacd into gnareas), plants (order plantno),
// gnareas (order grxacd) and through getPlname the naming lookup tables; a
// table that is not open is opened from `fipath` and closed again. Leaves
// the orders set and no relation on `specimen`. Keeps the event's values in
// locals: the session variables `plantno` and `specimenno` are not touched.
//
//   containers::UsageHistory h = containers::fillhst(rt, 12, {.nowOnly = true});
//   rt.vars().setArray("HST", h.hst);   // h.count events listed
#pragma once

#include "runtime/runtime.h"
#include "runtime/variables.h"

namespace containers {

inline constexpr const char* kNoUsageHistory = "No usage history for this container";
inline constexpr const char* kUsageNoSpecimen = "ERROR: Not found in SPECIMEN";
inline constexpr const char* kUsageNoPlant = "ERROR: Not found in PLANTS";
inline constexpr const char* kCurrentLocation = "CURRENT garden location: ";

struct UsageFilter {
  bool nowOnly = false;      // "NOW": only events without an out date
  bool datesOnly = false;    // "Dates Only": the date line of each event
  bool oneItem = false;      // "ONE Item": only the events of item `itemnum`
  long long itemnum = 1;
};

struct UsageHistory {
  runtime::Array hst;        // the picking list
  long long count = 0;       // the events listed (the last value of the event counter)
};

// The events of container `potcd` that pass `filter`, dates in the data session's format.
UsageHistory fillhst(runtime::Runtime& rt, long long potcd, const UsageFilter& filter);

}  // namespace containers
