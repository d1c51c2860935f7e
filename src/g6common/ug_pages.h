// Pages of the user guide: the per-computer table `UGlinks` (current folder,
// order `callcode`) names a remote page (site path and page) and a local copy
// for each call code; showUGpage opens one in the user's browser through the
// host's hyperlink service.
#pragma once

#include <string>

#include "runtime/runtime.h"

namespace g6common {

// Opens the page of call code `ccd`: the remote page for "R", the local copy
// otherwise. A code without a record: "Cannot show Web Page" ("Warning").
// A record without a remote page does nothing for the maker's staff
// (`zoppaguy`); an empty address is never handed to the browser.
void showUGpage(runtime::Runtime& rt, const std::string& ccd, const std::string& remorlocal);

}  // namespace g6common
