// Drives: the drive table `DRVS` (letter, type, volume serial, the user's name
// for the disk from `mydisks` in the current folder), volume serials of drives
// and network folders, drive type names, special folders and the suite's
// relative folder names. Drive letters and network roots are those of the
// drive map (platform/drive_map.h) that the host hands over.
#pragma once

#include <string>

#include "runtime/runtime.h"
#include "xbase/value.h"

namespace g6common {

// Rebuilds the session array `DRVS`, one row per mapped drive B to Z whose
// folder holds a readable volume: lower-case letter, type, serial, the disk's
// name or "(Un-named)". With no such drive the array has no rows.
void fillDRVS(runtime::Runtime& rt);

// The platform's drive type of a letter (1 when it is not mapped or its folder is missing).
int driveType(runtime::Runtime& rt, char letter);
// The volume serial of the drive, eight upper-case hexadecimal digits;
// "20202020" when no volume can be read. An empty letter is the current drive.
std::string DiskSerial(runtime::Runtime& rt, const std::string& cdisk);
// The serial of the volume at a root (a drive root or a network root ending in
// a backslash); "00000000" when it cannot be read.
std::string getnwSerialNO(runtime::Runtime& rt, const std::string& pa);
// The serial of the volume holding a folder: DiskSerial of a drive path's
// letter; for a network path the first of \\server\, \\server\share\, ...
// whose serial can be read, else "00000000".
std::string GetSerial(runtime::Runtime& rt, const std::string& parmpath);
// "Flash Disk", "Hard Disk", "Removable Drive or Network Drive", "CD ROM",
// "RAM Disk" for 2 to 6; "No Type" for any other.
std::string getDiskType(int dtype);

// The Linux path of a special folder by name (APPDATA, COMMONAPPDATA,
// DESKTOP, LOCALAPPDATA, PERSONAL, any letter case) or shell number, without a
// trailing separator; empty when there is none. Another name: "Not programmed
// for this parametr type" (title "Warning"). Neither a number nor a text
// that is not empty: error 11 to the installed trap.
std::string getFOLDER(runtime::Runtime& rt, const xbase::Value& tufolder);

// ".\" and ".\backup\" (exactly so) as the current folder in the Windows
// shape ending in a backslash ("C:\home\ann\zv\", "C:\home\ann\zv\backup\");
// anything else unchanged, also when the current folder lies under no root.
std::string getGoodPath(runtime::Runtime& rt, const std::string& pa);

}  // namespace g6common
