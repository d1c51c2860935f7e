// `xbase info FILE`: the header, the fields, the record count, the memo and
// index files and the tags with their expressions.
#include <cstdio>

#include "xbase/dbf_format.h"
#include "xbase/error.h"
#include "xbase/table_file.h"
#include "xbase_cli/cli_internal.h"
#include "xbase_cli/dbf_header.h"
#include "xbase_cli/look_lock.h"

namespace xbase_cli {
namespace {

std::string hex2(unsigned v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "0x%02X", v);
  return buf;
}

std::string tableFlags(uint8_t f) {
  std::string s = hex2(f);
  if (f & xbase::dbf::kFlagCdx) s += " structural-index";
  if (f & xbase::dbf::kFlagMemo) s += " memo";
  if (f & xbase::dbf::kFlagDbc) s += " database";
  return s;
}

}  // namespace

int cmdInfo(const Arguments& a, std::ostream& out, std::ostream&) {
  std::string path = resolveTablePath(a.positional[0]);
  // The engine opens the table before anything is printed, so a file that is
  // not a table is refused with nothing shown. The raw header is read and the
  // table opened while no append is half done (the header lock, shared), so
  // the count, the file size and the warnings agree.
  xbase::Session probe, session;
  xbase::OpenOptions withoutIndex;
  withoutIndex.readOnly = true;
  withoutIndex.withoutIndex = true;
  xbase::WorkArea& look = probe.use(path, {}, withoutIndex);
  RawHeader h;
  xbase::WorkArea* opened = nullptr;
  {
    LookLock hold(look.file(), 0);
    h = readRawHeader(path);
    opened = &openTable(session, path, xbase::OpenMode::ReadOnly);
  }
  xbase::WorkArea& area = *opened;
  char date[16];
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", h.year, h.month, h.day);
  out << "Table:          " << path << "\n"
      << "Version:        " << hex2(h.version) << " (" << versionDescription(h.version) << ")\n"
      << "Last update:    " << date << "\n"
      << "Records:        " << h.recordCount << " (" << h.recordsPresent() << " present in the file)\n"
      << "Header length:  " << h.headerLength << "\n"
      << "Record length:  " << h.recordLength << "\n"
      << "Table flags:    " << tableFlags(h.tableFlags) << "\n"
      << "Code page:      " << hex2(h.codePageMark) << " (" << codePageDescription(h.codePageMark) << ")\n";

  const CodePage* cp = CodePage::forMark(h.codePageMark);
  auto text = [&](const std::string& s) { return cp ? cp->toUtf8(s) : s; };

  out << "Fields:         " << area.fields().size() << "\n";
  char line[128];
  for (const auto& f : area.fields()) {
    std::snprintf(line, sizeof line, "  %-10s %c %3d %2d  offset %4d", f.name.c_str(), f.type, f.width,
                  f.decimals, f.offset);
    out << line << (f.nullable ? "  null" : "") << (f.binary ? "  binary" : "") << "\n";
  }
  for (const auto& f : h.fields)
    if (f.flags & xbase::dbf::kFieldSystem) out << "  (system field " << f.name << ", " << f.length << " bytes)\n";

  if (h.hasMemoFields() || (h.tableFlags & xbase::dbf::kFlagMemo)) {
    bool dbt = h.version == 0x83;
    std::string memo = findCompanion(path, dbt ? std::vector<std::string>{".dbt"} : std::vector<std::string>{".fpt"});
    if (memo.empty()) {
      out << "Memo file:      missing\n";
    } else {
      MemoHeader m = readMemoHeader(memo, dbt);
      out << "Memo file:      " << memo << " (block size " << m.blockSize << ", next free block " << m.nextFree
          << ", " << m.fileSize << " bytes)\n";
    }
  }
  if (h.tableFlags & xbase::dbf::kFlagCdx) {
    std::string cdx = findCompanion(path, {".cdx"});
    out << "Index file:     " << (cdx.empty() ? "missing" : cdx) << "\n";
  }
  for (const auto& w : area.file().warnings()) out << "Warning:        " << w << "\n";
  auto tags = area.tags();
  out << "Tags:           " << tags.size() << "\n";
  for (const auto& t : tags) {
    out << "  " << t.name << ": " << text(t.expression);
    if (!t.forExpression.empty()) out << " FOR " << text(t.forExpression);
    if (t.unique) out << " UNIQUE";
    if (t.descending) out << " DESCENDING";
    out << "\n";
  }
  return kExitOk;
}

}  // namespace xbase_cli
