// G6common's MYshutdown, run by the host's shutdown handler when the user
// leaves the host in the ordinary way.
#pragma once

#include "runtime/runtime.h"

namespace g6common {

// As gaprocs::MYshutdown (the main window's place saved under "MENUSIZE",
// then the session ends), with one step more in the suite: deleting the
// run-time's resource table and its memo file from the programs folder. This
// run-time keeps no resource table, so that step has nothing to delete.
void MYshutdown(runtime::Runtime& rt);

}  // namespace g6common
