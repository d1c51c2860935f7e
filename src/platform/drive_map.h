// The drive map: how the Windows-shaped folder texts that the suite stores
// ("D:\Photos\", "\\nas\photos\2024\") name Linux folders on this computer.
// Each root, a drive letter or a network root, names one Linux folder; the
// host fills the map from its settings, one line per root:
//
//   D: = /media/usb-photos
//   \\nas\photos = /mnt/nas-photos        (or //nas/photos = /mnt/nas-photos)
//
// Without a line for C: the map gives C: the root file system.
//
// Windows-shaped texts are in the program's code page (Windows-1252); Linux
// paths are in the file system's encoding (UTF-8), as std::filesystem takes them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/variables.h"

namespace platform {

struct DriveRoot {
  // "D:" (the letter in upper case) or a network root "\\SERVER" or
  // "\\SERVER\SHARE" as the settings write it (backslashes, letter case kept).
  std::string root;
  std::string folder;  // absolute Linux folder, no trailing slash except "/"
  bool isNetwork() const { return root.size() > 2 && root[0] == '\\'; }
};

struct DriveMap {
  std::vector<DriveRoot> roots;
  // The root of a drive letter (either case); nullptr when the letter is not mapped.
  const DriveRoot* letter(char letter) const;
};

// C: = "/".
DriveMap defaultDriveMap();

// One settings line. nullopt with `error` empty for a blank line or a comment
// (starting with '#' or ';'); nullopt with `error` set when the line cannot be
// read (no '=', a root that is neither a letter nor \\server[\share], a
// folder that is not absolute or holds "..").
std::optional<DriveRoot> parseDriveMapLine(std::string_view line, std::string& error);
// The map from the settings lines: the default map, each line replacing the
// root of the same name (ignoring letter case) or adding one. Lines that cannot
// be read are left out; their errors (with the line's text) go to `errors`.
DriveMap parseDriveMap(const std::vector<std::string>& lines, std::vector<std::string>* errors = nullptr);

// The Linux path for a Windows-shaped path, or the reason there is none.
struct LinuxPath {
  std::string path;    // empty when not ok
  std::string reason;  // empty when ok; plain words for the user (Windows-1252)
  bool ok() const { return reason.empty(); }
};
// Maps a drive path ("d:\Photos\IMG.JPG") or a network path through the
// longest matching root (roots compare ignoring letter case). Each part after
// the root is found on disk ignoring letter case when the exact name is not
// there (files written on Windows mix case); parts not on disk stay as written.
// A path with a ".." part, a NUL character, no drive or network root, or a root
// the map does not know gives no path and the reason, so no path outside the
// mapped folders is ever formed. A trailing separator is kept.
LinuxPath toLinux(const DriveMap& map, const std::string& windowsPath);

// The Windows shape of a Linux path through the root whose folder holds it
// most closely (longest folder; symbolic links followed when the path as written
// lies under no root): "D:\Photos\Garden" and with `asFolder` a trailing
// backslash. nullopt when no root holds the path, or a name in it has a
// character the code page cannot hold.
std::optional<std::string> toWindows(const DriveMap& map, const std::string& linuxPath, bool asFolder = false);

// The map as the host hands it to the programs: the session array `pudrivemap`
// (column 1 the root, column 2 the Linux folder). driveMapOf gives the default
// map when the variable is missing.
inline constexpr const char* kDriveMapVariable = "pudrivemap";
void storeDriveMap(runtime::Variables& vars, const DriveMap& map);
DriveMap driveMapOf(const runtime::Variables& vars);

}  // namespace platform
