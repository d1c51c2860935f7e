// The supplier and gardener chooser's logic that is not a widget: the picking
// list `srcs` of gardener profiles by name, the tests of a selected row, the
// text of the profile box and its title, and the pot profile editor's
// read-only name-and-address text of a container's source.
//
//   runtime::Array srcs = containers::fillsrcs(rt, 'P');       // suppliers only
//   if (auto refusal = containers::testSelection(srcs, row, false)) show(*refusal);
//   else rt.vars().set("supplierCD", srcs.at(row, 2));
#pragma once

#include <optional>
#include <string>

#include "runtime/runtime.h"
#include "runtime/variables.h"

namespace containers {

// The number of the system's "Plants to Buy" profile, never listed: its garden
// areas stand for the plant and seed suppliers.
inline constexpr long long kPlantsToBuy = 3;

// `srcs`: one row per profile of `gardener` in the order `name` (deleted ones
// unseen), profile 3 left out; with `showflag` 'P' only code "P", with 'G'
// only code "G", with 'A' every code. Column 1 the first name without
// surrounding blanks, one blank and the surname; column 2 `grno`. No profile
// gives the single row "" with initno.
runtime::Array fillsrcs(runtime::Runtime& rt, char showflag);

// The three tests of "Select", "Edit" and a click on the list, for the
// 1-based `position` (0: no row selected): "Invalid selection" for no row or
// the empty row, "Make a selection" beyond the last row. "Edit" (`edit`)
// words all three "Invalid Selection". nullopt when the row may be used.
std::optional<std::string> testSelection(const runtime::Array& srcs, int position, bool edit);

// The profile box text of the `gardener` record `area` stands on: name,
// address lines, postcode, telephone, fax, e-mail and the web site notes,
// each under its caption, with carriage returns between.
std::string profileText(const xbase::WorkArea& area);
// The label over the profile box: "Profile for selected GARDENER" for code
// "G", else "Profile for selected SUPPLIER".
std::string profileTitle(const std::string& profilecd);

// The pot profile editor's "+" text of profile `supplierCD`: first name and
// surname as stored (each when not blank), then on lines of their own the
// address lines that are not blank, "Postcode/Zipcode: ", the country and
// "Phone: ", each when not blank. nullopt when there is no such profile.
std::optional<std::string> supplierAddress(runtime::Runtime& rt, long long supplierCD);

}  // namespace containers
