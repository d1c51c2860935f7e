// Version numbers and detection: the program log's versions of a program
// (`getFMT`, `getOKF`), the start-up check of the database file version with
// its warning and caption mark, and `whatVer`, which works out the version of a
// database folder from the layout of its tables.
//
// `proglog` is a per-computer table, opened from the current folder.
#pragma once

#include <string>

#include "runtime/runtime.h"

namespace gaprocs {

// The `fversion` (installed database file version) of program `prgnam` in
// `proglog`, 0 when it has no record. Opens `proglog` shared in order
// `progname` and closes it again (a `proglog` already open stays open).
double getFMT(runtime::Runtime& rt, const std::string& prgnam);
// The `okversion` (file version declared right for the program), 0 when none.
double getOKF(runtime::Runtime& rt, const std::string& prgnam);

// The program's own numbers for the start-up check.
struct ProgramVersion {
  std::string code = "GA628";  // program code, looked up in proglog
  int fversion = 6;            // database file version the program needs
  int pversion = 14;           // the program's version
};

// The warning text shown when the accepted version `okversion` is not the one
// the program needs; `caption` is the form caption named in the first line.
std::string incompatibleVersionText(const std::string& caption, double okversion, double fversion,
                                    const ProgramVersion& program);

// The start-up check of a program's first screen. Reads getFMT/getOKF for the
// program code held in the session variable `progname` (the program's code
// when absent); when `okversion` is not the needed version, shows the warning
// once ("Warning", exclamation icon, OK). Returns the caption with
// "   Prog.Version:-  " and the program version appended, followed by
// " INCOMPATIBLE" when the check failed. Last sets `progname` to "GA628/14".
// Nothing is refused either way.
std::string startupVersionCheck(runtime::Runtime& rt, const std::string& caption,
                                const ProgramVersion& program = {});

// Works out the version level (0, 2, 3, 4, 5 or 6) of the database folder
// `parmpa` (ending in a path separator) from its `plants`, `dbflog`,
// `parametr` and `SEBITS.dbf`; sets the session variables `dbversion` and
// `sysissue`. Opens the three tables as `pdbflog`, `pparametr`, `pplants` and
// closes them again. A table it cannot open raises the engine's error.
void whatVer(runtime::Runtime& rt, const std::string& parmpa);
// Closes `pdbflog`, `pparametr` and `pplants`, each only if it is open.
void whatVerCLOSE(runtime::Runtime& rt);

}  // namespace gaprocs
