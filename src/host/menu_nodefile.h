// The host's menu table: on first start the home folder gets a `nodefile`
// with the menu orders, whose menu bar offers the containers program and EXIT.
#pragma once

#include <string>

namespace host {

// Makes `nodefile` in `homeDir` when it has none: pad "Programs" with
// "Pots - GA628", a separator and "Exit", and pad "Help" (which gets "Menu
// Version"). Returns true when it made the table; an existing one is kept.
bool makeMenuNodefile(const std::string& homeDir);

}  // namespace host
