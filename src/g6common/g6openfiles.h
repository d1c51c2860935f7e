// The suite's common start-up step for programs that work on the whole garden
// database: opens every shared table, notes which optional fields and index
// orders the database has, builds the session's standard picking lists, loads
// the garden configuration and warns when tables of a newer version are missing.
#pragma once

#include <string>

namespace runtime {
class Runtime;
}

namespace g6common {

// The empty-choice markers of programs that open the suite this way (not the
// ones this program's own start sets).
inline constexpr double kSuiteInitno = 99999999999.0;  // eleven nines
inline const std::string kSuiteInitchar(14, 'x');

inline constexpr const char* kNewFilesMissing =
    "One or more new files are missing\r\rUnder the File tab use program Special-GA912\r"
    "The latest version will create the missing files";

// Opens the tables shared from m.fipath (parametr and clipbord from the current
// folder, clipbord made there when missing), in the suite's order; sets
// m.zvreadonly, m.hassspindx, m.fieldpic, m.hasseq, m.hybgfield, m.hybspfield,
// m.hascondseq, m.newfiles and m.filemissing; fills ssp, picset, tlkset, gr,
// area, newa, plts, grps and ftyp with their indexes; loads the main grconfig
// record into session variables (marking the first in order opmode main when
// none is). A missing table of the newer versions (ssptypes, potTypes, potFills,
// potPICS) is told once at the end; any other missing table is an engine error.
void G6openfiles(runtime::Runtime& rt);

}  // namespace g6common
