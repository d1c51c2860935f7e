// The host's shortcut-menu service (`objmainform.shortMenu.ShowMenu`): pops
// up a list of texts at the mouse pointer and reports the number of the entry
// chosen (1-based), 0 when none.
//
// The host's main form (session variable `objmainform`) carries a child
// object named "shortMenu" with an invokable `int ShowMenu(QStringList)`.
// Without one, a plain pop-up menu is shown at the mouse pointer.
#pragma once

#include <string>
#include <vector>

#include "runtime/runtime.h"

namespace screens {

int showShortMenu(runtime::Runtime& rt, const std::vector<std::string>& entries);

}  // namespace screens
