// `xbase repair FILE`: mends every state that `xbase check` reports with
// "mend: xbase repair" or "mend: xbase reindex", the states an interrupted
// write (a crash, kill -9, a full disk) or another program can leave:
//
//   records after the header count   an append that did not finish: dropped,
//                                    as if it had never begun (no reader saw them)
//   a count larger than the file     lowered to the whole records there are
//   bytes after the last record      cut; the end mark 0x1A is written again
//   a deletion flag not ' ' or '*'   set to ' '
//   a value or memo reference that   blanked (the memo blocks it named stay
//   cannot be read                   unused in the memo file)
//   a missing structural index       the table's flag for it is cleared
//   tags out of date or damaged      every tag rebuilt by the engine's reindex
//
// The table is held exclusively throughout: the raw mends go through a second
// descriptor while the engine's exclusive open keeps every other program out.
#include <map>

#include "xbase/dbf_format.h"
#include "xbase/error.h"
#include "xbase/file_names.h"
#include "xbase/storage.h"
#include "xbase/table_file.h"
#include "xbase_cli/cli_internal.h"
#include "xbase_cli/dbf_header.h"
#include "xbase_cli/memo_refs.h"

namespace xbase_cli {
namespace {

namespace dbf = xbase::dbf;

std::string plural(uint64_t n, const std::string& one, const std::string& many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Count and length: the header count becomes the whole records there are
// when it is larger, and the file ends right after the counted records with
// the end mark. Returns the count now in the header.
uint32_t mendCountAndLength(xbase::Storage& file, const RawHeader& h, std::vector<std::string>& done) {
  const uint64_t present = h.recordsPresent();
  uint32_t count = h.recordCount;
  if (count > present) {
    count = static_cast<uint32_t>(present);
    uint8_t b[4];
    dbf::putU32(b, count);
    file.writeAt(4, b, 4);
    done.push_back("the header counted " + std::to_string(h.recordCount) + " records but the file holds " +
                   std::to_string(present) + ": the count is now " + std::to_string(present));
  }
  const uint64_t end = h.headerLength + uint64_t(count) * h.recordLength;
  uint8_t last = 0;
  const bool sound = h.fileSize == end || (h.fileSize == end + 1 && file.readExact(end, &last, 1) && last == dbf::kEofMark);
  if (!sound) {
    if (present > count)
      done.push_back("dropped " + plural(present - count, "record", "records") + " after the " +
                     std::to_string(count) + " the header counts (an append that did not finish)");
    else if (h.fileSize > end)
      done.push_back("cut " + plural(h.fileSize - end, "byte", "bytes") + " after the last record");
    file.truncate(end);
    const uint8_t mark = dbf::kEofMark;
    file.writeAt(end, &mark, 1);
  }
  return count;
}

// Records: deletion flags and values check would report, mended in place.
void mendRecords(xbase::TableFile& table, xbase::Storage& file, const RawHeader& h, uint32_t count,
                 std::vector<std::string>& done) {
  const auto offsets = fieldOffsets(h);
  std::unique_ptr<MemoReferenceCheck> memo;
  if (h.hasMemoFields() && !table.memoPath().empty()) memo = std::make_unique<MemoReferenceCheck>(table.memoPath(), h.version == 0x83);
  const std::string blank = table.blankRecord();
  const auto& fields = table.fields();
  long flags = 0;
  std::map<std::string, long> blanked;  // field -> values blanked
  table.forEachRecord([&](uint32_t recno, const std::string& original) {
    if (recno > count) return false;
    std::string record = original;
    if (record[0] != dbf::kLive && record[0] != dbf::kDeleted) {
      record[0] = dbf::kLive;
      ++flags;
    }
    for (size_t i = 0; i < fields.size(); ++i) {
      const auto& f = fields[i];
      bool bad = false;
      for (size_t r = 0; r < h.fields.size() && memo; ++r)
        if (xbase::equalsIgnoringCase(h.fields[r].name, f.name) && isMemoField(h.fields[r]))
          bad = !memo->problem(record, h.fields[r], offsets[r]).empty();
      if (!bad) {
        try {
          table.decode(record, static_cast<int>(i));
        } catch (const xbase::Error&) {
          bad = true;
        }
      }
      if (bad) {
        record.replace(f.offset, f.width, blank, f.offset, f.width);
        ++blanked[f.name];
      }
    }
    if (record != original)
      file.writeAt(h.headerLength + uint64_t(recno - 1) * h.recordLength, record.data(), record.size());
    return true;
  });
  if (flags) done.push_back("set the deletion flag of " + plural(flags, "record", "records") + " to blank");
  for (const auto& [name, n] : blanked)
    done.push_back("blanked " + plural(n, "value", "values") + " of " + name + " that could not be read");
}

}  // namespace

int cmdRepair(const Arguments& a, std::ostream& out, std::ostream& err) {
  const std::string path = resolveTablePath(a.positional[0]);
  std::vector<std::string> done;
  bool hasIndex = false;
  {
    xbase::Session session;
    xbase::OpenOptions held;
    held.exclusive = true;
    held.withoutIndex = true;
    xbase::TableFile& table = session.use(path, {}, held).file();
    auto file = xbase::openDiskFile(path, xbase::DiskAccess::ReadWrite);
    if (file->readOnly()) throw xbase::Error(xbase::kAccessDenied, "File " + path + " cannot be written");
    RawHeader h = readRawHeader(path);
    uint32_t count = mendCountAndLength(*file, h, done);
    mendRecords(table, *file, h, count, done);
    hasIndex = h.tableFlags & dbf::kFlagCdx;
    if (hasIndex && findCompanion(path, {".cdx"}).empty()) {
      const uint8_t flags = h.tableFlags & ~dbf::kFlagCdx;
      file->writeAt(28, &flags, 1);
      hasIndex = false;
      done.push_back("the structural index file was missing: the table no longer names one (make its tags again "
                     "with xbase index)");
    }
  }
  if (hasIndex) {
    xbase::Session session;
    xbase::WorkArea& area = openTable(session, path, xbase::OpenMode::Exclusive);
    area.reindex();
    done.push_back("rebuilt " + plural(area.tags().size(), "tag", "tags"));
  }
  for (const auto& d : done) out << path << ": " << d << "\n";
  if (done.empty()) out << path << ": nothing to mend\n";
  return kExitOk;
}

}  // namespace xbase_cli
