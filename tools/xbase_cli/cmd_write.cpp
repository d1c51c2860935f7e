// The commands that change files: `xbase create`, `xbase import`,
// `xbase index` and `xbase reindex`.
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <fstream>
#include <set>

#include "xbase/error.h"
#include "xbase/file_names.h"
#include "xbase_cli/cli_internal.h"
#include "xbase_cli/csv.h"
#include "xbase_cli/field_text.h"

namespace xbase_cli {
namespace {

// Turns command-line and CSV text into table specs and values, and leaves the storage work to a
// Session that each command opens for itself. The parse helpers check a field or code page
// argument in full and throw UsageError, so create reaches the engine only with a complete spec.
// Import handles one row at a time and appends it before reading the next, so the records before a
// bad row stay in the table. Import opens the table shared, while index and reindex open it
// exclusively. Success returns kExitOk; failures leave as exceptions.
std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  // The loop runs one step past the last character so that the final part is pushed as well. Empty
  // parts are kept: "A::B" gives three parts, and an empty string gives one empty part.
  for (size_t i = 0; i <= s.size(); ++i) {
    if (i == s.size() || s[i] == sep) {
      parts.push_back(s.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

int parseCount(const std::string& text, const std::string& what, const std::string& arg) {
  int v = 0;
  auto res = std::from_chars(text.data(), text.data() + text.size(), v);
  // The number must fill the whole text: "12x" stops at the x and is refused, and a value too
  // large for int sets res.ec. from_chars accepts a minus sign, hence the separate test for v < 0.
  if (text.empty() || res.ec != std::errc() || res.ptr != text.data() + text.size() || v < 0)
    throw UsageError("\"" + arg + "\": " + what + " \"" + text + "\" is not a number");
  return v;
}

// A name key and FOR expressions can use for a field: an ASCII letter, then
// letters, digits and _, at most 10 in all.
bool isExpressionName(const std::string& name) {
  // Plain ASCII ranges keep the answer independent of the locale and reject the bytes of
  // multi-byte UTF-8 characters.
  auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  if (name.empty() || name.size() > 10 || !letter(name[0])) return false;
  return std::all_of(name.begin(), name.end(), [&](char c) { return letter(c) || (c >= '0' && c <= '9') || c == '_'; });
}

// NAME:TYPE[:WIDTH[:DECIMALS]][:null][:binary]
xbase::FieldSpec parseFieldArgument(const std::string& arg, const CodePage& cp) {
  std::vector<std::string> parts = split(arg, ':');
  if (parts.size() < 2 || parts[0].empty() || parts[1].size() != 1)
    throw UsageError("\"" + arg + "\" is not NAME:TYPE[:WIDTH[:DECIMALS]]");
  if (!isExpressionName(parts[0]))
    throw UsageError("\"" + arg + "\": a field name has 1 to 10 letters, digits or _, a letter first "
                     "(the names an expression can use)");
  xbase::FieldSpec f;
  f.name = toTable(parts[0], cp);
  f.type = xbase::upperChar(parts[1][0]);
  // strchr also matches the terminating NUL of its list, so a zero type needs a test of its own.
  if (!std::strchr("CNFDLMTIBYG", f.type) || f.type == 0)
    throw UsageError("\"" + arg + "\": unknown field type " + parts[1]);
  // Width and decimals are optional and come before the options. In PRICE:N:8:2:null the loop
  // takes 8 as width and 2 as decimals, then stops at null, which the option loop reads. A third
  // number or an empty part also falls through to that loop and is refused there as an unknown
  // option.
  size_t i = 2;
  for (int n = 0; n < 2 && i < parts.size() && !parts[i].empty() && std::isdigit(static_cast<unsigned char>(parts[i][0]));
       ++n, ++i)
    (n == 0 ? f.width : f.decimals) = parseCount(parts[i], n == 0 ? "width" : "decimals", arg);
  for (; i < parts.size(); ++i) {
    if (strcasecmp(parts[i].c_str(), "null") == 0) f.nullable = true;
    else if (strcasecmp(parts[i].c_str(), "binary") == 0) f.binary = true;
    else throw UsageError("\"" + arg + "\": unknown field option \"" + parts[i] + "\"");
  }
  bool sized = f.type == 'C' || f.type == 'N' || f.type == 'F';
  int maxWidth = f.type == 'C' ? 254 : 20;
  if (sized && (f.width < 1 || f.width > maxWidth))
    throw UsageError("\"" + arg + "\": a " + std::string(1, f.type) + " field needs a width of 1 to " +
                     std::to_string(maxWidth));
  // B is left out here, so a width given for it goes on to the engine in the spec.
  if (!sized && f.type != 'B' && f.width != 0)
    throw UsageError("\"" + arg + "\": a " + std::string(1, f.type) + " field has a fixed width");
  // The decimal point and one digit before it need two places. A width of 8 allows up to 6
  // decimals; N:5:4 is refused because 4 is more than 3.
  if ((f.type == 'N' || f.type == 'F') && f.decimals > 0 && f.decimals > f.width - 2)
    throw UsageError("\"" + arg + "\": too many decimals for the width");
  if (f.decimals && f.type != 'N' && f.type != 'F' && f.type != 'B')
    throw UsageError("\"" + arg + "\": only N, F and B fields have decimals");
  if (f.binary && f.type != 'C' && f.type != 'M')
    throw UsageError("\"" + arg + "\": only C and M fields can be binary");
  return f;
}

// Accepts two spellings: 0x03 is the header mark itself, while 1252 is a code page number that
// markForCodePage turns into a mark. from_chars does not read a 0x prefix, so parsing starts after
// it.
uint8_t parseCodePage(const std::string& text) {
  int base = text.size() > 2 && (text[1] == 'x' || text[1] == 'X') ? 16 : 10;
  const char* begin = text.data() + (base == 16 ? 2 : 0);
  int v = 0;
  auto res = std::from_chars(begin, text.data() + text.size(), v, base);
  if (res.ec != std::errc() || res.ptr != text.data() + text.size())
    throw UsageError("--codepage \"" + text + "\" is neither a code page number nor a 0x mark");
  // The cast to uint8_t keeps only the low byte, so 0x103 would become mark 0x03; the range test
  // on v below refuses it. A known mark can still fail, since forMark returns nullptr for pages
  // that are not served.
  std::optional<uint8_t> mark = base == 16 ? std::optional<uint8_t>(v) : markForCodePage(v);
  if (!mark || v > (base == 16 ? 0xFF : 99999) || !CodePage::forMark(*mark))
    throw UsageError("--codepage " + text + ": not a code page this tool can convert");
  return *mark;
}

}  // namespace

int cmdCreate(const Arguments& a, std::ostream& out, std::ostream&) {
  xbase::TableSpec spec;
  if (auto cp = a.value("codepage")) spec.codePageMark = parseCodePage(*cp);
  const CodePage& cp = *CodePage::forMark(spec.codePageMark);
  std::set<std::string> names;
  for (size_t i = 1; i < a.positional.size(); ++i) {
    spec.fields.push_back(parseFieldArgument(a.positional[i], cp));
    // Names are compared in upper case, so name and NAME count as the same field. All arguments
    // are checked before session.create runs, so a bad one leaves no new table behind.
    if (!names.insert(xbase::upperAscii(spec.fields.back().name)).second) throw UsageError("field " + a.positional[i] + " is named twice");
  }
  xbase::Session session;
  xbase::WorkArea& area = session.create(a.positional[0], spec);
  out << "created " << area.path() << " with " << area.fields().size() << " fields\n";
  return kExitOk;
}

int cmdImport(const Arguments& a, std::ostream& out, std::ostream&) {
  const std::string& path = a.positional[0];
  const bool fromStdin = a.positional[1] == "-";
  std::ifstream file;
  if (!fromStdin) {
    file.open(a.positional[1], std::ios::binary);
    if (!file) throw ToolError("cannot read " + a.positional[1]);
  }
  std::istream& in = fromStdin ? *a.input : file;
  const std::string source = fromStdin ? "standard input" : a.positional[1];
  xbase::Session session;
  xbase::WorkArea& area = openTable(session, path, xbase::OpenMode::Shared);
  const CodePage& cp = tableCodePage(area);
  CsvReader reader(in);
  std::vector<std::string> row;
  long appended = 0;
  // Builds the error and leaves the throw to the caller. It captures reader and appended by
  // reference, so the message gives the line and count at the moment of failure.
  auto fail = [&](const std::string& message) -> ToolError {
    return ToolError(source + ": line " + std::to_string(reader.line()) + ": " + message + " (" +
                     std::to_string(appended) + " records imported before it; nothing of this row)");
  };
  try {
    if (!reader.next(row)) throw ToolError(source + " is empty: the first row must name the fields");
  } catch (const CsvError& e) {
    throw ToolError(source + ": " + e.what());
  }
  std::vector<int> columns;  // field index per column; -1 = the _DELETED column
  std::set<int> seen;
  // Maps each CSV column to a field index, so the columns may come in any order and may leave
  // fields out. _DELETED is tested before the field lookup and gets -1, because it sets the
  // deletion mark and not a value.
  for (const auto& name : row) {
    if (strcasecmp(name.c_str(), "_DELETED") == 0) {
      columns.push_back(-1);
      continue;
    }
    int i = area.fieldIndex(toTable(name, cp));
    if (i < 0) throw fail("the table has no field \"" + name + "\"");
    if (!seen.insert(i).second) throw fail("the field \"" + name + "\" is named twice");
    columns.push_back(i);
  }
  const auto& fields = area.fields();
  for (;;) {
    try {
      if (!reader.next(row)) break;
    } catch (const CsvError& e) {
      throw ToolError(source + ": " + e.what() + " (" + std::to_string(appended) +
                      " records imported before it; nothing of this row)");
    }
    // Equal sizes are what make columns[c] valid for every cell in the loop below.
    if (row.size() != columns.size())
      throw fail(std::to_string(row.size()) + " fields where the first row names " + std::to_string(columns.size()));
    std::vector<std::pair<std::string, xbase::Value>> values;
    bool deleted = false;
    // The whole row is converted before anything is appended, so a bad cell in the last column
    // still leaves nothing of its row in the table.
    for (size_t c = 0; c < row.size(); ++c) {
      if (columns[c] < 0) {
        deleted = row[c] == "T" || row[c] == "t" || row[c] == "*";
        if (!deleted && !row[c].empty() && row[c] != "F" && row[c] != "f")
          throw fail("_DELETED is \"" + row[c] + "\", not T or F");
        continue;
      }
      const auto& f = fields[static_cast<size_t>(columns[c])];
      try {
        values.emplace_back(f.name, fieldFromText(f, row[c], cp));
      } catch (const std::exception& e) {
        throw fail("field " + cp.toUtf8(f.name) + ": " + e.what());
      }
    }
    try {
      // The record must exist before it can be marked, so deleteRecord follows append and relies
      // on the new record being the current one.
      area.append(values);
      if (deleted) area.deleteRecord();
    } catch (const xbase::Error& e) {
      // Rethrown as the same type with the same number, so callers can still tell engine errors
      // apart; only the source and line are added.
      throw xbase::Error(e.number(), source + ": line " + std::to_string(reader.line()) + ": " + e.what());
    }
    ++appended;
  }
  out << "imported " << appended << " record" << (appended == 1 ? "" : "s") << " into " << area.path() << "\n";
  return kExitOk;
}

int cmdIndex(const Arguments& a, std::ostream& out, std::ostream&) {
  const std::string& path = a.positional[0];
  xbase::Session session;
  xbase::WorkArea& area = openTable(session, path, xbase::OpenMode::Exclusive);
  const CodePage& cp = tableCodePage(area);
  xbase::TagSpec spec;
  spec.name = toTable(a.positional[1], cp);
  spec.expression = toTable(a.positional[2], cp);
  if (auto f = a.value("for")) spec.forExpression = toTable(*f, cp);
  spec.unique = a.has("unique");
  spec.descending = a.has("descending");
  // The length is measured after conversion, in bytes of the table's code page. A letter that
  // takes two bytes in UTF-8 counts once here.
  if (spec.name.empty() || spec.name.size() > 10) throw UsageError("a tag name has 1 to 10 characters");
  area.indexOn(spec);
  // Prints the name as it was typed, since spec.name now holds code page bytes and not UTF-8.
  out << "tag " << a.positional[1] << " made on " << area.path() << "\n";
  return kExitOk;
}

// The exclusive open keeps other programs out while the tags are rebuilt; the count printed is
// taken after the rebuild.
int cmdReindex(const Arguments& a, std::ostream& out, std::ostream&) {
  xbase::Session session;
  xbase::WorkArea& area = openTable(session, a.positional[0], xbase::OpenMode::Exclusive);
  area.reindex();
  out << "reindexed " << area.tags().size() << " tags of " << area.path() << "\n";
  return kExitOk;
}

}  // namespace xbase_cli
