// The entry of the containers program GA628: opens the container browser
// GA628S01 (shown, not modal) and returns; the host's event loop runs it.
#pragma once

#include "runtime/runtime.h"

namespace screens {
void ga628Entry(runtime::Runtime& rt);
}
