// Opening a file with the program the desktop associates with it, and
// starting a named program on a file, each without a shell in between.
#pragma once

#include <string>
#include <vector>

namespace platform {

// Opens the file (a Linux path) with its associated program (QDesktopServices);
// false when the desktop could not hand it to one.
bool openWithProgram(const std::string& file);

// Starts `program` detached, with `arguments` each passed as one argument as
// written (blanks and quotes included); no shell reads them. False when the
// program could not be started.
bool startProgram(const std::string& program, const std::vector<std::string>& arguments);

}  // namespace platform
