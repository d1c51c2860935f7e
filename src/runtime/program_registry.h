// Program codes ("GA628") mapped to their entries. The host registers every
// program it can run; launching runs the entry, which normally opens the
// program's first screen and returns while the host's event loop goes on.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace runtime {

class Runtime;

class ProgramRegistry {
 public:
  using Entry = std::function<void(Runtime&)>;

  explicit ProgramRegistry(Runtime& rt) : rt_(rt) {}
  ProgramRegistry(const ProgramRegistry&) = delete;
  ProgramRegistry& operator=(const ProgramRegistry&) = delete;

  // Registers (or replaces) the entry of a program code; codes compare case-insensitively.
  void add(const std::string& code, Entry entry);
  bool contains(const std::string& code) const;
  std::vector<std::string> codes() const;  // upper case, sorted

  // Runs the entry of `code` inside the error guard (an error inside the entry
  // goes to the installed trap) and returns true when it ran to its end. An
  // unknown code shows "Program CODE not found" (title "Warning", exclamation
  // icon) and returns false; so does an entry stopped by an error.
  bool launch(const std::string& code);

 private:
  Runtime& rt_;
  std::map<std::string, Entry> entries_;
};

}  // namespace runtime
