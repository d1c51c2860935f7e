// Photo folders: the shared table `paths` (one record per folder that holds
// photos, in the database folder `fipath`), its rules, the full path of a
// photo, the folder picking list `pths` and a folder's photographer, location
// and last-used time. Folder texts stay as the suite's Windows workstations
// store them ("C:\Photos\", "\\nas\photos\"); the drive map of the platform
// layer finds them on this computer.
#pragma once

#include <QObject>
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/runtime.h"

namespace g6common {

// The text without blanks at either end (ALLTRIM).
std::string alltrim(std::string_view text);

// The suite's full path of a photo: `picpath` trimmed (it ends in a
// backslash), the file name trimmed in capitals, a dot and the file type trimmed.
std::string photoFullPath(const std::string& picpath, const std::string& picfname, const std::string& picftype);

// Two folder texts name the same folder: trimmed, whole, ignoring letter case.
bool sameFolder(const std::string& a, const std::string& b);

// The folder code for a folder text: the code of the first record (order
// `pathcd`) whose `picpath` is the same folder, with its record number; for a
// new folder the code one above the highest, or 1 in a table without records,
// and record number 0. Opens `paths` when it is closed and closes it again.
struct FolderCode {
  int pathcd = 1;
  uint32_t recno = 0;  // 0: no record yet
};
FolderCode folderCode(runtime::Runtime& rt, const std::string& folderText);
// Appends the record of a new photo folder: `pathP` true, the other flags
// false, no photographer, location or last-used time.
void addPhotoFolder(runtime::Runtime& rt, int pathcd, const std::string& folderText);

// The photo of a record that points into `paths`, looked for on this computer.
struct PhotoFile {
  std::string fullPath;  // the suite's full path (photoFullPath); empty when the folder has no record
  std::string file;      // the Linux file, its name found ignoring letter case; empty when not formed
  bool found = false;    // the file exists
  std::string reason;    // why it was not found: "ERROR: Not found in PATHS", an unmapped
                         // drive, a folder text with ".."; empty when the file is only missing
};
PhotoFile findPhoto(runtime::Runtime& rt, int picpathcd, const std::string& picfname, const std::string& picftype);

// Fills the session array `pths` from `paths`: one row per photo folder
// (`pathP` true): the folder trimmed, a network folder with one leading blank;
// its code; its `lastdttime`; sorted on the text. "None", `initno`, "" when
// no folder qualifies.
void G6FillPTHS(runtime::Runtime& rt);
// Sets the folder's `lastdttime` to now; a code without a record changes nothing.
void setlastDtTime(runtime::Runtime& rt, int papathcd);
// Sets the form's properties `papicowner` and `palocationno` to the folder's
// photographer and location, 0 and 0 when the code has no record.
void getPathPhotog(runtime::Runtime& rt, QObject& parmform, int parmpathcd);
// Stores photographer and location on the folder and sets its `lastdttime`
// to now; nothing happens when the code has no record.
void setPathPhotog(runtime::Runtime& rt, int parmpathcd, int picowner, int locationno);

// The photographer and location lists from the open tables `photogrs` and
// `locatns` in their current order: name, code, record number, sorted on the
// name; "None" with `initno` twice when the table is empty.
runtime::Array fillPHOTOGS(runtime::Runtime& rt);
runtime::Array fillLOCNS(runtime::Runtime& rt);

}  // namespace g6common
