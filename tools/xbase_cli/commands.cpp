// The `xbase` tool's dispatch: verbs, their help, argument parsing, usage and exit codes.
#include "xbase_cli/commands.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <map>

#include "xbase/error.h"
#include "xbase/table_file.h"
#include "xbase_cli/cli_internal.h"
#include "xbase_cli/csv.h"
#include "xbase_cli/dbf_header.h"

namespace xbase_cli {
namespace {

// Turns a command line into one call of a verb's function and an exit code. runXbase looks the
// first argument up in the verbs() table, then either prints that entry's help or has
// parseArguments split the remaining arguments by the entry's option lists, checks the number of
// positionals and calls run. Failures below the lookup travel as exceptions and become a message
// on err and an exit code in the handlers of runXbase. Output counts as done only after a flush
// and requireWritten, so a full disk or closed pipe cannot pass for success.
const char kVersion[] = "xbase 1.1 (DBF, FPT and CDX tables)\n";

// Option names are kept without their leading "--", as parseArguments compares them. The
// positional limits are inclusive and leave out the verb itself.
struct Verb {
  int (*run)(const Arguments&, std::ostream&, std::ostream&);
  std::vector<std::string> flags, withValue;
  size_t minPositional, maxPositional;
  const char* synopsis;  // after "xbase "
  const char* help;      // what it does, its options and what mends what
};

// Built on the first call and kept until the program ends, so references and iterators into it
// stay valid. The map sorts by name, which is also the order in which usage() lists the verbs. The
// initializers follow the member order of Verb.
const std::map<std::string, Verb>& verbs() {
  static const std::map<std::string, Verb> table = {
      {"info",
       {cmdInfo, {}, {}, 1, 1, "info FILE",
        "Shows the header, the fields, the record count, the memo and index files and the tags.\n"
        "A file that is not a table is refused before anything is shown.\n"}},
      {"dump",
       {cmdDump, {"csv", "deleted"}, {"order"}, 1, 1, "dump FILE [--csv] [--deleted] [--order TAG]",
        "Prints every record, memo text included, in record order or in a tag's order.\n"
        "  --csv        CSV (UTF-8, CRLF) with the field names in the first row\n"
        "  --deleted    include deleted records (CSV: a first column _DELETED, T or F)\n"
        "  --order TAG  in the order of the tag\n"
        "Exit 1 when the header counts more records than the file holds (after printing those there are).\n"}},
      {"check",
       {cmdCheck, {}, {}, 1, 1, "check FILE",
        "Checks the structure, every record and memo reference, and every tag against the table.\n"
        "Prints one line per kind of problem with its count, the first records it concerns and\n"
        "the command that mends it. Safe while other programs use the table. Exit 1 on problems.\n"}},
      {"create",
       {cmdCreate, {}, {"codepage"}, 2, 10000,
        "create FILE NAME:TYPE[:WIDTH[:DECIMALS]][:null][:binary]... [--codepage MARK]",
        "Creates a Visual FoxPro table. Types: C N F D L M T I B Y G. A field name has 1 to 10\n"
        "letters, digits or _, a letter first. --codepage takes a code page number (1252) or a\n"
        "0x mark.\n"}},
      {"import",
       {cmdImport, {}, {}, 2, 2, "import FILE CSVFILE",
        "Appends the rows of a CSV file (first row: field names, optionally _DELETED); CSVFILE\n"
        "\"-\" reads standard input. A bad row stops the import; the rows before it stay.\n"}},
      {"index",
       {cmdIndex, {"unique", "descending"}, {"for"}, 3, 3, "index FILE TAG EXPR [--for EXPR] [--unique] [--descending]",
        "Makes (or re-makes) a tag of the structural index. Needs the table exclusively.\n"}},
      {"reindex",
       {cmdReindex, {}, {}, 1, 1, "reindex FILE",
        "Rebuilds every tag from the records. Needs the table exclusively.\n"}},
      {"repair",
       {cmdRepair, {}, {}, 1, 1, "repair FILE",
        "Mends what an interrupted write leaves: records after the header count (an append that\n"
        "did not finish) are dropped, a count larger than the file is lowered to the records\n"
        "there are, bytes after the last record are cut, bad deletion flags are cleared, field\n"
        "values and memo references that cannot be read are blanked, a memo reference sharing\n"
        "blocks with another gets a copy of its own, a missing structural index is unflagged,\n"
        "then every tag is rebuilt. Needs the table exclusively.\n"}},
  };
  return table;
}

std::string usage() {
  std::string text = "usage:";
  bool first = true;
  for (const auto& [name, verb] : verbs()) {
    // The first synopsis shares the line with "usage:"; later ones are indented by seven blanks,
    // the width of "usage: ", so that the commands line up.
    text += std::string(first ? " " : "       ") + "xbase " + verb.synopsis + "\n";
    first = false;
  }
  text += "       xbase COMMAND --help | xbase --version\n";
  return text;
}

// Runs before parseArguments, so help is given even when positionals are missing or an option is
// unknown. After "--" the arguments are data, and a file named "-h" can still be passed.
bool asksForHelp(const std::vector<std::string>& args) {
  for (const auto& a : args) {
    if (a == "--") return false;
    if (a == "--help" || a == "-h") return true;
  }
  return false;
}

}  // namespace

bool Arguments::has(const std::string& name) const {
  return std::any_of(options.begin(), options.end(), [&](const auto& o) { return o.first == name; });
}

// When an option is repeated, the first one wins. A flag that was given yields an empty string and
// an absent option yields nullopt, so test the optional and not the text.
std::optional<std::string> Arguments::value(const std::string& name) const {
  for (const auto& o : options)
    if (o.first == name) return o.second;
  return std::nullopt;
}

// For dump, the arguments "t.dbf --order NAME --csv" give the positional "t.dbf" and the options
// {order, NAME} and {csv, ""}. Options and positionals may be mixed freely, and each group keeps
// its order.
Arguments parseArguments(const std::vector<std::string>& args, const std::vector<std::string>& flags,
                         const std::vector<std::string>& withValue) {
  Arguments a;
  bool onlyPositional = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& s = args[i];
    // The first "--" is dropped and ends option parsing; a second one is stored as a positional.
    if (!onlyPositional && s == "--") {
      onlyPositional = true;
    } else if (!onlyPositional && s.size() > 2 && s.compare(0, 2, "--") == 0) {
      std::string name = s.substr(2);
      if (std::find(flags.begin(), flags.end(), name) != flags.end()) {
        a.options.emplace_back(name, "");
      } else if (std::find(withValue.begin(), withValue.end(), name) != withValue.end()) {
        if (i + 1 >= args.size()) throw UsageError("--" + name + " needs a value");
        // The next argument is taken as the value whatever it looks like, even with a leading
        // dash, and the increment keeps the loop from reading it again.
        a.options.emplace_back(name, args[++i]);
      } else {
        throw UsageError("unknown option " + s);
      }
    } else {
      // Arguments with a single dash also land here, which is how the "-" for standard input
      // reaches import.
      a.positional.push_back(s);
    }
  }
  return a;
}

// A mark with no conversion becomes an error here, so callers get a reference and need no null
// test.
const CodePage& tableCodePage(const xbase::WorkArea& area) {
  uint8_t mark = area.file().codePageMark();
  const CodePage* cp = CodePage::forMark(mark);
  if (!cp) throw ToolError("the table's code page (" + codePageDescription(mark) + ") cannot be converted");
  return *cp;
}

// Rethrows a conversion failure as ToolError with the same text, so callers have one error type to
// expect.
std::string toTable(const std::string& utf8, const CodePage& cp) {
  try {
    return cp.fromUtf8(utf8);
  } catch (const CodePageError& e) {
    throw ToolError(e.what());
  }
}

xbase::WorkArea& openTable(xbase::Session& session, const std::string& path, xbase::OpenMode mode) {
  return session.use(resolveTablePath(path), {}, mode);
}

// Call it after a flush, since text still in the buffer has not had its chance to fail.
void requireWritten(std::ostream& out) {
  if (out) return;
  const int e = errno;  // names the cause only when it is one a write gives
  // errno may be left over from something else, such as a lookup of a file that does not exist.
  // Other values are therefore left out of the message, though the failure itself is still
  // reported.
  const bool fromWrite = e == ENOSPC || e == EPIPE || e == EIO || e == EFBIG || e == EBADF || e == EDQUOT;
  throw ToolError(std::string("cannot write the output") + (fromWrite ? std::string(": ") + std::strerror(e) : ""));
}

int runXbase(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  return runXbase(args, std::cin, out, err);
}

int runXbase(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
  // Asking for help prints to out and succeeds; giving no arguments prints the same text to err
  // and is a usage error.
  if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    (args.empty() ? err : out) << usage();
    return args.empty() ? kExitUsage : kExitOk;
  }
  if (args[0] == "--version") {
    out << kVersion;
    return out.flush() ? kExitOk : kExitError;
  }
  // The lookup result is tested inside the try block, so that an unknown command reaches the
  // UsageError handler and gets the usage text.
  auto it = verbs().find(args[0]);
  try {
    if (it == verbs().end()) throw UsageError("unknown command \"" + args[0] + "\"");
    const Verb& v = it->second;
    if (asksForHelp({args.begin() + 1, args.end()})) {
      out << "usage: xbase " << v.synopsis << "\n" << v.help;
      out.flush();
      requireWritten(out);
      return kExitOk;
    }
    Arguments a = parseArguments({args.begin() + 1, args.end()}, v.flags, v.withValue);
    // Only a pointer is stored, so the stream must live until run returns.
    a.input = &in;
    if (a.positional.size() < v.minPositional || a.positional.size() > v.maxPositional)
      throw UsageError("wrong number of arguments for " + args[0]);
    // Clears what earlier calls left behind, so that requireWritten does not blame an old error.
    errno = 0;
    int code = v.run(a, out, err);
    out.flush();
    // Comes before the return on purpose: if check found problems (1) but its report could not be
    // written, the result is kExitError (3).
    requireWritten(out);
    return code;
  } catch (const UsageError& e) {
    err << "xbase: " << e.what() << "\n" << usage();
    return kExitUsage;
  } catch (const xbase::Error& e) {
    err << "xbase: error " << e.number() << ": " << e.what() << "\n";
    return kExitError;
  } catch (const std::exception& e) {
    // Must stay the last handler, because one placed after it would not be reached by types
    // derived from std::exception.
    err << "xbase: " << e.what() << "\n";
    return kExitError;
  }
}

}  // namespace xbase_cli
