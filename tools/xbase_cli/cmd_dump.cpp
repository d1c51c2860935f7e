// `xbase dump FILE [--csv] [--deleted] [--order TAG]`: every record, memo text
// included, in record order or in a tag's order. Deleted records are left out
// unless --deleted is given; then the CSV gains a first column _DELETED (T/F)
// and the plain listing marks them with '*'.
#include <cstdio>
#include <optional>
#include <string_view>

#include "xbase/table_file.h"
#include "xbase_cli/cli_internal.h"
#include "xbase_cli/csv.h"
#include "xbase_cli/field_text.h"

namespace xbase_cli {
namespace {

// The plain listing shows line breaks and back slashes escaped, binary values in hex.
std::string plainText(const xbase::FieldInfo& f, const xbase::Value& v, const CodePage& cp) {
  if (v.isNull()) return ".NULL.";
  std::string s = fieldToText(f, v, cp);
  if (isBinaryField(f)) {
    std::string hex = "0x";
    char buf[4];
    for (size_t i = 0; i < s.size() && i < 64; ++i) {
      std::snprintf(buf, sizeof buf, "%02X", static_cast<unsigned char>(s[i]));
      hex += buf;
    }
    if (s.size() > 64) hex += "...";
    return s.empty() ? "" : hex;
  }
  std::string o;
  for (char c : s) {
    if (c == '\n') o += "\\n";
    else if (c == '\r') o += "\\r";
    else if (c == '\\') o += "\\\\";
    else o += c;
  }
  return o;
}

// The CSV text of a character or memo field, as fieldToText gives it, when no
// conversion is needed: from the record's bytes, or from the memo kept in
// `memo`; nullopt otherwise.
std::optional<std::string_view> directText(const xbase::TableFile& file, const std::string& record, int i,
                                           const CodePage& cp, xbase::Value& memo) {
  const xbase::FieldInfo& f = file.fields()[i];
  if ((f.type != 'C' && f.type != 'M') || isBinaryField(f) || file.isNull(record, i)) return std::nullopt;
  if (f.type == 'M') {
    memo = file.decode(record, i, xbase::TableFile::MemoRead::Ahead);
    if (memo.type() != xbase::ValueType::Character || !cp.passesThrough(memo.character())) return std::nullopt;
    return std::string_view(memo.character());
  }
  std::string_view text(record.data() + f.offset, static_cast<size_t>(f.width));
  size_t end = text.find_last_not_of(' ');
  text = end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
  if (!cp.passesThrough(text)) return std::nullopt;
  return text;
}

std::optional<std::string_view> noDirectText(int) { return std::nullopt; }

}  // namespace

int cmdDump(const Arguments& a, std::ostream& out, std::ostream& err) {
  const std::string& path = a.positional[0];
  xbase::Session session;
  bool withDeleted = a.has("deleted");
  session.deleted = !withDeleted;
  xbase::WorkArea& area = openTable(session, path, xbase::OpenMode::ReadOnly);
  const CodePage& cp = tableCodePage(area);
  if (auto tag = a.value("order")) area.setOrder(toTable(*tag, cp));
  const auto& fields = area.fields();
  bool csv = a.has("csv");

  std::string line;
  if (csv) {
    if (withDeleted) line += "_DELETED,";
    for (size_t i = 0; i < fields.size(); ++i) {
      if (i) line += ',';
      appendCsvField(line, cp.toUtf8(fields[i].name));
    }
    line += "\r\n";
    out << line;
  }
  // Lines are gathered and written about 64 KiB at a time.
  std::string pending;
  // One record's line, from a field reader for the record at hand and one that
  // gives a field's CSV text straight from the record's bytes when it can.
  auto emit = [&](uint32_t recno, bool deleted, const auto& value, const auto& direct) {
    const size_t start = pending.size();
    try {
      if (csv) {
        if (withDeleted) pending += deleted ? "T," : "F,";
        for (size_t i = 0; i < fields.size(); ++i) {
          if (i) pending += ',';
          if (auto text = direct(static_cast<int>(i)))
            appendCsvField(pending, *text);
          else
            appendCsvField(pending, fieldToText(fields[i], value(static_cast<int>(i)), cp));
        }
        pending += "\r\n";
      } else {
        char head[24];
        std::snprintf(head, sizeof head, "%8u %c", recno, deleted ? '*' : ' ');
        pending += head;
        for (size_t i = 0; i < fields.size(); ++i) {
          pending += i ? " | " : " ";
          pending += plainText(fields[i], value(static_cast<int>(i)), cp);
        }
        pending += '\n';
      }
    } catch (...) {
      pending.resize(start);  // no half line
      throw;
    }
    if (pending.size() >= (1u << 16)) {
      out << pending;
      pending.clear();
    }
  };
  try {
    if (a.value("order")) {
      for (area.goTop(); !area.eof(); area.skip())
        emit(area.recno(), area.isDeleted(), [&](int i) { return area.get(i); }, noDirectText);
    } else {
      // Record order: read the records in bulk rather than one by one.
      xbase::TableFile& file = area.file();
      xbase::Value memo;
      file.forEachRecord([&](uint32_t recno, const std::string& record) {
        bool deleted = xbase::TableFile::isDeleted(record);
        if (!deleted || withDeleted)
          emit(
              recno, deleted, [&](int i) { return file.decode(record, i, xbase::TableFile::MemoRead::Ahead); },
              [&](int i) { return directText(file, record, i, cp, memo); });
        return true;
      });
    }
  } catch (...) {
    out << pending;  // the records before a damaged one still come out
    throw;
  }
  out << pending;
  out.flush();
  return kExitOk;
}

}  // namespace xbase_cli
