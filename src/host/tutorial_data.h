// The program's own tutorial, written at first start into the per-computer
// table `tutorial` in English and German: it leads a new user through adding
// a container, choosing its source and finding it again in the browser. The
// host's menu starts a tutorial with startTutorial().
#pragma once

#include <string>
#include <vector>

#include "host/captions_data.h"
#include "runtime/runtime.h"

namespace host {

// The number and title of the program's own tutorial.
constexpr long long kOwnTutorialNo = 1;
inline constexpr const char* kOwnTutorialTitle = "Getting started with Pots";
// The program code under which the menu's Help pad starts that tutorial.
inline constexpr const char* kTutorialProgram = "GAT628";

// The starting rows of `tutorial`: every step of the program's own tutorial.
std::vector<TableRow> tutorialRows();

// Starts tutorial `tutorno` as the suite's menu does: sets `tutison`, `tutorno`
// and `tutorde` (the title of the program's own tutorial, else "Tutorial" and
// the number) and runs GA628, whose browser primes the tutorial. False when the
// program did not start.
bool startTutorial(runtime::Runtime& rt, long long tutorno);

}  // namespace host
