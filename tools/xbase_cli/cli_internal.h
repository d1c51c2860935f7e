// Pieces shared by the commands of the `xbase` tool: parsed arguments, the
// table's code page, and one command function per verb.
#pragma once

#include <istream>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "xbase/session.h"
#include "xbase_cli/codepage.h"
#include "xbase_cli/commands.h"

namespace xbase_cli {

// A command line that does not make sense: exit code 2 with the usage text.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A failure that is not the engine's (a CSV row, a code page): exit code 3.
class ToolError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Arguments {
  std::vector<std::string> positional;           // after the verb
  std::vector<std::pair<std::string, std::string>> options;  // --name [value]
  std::istream* input = nullptr;                  // what a file named "-" reads
  bool has(const std::string& name) const;
  std::optional<std::string> value(const std::string& name) const;
};

// Splits args; options in `withValue` take the next argument as their value.
Arguments parseArguments(const std::vector<std::string>& args, const std::vector<std::string>& flags,
                         const std::vector<std::string>& withValue);

// The code page of an open table, from its header mark; ToolError when the
// mark names a code page that cannot be converted.
const CodePage& tableCodePage(const xbase::WorkArea& area);
// Converts UTF-8 from the command line for the table (expressions, tag names).
std::string toTable(const std::string& utf8, const CodePage& cp);

// ToolError naming the cause when `out` has failed (a full disk, a closed pipe).
void requireWritten(std::ostream& out);

// Opens a table for a command; the file must exist (Error 1 otherwise).
xbase::WorkArea& openTable(xbase::Session& session, const std::string& path, xbase::OpenMode mode);

int cmdInfo(const Arguments& a, std::ostream& out, std::ostream& err);
int cmdDump(const Arguments& a, std::ostream& out, std::ostream& err);
int cmdCheck(const Arguments& a, std::ostream& out, std::ostream& err);
int cmdCreate(const Arguments& a, std::ostream& out, std::ostream& err);
int cmdImport(const Arguments& a, std::ostream& out, std::ostream& err);
int cmdIndex(const Arguments& a, std::ostream& out, std::ostream& err);
int cmdReindex(const Arguments& a, std::ostream& out, std::ostream& err);
int cmdRepair(const Arguments& a, std::ostream& out, std::ostream& err);

}  // namespace xbase_cli
