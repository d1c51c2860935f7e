// corrupt(): records and reports a malformed file.
#include "xbase/corruption.h"

#include "xbase/error.h"

namespace xbase {

namespace {
// Each thread has its own report, and it keeps its contents after the error is caught, until that
// thread's next corrupt().
thread_local CorruptionReport last;

const char* whatItIs(int number) {
  switch (number) {
    case kNotATable: return "is not a table";
    case kMemoFileInvalid: return "memo file is missing or is invalid";
    case kIndexMismatch: return "index does not match the table";
    default: return "is damaged";
  }
}
}  // namespace

// Filled before the throw, so a handler can still read the report. The default `at` is evaluated
// at the call, so `where` names the caller's check.
void corrupt(int number, const std::string& file, const std::string& problem, std::source_location at) {
  last.number = number;
  last.file = file;
  last.problem = problem;
  last.where = std::string(at.function_name()) + ":" + std::to_string(at.line());
  throw Error(number, file + " " + whatItIs(number) + ": " + problem);
}

const CorruptionReport& lastCorruption() { return last; }

}  // namespace xbase
