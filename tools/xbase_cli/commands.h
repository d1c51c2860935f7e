// The `xbase` command-line tool as a function, so that tests can run it in process.
//
//   xbase info FILE
//   xbase dump FILE [--csv] [--deleted] [--order TAG]
//   xbase check FILE
//   xbase create FILE NAME:TYPE[:WIDTH[:DECIMALS]][:null][:binary]... [--codepage MARK]
//   xbase import FILE CSVFILE
//   xbase index FILE TAG EXPR [--for EXPR] [--unique] [--descending]
//   xbase reindex FILE
//   xbase repair FILE
//   xbase COMMAND --help, xbase --version
//
// Text on the command line and in CSV files is UTF-8, converted to and from the
// table's code page. Exit codes: 0 ok, 1 problems found by check, 2 usage,
// 3 error (engine errors print their number and message; also when the
// output cannot be written).
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace xbase_cli {

enum ExitCode { kExitOk = 0, kExitProblems = 1, kExitUsage = 2, kExitError = 3 };

// args excludes the program name; `in` is what a CSV file named "-" reads
// (standard input in the first form).
int runXbase(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int runXbase(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace xbase_cli
