// The programs this host runs, by program code.
#include "host/host.h"
#include "host/tutorial_data.h"
#include "runtime/program_registry.h"
#include "screens/ga628_entry.h"

namespace host {

void addSuitePrograms(runtime::ProgramRegistry& programs) {
  programs.add("GA628", screens::ga628Entry);
  // The Help pad's tutorial: starts our own tutorial and runs GA628 with it.
  programs.add(kTutorialProgram, [](runtime::Runtime& rt) { startTutorial(rt, kOwnTutorialNo); });
}

}  // namespace host
