// Program codes and their entries.
#include "runtime/program_registry.h"

#include "runtime/error_traps.h"
#include "runtime/runtime.h"

namespace runtime {

// Keeps program entries in a map under normalised codes and runs them on request. Adding, testing
// and launching must normalise alike, or a registered code would not be found.
void ProgramRegistry::add(const std::string& code, Entry entry) {
  entries_[Variables::normalise(code)] = std::move(entry);
}

bool ProgramRegistry::contains(const std::string& code) const {
  return entries_.count(Variables::normalise(code)) > 0;
}

std::vector<std::string> ProgramRegistry::codes() const {
  std::vector<std::string> out;
  for (const auto& [code, entry] : entries_) out.push_back(code);
  return out;
}

bool ProgramRegistry::launch(const std::string& code) {
  auto it = entries_.find(Variables::normalise(code));
  if (it == entries_.end()) {
    rt_.messages().show("Program " + code + " not found", "Warning", MsgIcon::Exclamation);
    return false;
  }
  Entry entry = it->second;  // the entry may register or replace programs
  // False also covers an error that the guard handed to the trap; with trapping switched off, the
  // error passes on to the caller instead.
  return rt_.traps().guard([&] { entry(rt_); });
}

}  // namespace runtime
