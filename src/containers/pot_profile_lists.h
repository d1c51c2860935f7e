// The picking lists of the pot profile editor GA628S02, two columns each
// (name as stored | code), read with deleted records hidden:
//   ORIGS     from potorigs in the order `origin`; with no origins the single
//             row "Use the program Setup>GA646 to add Origins", 0
//   MATS      from material in the order `MATLcd` (by code); with no materials
//             the single row "Use the program Setup>GA645 to add Materials", 0
//   POTTYPES  from potTypes in the order `potTypeDe`; empty with no types
// Each reads the table's open work area, or opens it shared from `fipath`
// and closes it again.
#pragma once

#include "runtime/runtime.h"
#include "runtime/variables.h"

namespace containers {

runtime::Array editorOrigins(runtime::Runtime& rt);
runtime::Array editorMaterials(runtime::Runtime& rt);
runtime::Array editorTypes(runtime::Runtime& rt);

}  // namespace containers
