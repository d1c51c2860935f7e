// The ordinary end of the session, gaprocs' copy of MYshutdown, and the
// host's main-window size that it saves for the next start ("MENUSIZE" in
// `formposn`).
#pragma once

#include <optional>

#include "gaprocs/formposn_records.h"
#include "runtime/runtime.h"

namespace gaprocs {

// When `pudoshutcode` exists and is true: with `pucanusefiles` true, stores the
// place of the host's main window (the session object `objmainform`) under
// "MENUSIZE" for the user `puusercd`; then ends the session (status 0).
// With `pudoshutcode` missing or false it does nothing at all.
void MYshutdown(runtime::Runtime& rt);

// The main window's place saved by the last MYshutdown for user `puusercd`;
// nullopt when none was saved or the saved size is not a usable one (0 or less).
std::optional<FormPlace> savedMenuSize(runtime::Runtime& rt);

}  // namespace gaprocs
