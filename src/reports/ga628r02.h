// The container profile printouts of the pot profile editor, both fed by the
// one-row cursor `outfile` (containers/pot_profile_outfile.h), portrait A4:
//   GA628R01 (profile)  the profile without the photo: code, description, type,
//                       material, quantity, total cost, buy date, frost-proof
//                       text, origin and source, then the size and the notes
//                       (memo texts, wrapped; the block grows to hold them)
//   GA628R02            the same with the photo at the top right, shown
//                       through MYUDF from the columns `filename` and `MemoBin`
// The container register GA628R01 of the browser is reports/ga628r01.h; the
// profile keeps that report's name because the suite prints the profile
// without a photo under it.
#pragma once

#include <string>

#include "runtime/message_service.h"
#include "runtime/report_layout.h"

namespace reports {

// The profile without the photo (name "GA628R01").
const runtime::report::Layout& ga628r01Profile();
// The profile with the photo (name "GA628R02").
const runtime::report::Layout& ga628r02();

// The folder JPGTEMP under the current folder, where photos are written for printing.
std::string jpgTempFolder();

// True when JPGTEMP is a real folder or missing (MYUDF makes it). A symbolic
// link of that name (or a file) is refused: writing or deleting photos through
// it could reach outside the home folder.
bool jpgTempUsable();
// As jpgTempUsable, and tells the user in a message box when it is refused.
bool checkJpgTemp(runtime::MessageService& messages);

// MYUDF(file name, picture bytes): nothing when JPGTEMP is refused (above);
// otherwise makes JPGTEMP under the current folder when it is missing, writes the bytes to a file of that name there (replacing any
// file or link of that name) and returns its path, "./JPGTEMP/" followed by
// the name. A name that would leave JPGTEMP (empty, "." or "..", or holding a
// "/" or "\") is refused: nothing is written and the result is empty; so it is
// when the file cannot be written. Names are in Windows-1252.
std::string MYUDF(const std::string& fileName, const std::string& bytes);

// Deletes every file with the extension jpg (any letter case) in JPGTEMP;
// nothing when JPGTEMP is refused.
void removeJpgTempFiles();

}  // namespace reports
