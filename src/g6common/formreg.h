// The register of open forms `pfrms`: a session array with one row per open
// screen, bottom (row 1, the host's main form) to top. Columns: 1 the screen's
// name, 2 unsaved changes (logical), 3 the screen (not kept in the array: the
// main form is the session object `objmainform`).
#pragma once

#include <QObject>
#include <string>
#include <vector>

#include "runtime/host_services.h"
#include "runtime/runtime.h"

namespace g6common {

// "MAINFRM4" when the session variable `sysissue` is "TQ", else "MAINFORM".
std::string mainFormName(runtime::Runtime& rt);

// Starts the register with the host's main form as its only row, makes the
// form the session object `objmainform` and its services the run-time's host
// services (`services` must outlive the run-time's use of them).
void registerMainForm(runtime::Runtime& rt, QObject* mainForm, runtime::HostServices* services);

// Rows now in the register (0 when `pfrms` does not exist), and a row's name
// (1-based; empty outside the register).
int formCount(runtime::Runtime& rt);
std::string formName(runtime::Runtime& rt, int row);

// The host main form's shortcut menu (`objmainform.shortMenu.ShowMenu`): pops
// up the texts at the mouse pointer and returns the chosen entry's number
// (1-based), 0 when none was chosen or no host has registered its services.
int showShortMenu(runtime::Runtime& rt, const std::vector<std::string>& items);

// The host main form's hyperlink opener (`objmainform.hypug`): opens the
// address; false when no host has registered or the address could not be opened.
bool openHyperlink(runtime::Runtime& rt, const std::string& address);

}  // namespace g6common
