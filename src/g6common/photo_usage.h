// Photo file usage and renaming: where a photo (`picheads`, by `picno`) is
// used, counted into the one-record cursor `wfPHDSusage` before it may be
// deleted; whether a plant is marked on a garden-area photo; and repairing a
// photo file whose name part ends in a blank.
#pragma once

#include <string>

#include "runtime/runtime.h"

namespace g6common {

// Recreates `wfPHDSusage` with one record: `wfphrecno` (the photo's
// `picheads` record, 0 when there is none), the counts `countpopic`
// (potPICS), `countplpic` (plantpic), `countgapic` (gardpics), `countwpdet`
// (WPdets), `countwpgga` (wsGApics), `countwpgpl` (wsPlpics), each the
// records that carry the photo number, and `targetfoun` false. The suite's
// longer names (countpopics, targetfound) are cut to the ten characters a
// table's field name holds. A table whose file is missing counts 0.
void testPHDSusage(runtime::Runtime& rt, int testpicno);

// True when the photo has a `gardpics` record and `picdets` has the pair.
bool getLasooed(runtime::Runtime& rt, int papicno, int paplantno);

// For a photo at the suite's full path whose name part ends in a blank: after
// the user agrees, renames the file to the name part trimmed at both ends and
// returns the new full path; empty when the file is missing (told), has no
// extension, the new name is taken (told, also when a file of that name
// appears between the question and the rename: nothing is replaced), or the
// user says No. A rename the file system refuses goes to the installed trap.
std::string renameFile(runtime::Runtime& rt, const std::string& papthxnm);

}  // namespace g6common
