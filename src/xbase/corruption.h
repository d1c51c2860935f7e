// The one place where a malformed file is reported. Every check that finds a
// file structure it will not follow calls corrupt(), which records where the
// check failed (for tests and the check tool) and throws the run-time's error
// with a message naming the file.
#pragma once

#include <source_location>
#include <string>

namespace xbase {

struct CorruptionReport {
  int number = 0;          // the error thrown (15 table, 41 memo, 114 index)
  std::string file;
  std::string problem;     // plain words: "record length 0 in the header"
  std::string where;       // the function and line of the check that failed
};

// Throws Error(number) "<file> ...: <problem>" after recording the report.
[[noreturn]] void corrupt(int number, const std::string& file, const std::string& problem,
                          std::source_location at = std::source_location::current());

// The last corruption found by this thread (empty number when none yet).
const CorruptionReport& lastCorruption();

}  // namespace xbase
