// A plain list report: a title, then one line of text per row of the cursor's
// field `line` in a fixed-width font, so that lists made of aligned text (the
// container history) print as the screen shows them. Portrait A4.
#pragma once

#include <string>

#include "runtime/report_layout.h"

namespace reports {

// The layout under `title`; `name` is printed in the page footer.
runtime::report::Layout listReport(const std::string& name, const std::string& title);

}  // namespace reports
