// `xbase dump FILE [--csv] [--deleted] [--order TAG]`: every record, memo text
// included, in record order or in a tag's order. Deleted records are left out
// unless --deleted is given; then the CSV gains a first column _DELETED (T/F)
// and the plain listing marks them with '*'. A header that counts more records
// than the file holds is reported on stderr after the records there are (exit 1).
//
// Speed: records in record order come from the table's bulk reader, memos
// through the memo read-ahead into one reused buffer; CSV text that needs no decoding (plain ASCII
// text, numbers already in printed form, valid dates) is copied from the bytes,
// everything else goes through fieldToText; lines go out about 64 KiB at a time.
#include <array>
#include <cstdio>
#include <optional>
#include <string_view>

#include "xbase/table_file.h"
#include "xbase/text_case.h"
#include "xbase_cli/cli_internal.h"
#include "xbase_cli/csv.h"
#include "xbase_cli/dbf_header.h"
#include "xbase_cli/field_text.h"
#include "xbase_cli/look_lock.h"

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

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// An N or F field whose text is already what formatNumber prints: [-]digits
// with exactly the field's decimals, no leading zero, at most 15 digits (so
// the double read from it prints back to the same digits), not a negative zero.
bool numberPrintsAsWritten(std::string_view t, int decimals) {
  size_t i = 0;
  const bool negative = !t.empty() && t[0] == '-';
  if (negative) ++i;
  const size_t intStart = i;
  while (i < t.size() && isDigit(t[i])) ++i;
  const size_t intDigits = i - intStart;
  if (intDigits == 0 || (intDigits > 1 && t[intStart] == '0')) return false;
  size_t fracDigits = 0;
  if (i < t.size() && t[i] == '.') {
    const size_t fracStart = ++i;
    while (i < t.size() && isDigit(t[i])) ++i;
    fracDigits = i - fracStart;
    if (fracDigits == 0) return false;
  }
  if (i != t.size() || fracDigits != static_cast<size_t>(decimals) || intDigits + fracDigits > 15) return false;
  if (negative && t.find_first_not_of("-0.") == std::string_view::npos) return false;
  return true;
}

// A D field's "YYYYMMDD" as formatIsoDate prints it, or "" for a blank date;
// false when the text is not a valid date (the decoder then decides).
bool isoDate(std::string_view t, std::array<char, 10>& out, std::string_view& text) {
  if (t.size() != 8) return false;
  if (xbase::trimBoth(t).empty()) {
    text = {};
    return true;
  }
  for (char c : t)
    if (!isDigit(c)) return false;
  const int y = (t[0] - '0') * 1000 + (t[1] - '0') * 100 + (t[2] - '0') * 10 + (t[3] - '0');
  const int m = (t[4] - '0') * 10 + (t[5] - '0'), d = (t[6] - '0') * 10 + (t[7] - '0');
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  if (y < 1 || m < 1 || m > 12 || d < 1 || d > kDays[m - 1] + (m == 2 && leap)) return false;
  out = {t[0], t[1], t[2], t[3], '-', t[4], t[5], '-', t[6], t[7]};
  text = std::string_view(out.data(), out.size());
  return true;
}

// The CSV text of a field, as fieldToText gives it, when it can be had without
// decoding: character, number and date fields from the record's bytes, memo
// text that needs no conversion from the memo read into `memo` (one buffer
// reused for every record; `date` holds a date's text); nullopt otherwise.
std::optional<std::string_view> directText(const xbase::TableFile& file, const std::string& record, int i,
                                           const CodePage& cp, std::string& memo, std::array<char, 10>& date) {
  const xbase::FieldInfo& f = file.fields()[i];
  switch (f.type) {
    case 'C': case 'M': case 'N': case 'F': case 'D': break;
    default: return std::nullopt;
  }
  if (isBinaryField(f) || file.isNull(record, i)) return std::nullopt;
  const std::string_view raw(record.data() + f.offset, static_cast<size_t>(f.width));
  if (f.type == 'N' || f.type == 'F') {
    std::string_view t = xbase::trimBoth(raw);
    if (!numberPrintsAsWritten(t, f.decimals)) return std::nullopt;
    return t;
  }
  if (f.type == 'D') {
    std::string_view text;
    if (!isoDate(raw, date, text)) return std::nullopt;
    return text;
  }
  if (f.type == 'M') {
    memo.clear();
    file.appendMemo(record, i, memo, xbase::TableFile::MemoRead::Ahead);
    if (!cp.passesThrough(memo)) return std::nullopt;
    return std::string_view(memo);
  }
  const std::string_view text = xbase::trimRight(raw);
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
      requireWritten(out);  // stop at a full disk or a closed pipe
    }
  };
  try {
    if (a.value("order")) {
      for (area.goTop(); !area.eof(); area.skip())
        emit(area.recno(), area.isDeleted(), [&](int i) { return area.get(i); }, noDirectText);
    } else {
      // Record order: read the records in bulk rather than one by one.
      xbase::TableFile& file = area.file();
      std::string memo;
      std::array<char, 10> date;
      file.forEachRecord([&](uint32_t recno, const std::string& record) {
        bool deleted = xbase::TableFile::isDeleted(record);
        if (!deleted || withDeleted)
          emit(
              recno, deleted, [&](int i) { return file.decode(record, i, xbase::TableFile::MemoRead::Ahead); },
              [&](int i) { return directText(file, record, i, cp, memo, date); });
        return true;
      });
    }
  } catch (...) {
    out << pending;  // the records before a damaged one still come out
    throw;
  }
  out << pending;
  out.flush();
  requireWritten(out);
  // A header that counts more records than the file holds: what there is has
  // been printed; say the rest is missing.
  {
    LookLock hold(area.file(), 0);
    RawHeader h = readRawHeader(area.path());
    if (h.recordCount > h.recordsPresent()) {
      err << "xbase: " << area.path() << ": the header counts " << h.recordCount << " records but the file holds "
          << h.recordsPresent() << "; the rest are missing (truncated)\n";
      return kExitProblems;
    }
  }
  if (area.needsReindex()) {
    err << "xbase: tag " << cp.toUtf8(area.order()) << " of " << path
        << " has entries that no longer match their records; it needs a reindex (xbase reindex)\n";
    return kExitProblems;
  }
  return kExitOk;
}

}  // namespace xbase_cli
