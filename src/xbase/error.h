// The engine's one error type: the run-time's error number and a message in
// plain words that names the file or item concerned.
#pragma once

#include <stdexcept>
#include <string>

namespace xbase {

// The run-time's error numbers that the engine raises.
enum ErrorNumber : int {
  kFileNotFound = 1,          // File does not exist
  kFileInUse = 3,             // File is in use (opened exclusively here)
  kRecordOutOfRange = 5,      // Record is out of range
  kDataTypeMismatch = 9,      // Data type mismatch
  kSyntaxError = 10,          // Syntax error (in an expression)
  kInvalidArgument = 11,      // Function argument value, type, or count is invalid
  kVariableNotFound = 12,     // Variable/field not found
  kAliasNotFound = 13,        // Alias is not found
  kNotATable = 15,            // Not a table
  kNoIndexOrder = 26,         // Table has no index order set
  kMemoFileInvalid = 41,      // Memo file is missing or is invalid
  kNoTableOpen = 52,          // No table is open in the current work area
  kFileInUseByAnother = 108,  // File is in use by another user
  kRecordInUseByAnother = 109,// Record is in use by another user
  kTableReadOnly = 111,       // Cannot update the cursor because it is read-only
  kIndexMismatch = 114,       // Index does not match the table
  kInvalidPath = 202,         // Invalid path or file name
  kFileExists = 7,            // File already exists
  kCannotCreateFile = 1102,   // Cannot create file
  kReadError = 1104,          // Error reading file
  kWriteError = 1105,         // Error writing to file
  kTagNotFound = 1683,        // Index tag is not found
  kAccessDenied = 1705,       // File access is denied
  kStructuralCdxNotFound = 1707,  // Structural .CDX file is not found
  kUniquenessViolated = 1884, // Uniqueness of index is violated
  kAliasInUse = 24,           // Alias name is already in use
  kNumericOverflow = 39,      // Numeric overflow (a value too large for an I or Y field)
  kFieldRejectsNull = 1581,   // Field does not accept null values
};

class Error : public std::runtime_error {
 public:
  Error(int number, const std::string& message) : std::runtime_error(message), number_(number) {}
  int number() const { return number_; }

 private:
  int number_;
};

}  // namespace xbase
