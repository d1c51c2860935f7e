// The register of open forms `pfrms`: a session array with one row per open
// screen, bottom (row 1, the host's main form) to top. Columns: 1 the screen's
// name, 2 unsaved changes (logical), 3 the screen. A session array holds
// values only, so column 3 holds the screen's name again and the screen is
// found as the topmost window of that objectName (every screen carries its
// name as objectName); the main form is the session object `objmainform`.
//
// With `putraceformlogs` true every operation writes its rows to the trace
// table `wfformlist` in the current folder, all with one lap number.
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

// A screen puts itself on the register at its first GotFocus: the main form
// ("MAINFORM"/"MAINFRM4") cuts the register to that one row; any other
// screen is a row on top. The screen's `formlogged` becomes true.
void addtoformlist(runtime::Runtime& rt, QObject* screen, const std::string& fnm);

// A later GotFocus of screen `fnm`: every screen above its topmost row is
// closed, top first, and the register cut back. A row above with unsaved
// changes asks "Discard changes?" first; any answer but Yes leaves every
// screen open and the register as it was (false). The main form's rows are
// passed over, and for a `fnm` beginning "GA100S30" so are rows that begin so.
bool undoformlist(runtime::Runtime& rt, const std::string& fnm);

// Column 2 of the topmost row named `fnm` (nothing when there is none).
void chgpending(runtime::Runtime& rt, const std::string& fnm, bool torf);
bool changePending(runtime::Runtime& rt, int row);

// Asks "Discard changes?" (Yes and No, No the default); true on Yes.
bool discardChanges(runtime::Runtime& rt);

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
