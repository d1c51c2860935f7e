// The programs this host runs, by program code.
#include "host/host.h"
#include "runtime/program_registry.h"
#include "screens/ga628_entry.h"

namespace host {

void addSuitePrograms(runtime::ProgramRegistry& programs) {
  programs.add("GA628", screens::ga628Entry);
}

}  // namespace host
