// The suite's menu bar on the host's main window, built from the table
// `nodefile` in the current folder, and launching a program from it.
//
// nodefile rows read in order `seq`: a row with `padname` opens a pad (prompt
// `otext`, its list "POP" + padname in upper case); every other row is an item
// of the current list, numbered by a bar counter, prompt `otext` and " - " and
// `progname` (none for "EXIT"); `mulinenext` puts a separator after it. The
// builder writes each item's list name and bar number back into `popname` and
// `barno`, which `choice` finds again in order `POPXBAR`. With two pads or more
// the Edit pad stands second; a last pad "Help" gets "Menu Version".
// A "\<" in a prompt marks the next letter as its access key.
//
//   g6common::DoOtherMenu(rt);    // the host, once its main form is registered
#pragma once

#include <string>

#include "runtime/runtime.h"

class QMenu;

namespace g6common {

// Builds the main form's (`objmainform`, a QMainWindow) menu bar from
// `nodefile`; a table without the order POPXBAR gives no menu and no error.
void DoOtherMenu(runtime::Runtime& rt);

// The action of every menu item: "Menu Version" under Help shows the menu's
// version; EXIT ends the session without the shutdown handler; any other item
// launches its program (doProgramfromMenu with the code and ".exe").
void choice(runtime::Runtime& rt, const std::string& popnam, int barno, const std::string& prompttext);

// The Edit pad's list: Undo, Cut, Copy, Paste, Select All, Find..., Replace...
// with their access keys, status-bar texts and shortcuts, acting on the
// widget that has the keyboard focus.
void addEditTab(QMenu& popedit);

// Launches program `parmprogname` ("GA628.exe"): asks "Discard changes?" for
// every screen with unsaved changes (any answer but Yes: nothing closed, false),
// closes every screen of the register but the host's, resets the register,
// closes all tables and runs the program's entry. A program the host does not
// have is reported by errcatcher as error 1; the host then stays as it is.
bool doProgramfromMenu(runtime::Runtime& rt, const std::string& parmprogname);

// Opens `nodefile` shared from the current folder (nothing when open); when
// the folder has none, makes the tree layout (without the menu orders) with
// its starting nodes first.
void openNodefile(runtime::Runtime& rt);
// Appends a tree node for every `proglog` row with a menu tab (order
// `tabxseq`), a tab node before each new tab; `proglogDir` holds proglog.
void mkNodefile(runtime::Runtime& rt, const std::string& proglogDir);

}  // namespace g6common
