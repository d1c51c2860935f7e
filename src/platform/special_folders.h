// The user's special folders, as the suite asked Windows for them, answered
// from the XDG locations (QStandardPaths).
#pragma once

#include <string>

namespace platform {

// The Windows shell's folder numbers that the program knows.
enum class SpecialFolder {
  Documents = 5,       // PERSONAL: the documents folder
  Desktop = 16,        // DESKTOP
  AppData = 26,        // APPDATA: the user's data folder (XDG_DATA_HOME)
  LocalAppData = 28,   // LOCALAPPDATA: the same folder on Linux
  CommonAppData = 35,  // COMMONAPPDATA: the first system data folder (XDG_DATA_DIRS)
};

// The folder's Linux path without a trailing separator; empty when the
// system names none.
std::string specialFolderPath(SpecialFolder folder);
// The same by shell number; empty for a number not listed above.
std::string specialFolderPath(int shellNumber);

}  // namespace platform
