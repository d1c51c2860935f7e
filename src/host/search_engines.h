// The search engines that first start writes into a new per-computer `sebits`
// table for the web browser: name, the address before the search words
// (`sebit1`), the part after them (`sebit2`) and the default (`main`).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "xbase/value.h"

namespace host {

using StartingRow = std::vector<std::pair<std::string, xbase::Value>>;

// One row per engine, the default first.
std::vector<StartingRow> searchEngineRows();

}  // namespace host
