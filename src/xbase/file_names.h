// File names as the suite's Windows workstations write them: a table
// `calls.dbf` may sit next to `calls.FPT` and `calls.CDX`. Lookups of the
// companion files (and of a table named without its extension) ignore case.
#pragma once

#include <string>

#include "xbase/text_case.h"  // equalsIgnoringCase, upperAscii

namespace xbase {

// `path` itself when it exists, else a file in the same folder whose name
// matches ignoring ASCII case; "" when there is none.
std::string findFileIgnoringCase(const std::string& path);
// `path` with its extension replaced by `extension` (".fpt"); the new extension
// takes the case of the old one (calls.DBF -> calls.FPT).
std::string withExtension(const std::string& path, const std::string& extension);
// The base name without folder and extension ("pots" for /db/POTS.DBF).
std::string baseName(const std::string& path);

}  // namespace xbase
