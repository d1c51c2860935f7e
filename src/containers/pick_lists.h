// The browser's picking lists, built from the container tables:
//   type list  (POTTYPES) rows: description | potTypeNo | potTypes record number; row 1 "All",0,0
//   material list (MATS)  rows: material name | matlcd; row 1 "All",0
//   container list (BM)   rows: row text | pots record number
// A container list with nothing to show is the single row "None", initno.
// The container list is sorted as it is built ("Type x Alpha": upper-cased
// type name, then upper-cased description, each at its stored width; "Alpha
// xType" the other way round); it carries no key columns, which would be
// two more long texts for every container.
// Every builder reads the open work areas of rt.data() by their aliases
// (potTypes, material, pots) with deleted records hidden.
#pragma once

#include <string>

#include "runtime/runtime.h"
#include "runtime/variables.h"

namespace containers {

inline constexpr long long kInitNo = 999999999;  // initno: the "none" marker of column 2

enum class BmOrder { TypeAlpha, AlphaType };     // option group OG1: 1 "Type x Alpha", 2 "Alpha xType"

// filltypes: every type sorted by description (letter case ignored), "All" first.
runtime::Array fillTypes(runtime::Runtime& rt);
// fillmats: "All", then every material in the `material` order (by name).
runtime::Array fillMats(runtime::Runtime& rt);

struct BmFilter {
  long long potTypeNo = 0;  // 0 = every type
  long long matlcd = 0;     // 0 = every material
};
// fillbm: one row per container that passes the filter, read in record order
// and sorted by the keys of `order` (equal keys in record order); the "None"
// row when none passes.
// Type and material names come from one read of their table when it is no
// larger than `pots`, else by seek, each code once.
runtime::Array fillBm(runtime::Runtime& rt, const BmFilter& filter, BmOrder order);

// The container list with nothing to show: the single row "None", initno.
runtime::Array noneBm();
// True when `list` is the single "None" row (column 2 is initno).
bool isNoneRow(const runtime::Array& list, int row);

// The row text of one container: STR(qty,4) + " x " + "C#" + PADR(LTRIM(STR(potcd)),5)
// + " " + potde + " " + material + " " + type description (texts as stored).
std::string bmRowText(long long qty, long long potcd, const std::string& potde,
                      const std::string& material, const std::string& typeDe);

// The number of containers (not deleted) of type `potTypeNo`, whatever the filters.
int countOfType(runtime::Runtime& rt, long long potTypeNo);

}  // namespace containers
