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
//   two memo references sharing      the later one gets a copy of its own at
//   blocks                           the end of the memo file
//   a missing structural index       the table's flag for it is cleared
//   tags out of date or damaged      every tag rebuilt by the engine's reindex
//
// The table is held exclusively throughout: the raw mends go through a second
// descriptor while the engine's exclusive open keeps every other program out.
#include <algorithm>
#include <map>
#include <set>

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

// Gives `use` its own copy of the memo it shares, at the end of the memo file
// (FPT header: 0 next free block u32 BE, 6 block size u16 BE).
void copyMemo(const std::string& memoPath, xbase::Storage& table, const RawHeader& h,
              const std::vector<uint32_t>& offsets, const MemoUse& use) {
  auto memo = xbase::openDiskFile(memoPath, xbase::DiskAccess::ReadWrite);
  uint8_t head[8];
  if (!memo->readExact(0, head, sizeof head)) throw ToolError("cannot read the header of " + memoPath);
  const uint32_t blockSize = dbf::getU16BE(head + 6);
  std::string data(size_t(use.blocks * blockSize), '\0');
  memo->readAt(use.block * blockSize, data.data(), data.size());
  const uint64_t at = std::max<uint64_t>(dbf::getU32BE(head), (memo->size() + blockSize - 1) / blockSize);
  memo->writeAt(at * blockSize, data.data(), data.size());
  dbf::putU32BE(head, static_cast<uint32_t>(at + use.blocks));
  memo->writeAt(0, head, 4);
  const RawField& f = h.fields[use.field];
  std::string pointer(size_t(f.length), ' ');
  if (f.length == 4) {
    dbf::putU32(pointer.data(), static_cast<uint32_t>(at));
  } else {
    const std::string digits = std::to_string(at);
    pointer.replace(pointer.size() - digits.size(), digits.size(), digits);
  }
  table.writeAt(h.headerLength + uint64_t(use.recno - 1) * h.recordLength + offsets[use.field], pointer.data(),
                pointer.size());
}

// Records: deletion flags and values check would report, mended in place;
// then memo references that share blocks get copies of their own.
void mendRecords(xbase::TableFile& table, xbase::Storage& file, const RawHeader& h, uint32_t count,
                 std::vector<std::string>& done) {
  const auto offsets = fieldOffsets(h);
  std::unique_ptr<MemoReferenceCheck> memo;
  if (h.hasMemoFields() && !table.memoPath().empty()) memo = std::make_unique<MemoReferenceCheck>(table.memoPath(), h.version == 0x83);
  const std::string blank = table.blankRecord();
  const auto& fields = table.fields();
  long flags = 0;
  std::map<std::string, long> blanked;  // field -> values blanked
  std::vector<MemoUse> uses;            // sound memo references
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
      for (size_t r = 0; r < h.fields.size() && memo; ++r) {
        if (!xbase::equalsIgnoringCase(h.fields[r].name, f.name) || !isMemoField(h.fields[r])) continue;
        auto ref = memo->look(record, h.fields[r], offsets[r]);
        bad = !ref.problem.empty();
        if (ref.blocks) uses.push_back({ref.block, ref.blocks, recno, r});
      }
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
  std::set<std::pair<uint32_t, size_t>> copied;
  for (const auto& [first, later] : sharedBlocks(uses)) {
    if (copied.insert({later.recno, later.field}).second) copyMemo(table.memoPath(), file, h, offsets, later);
  }
  if (!copied.empty())
    done.push_back("gave " + plural(copied.size(), "memo reference", "memo references") +
                   " that shared blocks with another a copy of their own");
  if (flags) done.push_back("set the deletion flag of " + plural(flags, "record", "records") + " to blank");
  for (const auto& [name, n] : blanked)
    done.push_back("blanked " + plural(n, "value", "values") + " of " + name + " that could not be read");
}

}  // namespace

int cmdRepair(const Arguments& a, std::ostream& out, std::ostream&) {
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
