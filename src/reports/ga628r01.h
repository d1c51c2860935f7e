// Report GA628R01, the container register: every container of the print
// cursor `output28` (containers/output28.h) in code order, one block each:
// a line with code, description, type, material, quantity, cost, buy date,
// frost-proof text, origin and supplier, and below it the size and the notes
// (memo texts, wrapped; the block grows to hold them). Landscape A4.
#pragma once

#include "runtime/report_layout.h"

namespace reports {

// The layout; fed by a runtime::report::WorkAreaSource over `output28`.
const runtime::report::Layout& ga628r01();
// The register of the containers the browser lists, in the list's order, over
// the cursor of containers::buildShownOutput28: the quantity column shows the
// items in use today against the quantity.
const runtime::report::Layout& ga628r01Shown();

}  // namespace reports
