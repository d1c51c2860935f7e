// The `xbase` tool's dispatch: verbs, argument parsing, usage and exit codes.
#include "xbase_cli/commands.h"

#include <algorithm>
#include <map>

#include "xbase/error.h"
#include "xbase/table_file.h"
#include "xbase_cli/cli_internal.h"
#include "xbase_cli/csv.h"
#include "xbase_cli/dbf_header.h"

namespace xbase_cli {
namespace {

const char kUsage[] =
    "usage: xbase info FILE\n"
    "       xbase dump FILE [--csv] [--deleted] [--order TAG]\n"
    "       xbase check FILE\n"
    "       xbase create FILE NAME:TYPE[:WIDTH[:DECIMALS]][:null][:binary]... [--codepage MARK]\n"
    "       xbase import FILE CSVFILE\n"
    "       xbase index FILE TAG EXPR [--for EXPR] [--unique] [--descending]\n"
    "       xbase reindex FILE\n";

}  // namespace

bool Arguments::has(const std::string& name) const {
  return std::any_of(options.begin(), options.end(), [&](const auto& o) { return o.first == name; });
}

std::optional<std::string> Arguments::value(const std::string& name) const {
  for (const auto& o : options)
    if (o.first == name) return o.second;
  return std::nullopt;
}

Arguments parseArguments(const std::vector<std::string>& args, const std::vector<std::string>& flags,
                         const std::vector<std::string>& withValue) {
  Arguments a;
  bool onlyPositional = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& s = args[i];
    if (!onlyPositional && s == "--") {
      onlyPositional = true;
    } else if (!onlyPositional && s.size() > 2 && s.compare(0, 2, "--") == 0) {
      std::string name = s.substr(2);
      if (std::find(flags.begin(), flags.end(), name) != flags.end()) {
        a.options.emplace_back(name, "");
      } else if (std::find(withValue.begin(), withValue.end(), name) != withValue.end()) {
        if (i + 1 >= args.size()) throw UsageError("--" + name + " needs a value");
        a.options.emplace_back(name, args[++i]);
      } else {
        throw UsageError("unknown option " + s);
      }
    } else {
      a.positional.push_back(s);
    }
  }
  return a;
}

const CodePage& tableCodePage(const xbase::WorkArea& area) {
  uint8_t mark = area.file().codePageMark();
  const CodePage* cp = CodePage::forMark(mark);
  if (!cp) throw ToolError("the table's code page (" + codePageDescription(mark) + ") cannot be converted");
  return *cp;
}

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

int runXbase(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  struct Verb {
    int (*run)(const Arguments&, std::ostream&, std::ostream&);
    std::vector<std::string> flags, withValue;
    size_t minPositional, maxPositional;
  };
  static const std::map<std::string, Verb> verbs = {
      {"info", {cmdInfo, {}, {}, 1, 1}},
      {"dump", {cmdDump, {"csv", "deleted"}, {"order"}, 1, 1}},
      {"check", {cmdCheck, {}, {}, 1, 1}},
      {"create", {cmdCreate, {}, {"codepage"}, 2, 10000}},
      {"import", {cmdImport, {}, {}, 2, 2}},
      {"index", {cmdIndex, {"unique", "descending"}, {"for"}, 3, 3}},
      {"reindex", {cmdReindex, {}, {}, 1, 1}},
  };
  if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    (args.empty() ? err : out) << kUsage;
    return args.empty() ? kExitUsage : kExitOk;
  }
  auto it = verbs.find(args[0]);
  try {
    if (it == verbs.end()) throw UsageError("unknown command \"" + args[0] + "\"");
    const Verb& v = it->second;
    Arguments a = parseArguments({args.begin() + 1, args.end()}, v.flags, v.withValue);
    if (a.positional.size() < v.minPositional || a.positional.size() > v.maxPositional)
      throw UsageError("wrong number of arguments for " + args[0]);
    return v.run(a, out, err);
  } catch (const UsageError& e) {
    err << "xbase: " << e.what() << "\n" << kUsage;
    return kExitUsage;
  } catch (const xbase::Error& e) {
    err << "xbase: error " << e.number() << ": " << e.what() << "\n";
    return kExitError;
  } catch (const std::exception& e) {
    err << "xbase: " << e.what() << "\n";
    return kExitError;
  }
}

}  // namespace xbase_cli
