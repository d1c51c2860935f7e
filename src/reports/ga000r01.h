// Report GA000R01, the printed help text: the topic line `helptopic` as the
// heading and the help text `helpdets` below it (wrapped; it runs on over as
// many pages as it needs), from the one-record cursor `printtop`. Portrait A4.
#pragma once

#include "runtime/report_layout.h"

namespace reports {

// The layout; fed by a runtime::report::WorkAreaSource over `printtop`.
const runtime::report::Layout& ga000r01();

}  // namespace reports
