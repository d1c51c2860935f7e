// `xbase check FILE`: the table's structure, every record's fields and memo
// references, and every tag of the structural index against the table (pages
// sound, keys in order, one entry per record that belongs in the tag, each key
// equal to its expression's value for that record). Prints one line per kind
// of problem with the command that mends it (check_findings.h); exit code 1
// when there is any.
//
// Shared use: other programs may append, replace and delete while the check
// runs, so it reports only what it has seen twice. The header count and the
// file size are read while holding the header lock shared (no append is then
// half done), records 1..n of that count are checked, and every finding about
// a record is tested again on a fresh read under the record's lock (shared)
// before it is reported. Tag entries for records past n are tested again under
// the header lock, against the count as it then is. The index's pages and every
// tag's entries come from one consistent read of the .cdx (cdx_file_check.h).
#include <algorithm>
#include <optional>
#include <set>

#include "xbase/cdx_file_check.h"
#include "xbase/cdx_index.h"
#include "xbase/dbf_format.h"
#include "xbase/error.h"
#include "xbase/file_names.h"
#include "xbase/key_tally.h"
#include "xbase/keys.h"
#include "xbase/table_file.h"
#include "xbase_cli/check_findings.h"
#include "xbase_cli/cli_internal.h"
#include "xbase_cli/dbf_header.h"
#include "xbase_cli/look_lock.h"
#include "xbase_cli/memo_refs.h"

namespace xbase_cli {
namespace {

using xbase::IndexEntry;
using xbase::TableFile;

std::string describeError(const xbase::Error& e) { return "error " + std::to_string(e.number()) + ": " + e.what(); }

void checkStructure(const std::string& path, const RawHeader& h, Findings& f) {
  namespace dbf = xbase::dbf;
  int sum = 1;
  size_t expectedHeader = dbf::kHeaderSize + dbf::kDescriptorSize * h.fields.size() + 1;
  if (dbf::isVfp(h.version)) expectedHeader += dbf::kBacklinkSize;
  for (const auto& field : h.fields) sum += field.length;
  if (!h.terminatorFound) f.add("the field descriptors have no 0x0D terminator before the header length", kNoMend);
  if (h.fields.empty()) f.add("the table has no fields", kNoMend);
  if (h.headerLength < expectedHeader)
    f.add("header length " + std::to_string(h.headerLength) + " is less than the " + std::to_string(expectedHeader) +
              " bytes the field descriptors need",
          kNoMend);
  if (sum != h.recordLength) {
    f.add("record length " + std::to_string(h.recordLength) + " differs from the field widths' sum plus one (" +
              std::to_string(sum) + ")",
          kNoMend);
    return;  // the counts below mean nothing then
  }
  const uint64_t present = h.recordsPresent();
  if (h.recordCount > present)
    f.add("the header counts " + std::to_string(h.recordCount) + " records but the file holds " +
              std::to_string(present) + " (truncated)",
          kMendRepair);
  else if (h.recordCount < present)
    f.add("the file holds " + std::to_string(present - h.recordCount) +
              (present - h.recordCount == 1 ? " whole record" : " whole records") + " after the " +
              std::to_string(h.recordCount) + " the header counts (an append that did not finish)",
          kMendRepair);
  if (h.fileSize >= h.headerLength && h.recordLength > 0) {
    const uint64_t tail = h.fileSize - h.headerLength - present * h.recordLength;
    const bool endMark = tail == 1 && readBytes(path, h.fileSize - 1, 1) == std::string(1, char(dbf::kEofMark));
    if (tail > 0 && !endMark)
      f.add("the file ends with " + std::to_string(tail) + " bytes that are no whole record", kMendRepair);
  }
  if (h.recordCount > dbf::maxRecordCount(h.headerLength, h.recordLength))
    f.add("the header counts more records than a shared table can lock (" +
              std::to_string(dbf::maxRecordCount(h.headerLength, h.recordLength)) + ")",
          kNoMend);
}

// A tag of the structural index with its expressions compiled against the table,
// the keys records 1..n call for in it, and what one read of its entries gave.
struct CheckedTag {
  std::unique_ptr<xbase::TableTag> tag;
  std::unique_ptr<xbase::KeyTally> expected;
  std::vector<IndexEntry> have;    // entries for records 1..n (unique tags; the others go to the tally)
  std::vector<IndexEntry> beyond;  // entries for records past n
  size_t walked = 0;               // entries read
  bool unique = false;             // the tag is UNIQUE
  xbase::OrderStore& store() const { return *tag->store; }
  std::string name() const { return "tag " + tag->spec.name; }
};

// The table being checked: the engine's file opened read-only without its
// index, the raw header of the consistent look, and n, the records checked.
class Checker {
 public:
  Checker(TableFile& file, RawHeader header, Findings& findings)
      : file_(file), header_(std::move(header)), found_(findings),
        n_(static_cast<uint32_t>(std::min<uint64_t>(header_.recordCount, header_.recordsPresent()))),
        offsets_(fieldOffsets(header_)) {
    for (const auto& f : file_.fields()) {
      rawIndex_.push_back(-1);
      for (size_t i = 0; i < header_.fields.size(); ++i)
        if (xbase::equalsIgnoringCase(header_.fields[i].name, f.name)) rawIndex_.back() = static_cast<int>(i);
    }
  }
  std::vector<CheckedTag>& tags() { return tags_; }

  void addTags(xbase::CdxIndex& cdx) {
    for (xbase::OrderStore* store : cdx.tags()) {
      try {
        CheckedTag t;
        t.tag = file_.compileTag(*store);
        file_.keyFormatOf(*t.tag->key);  // a key expression of the wrong type is reported here
        t.expected = std::make_unique<xbase::KeyTally>(n_, size_t(store->format().length));
        t.unique = store->spec().unique;
        tags_.push_back(std::move(t));
      } catch (const xbase::Error& e) {
        found_.add("tag " + store->spec().name + ": " + describeError(e), kMendIndex);
      }
    }
  }

  // Every record 1..n; a record with problems is read and tested again under
  // its lock, and only what that second look finds is reported.
  void checkRecords() {
    auto memo = memoCheck(true);
    std::vector<uint32_t> suspects;
    std::vector<std::pair<std::string, std::string>> problems;
    file_.forEachRecord([&](uint32_t recno, const std::string& record) {
      if (recno > n_) return false;
      problems.clear();
      recordProblems(record, recno, memo.get(), problems, true);
      if (!problems.empty()) suspects.push_back(recno);
      return true;
    });
    for (uint32_t recno : suspects) {
      LookLock lock(file_, recno);
      auto fresh = memoCheck(false);
      problems.clear();
      recordProblems(file_.readRecord(recno), recno, fresh.get(), problems, false);
      for (const auto& [kind, mend] : problems) found_.add(kind, mend, recno);
    }
    checkSharedMemo();
  }

  // How the index check's walk gives tag t's entries to this check.
  xbase::TagWalk walkOf(CheckedTag& t) {
    xbase::TagWalk w;
    w.pad = t.store().format().padByte();
    w.leaf = [this, &t](const std::vector<IndexEntry>& leaf) {
      for (const IndexEntry& e : leaf) take(t, e);
    };
    w.restart = [this, &t] { forget(t); };
    return w;
  }

  // Tag t against the records. `entriesRead`: the index check's walk gave every entry
  // in one consistent read; else they are read here, in one consistent read of the tag.
  // Either read sees the entries rise strictly, so it cannot loop; it can only run past
  // what the records allow (a damaged page).
  void compareTag(CheckedTag& t, bool entriesRead) {
    if (!entriesRead) {
      forget(t);
      t.store().forEachEntry([&](const IndexEntry& e) { take(t, e); }, [&] { forget(t); });
    }
    xbase::KeyTally& tally = *t.expected;
    const std::vector<IndexEntry>& have = t.have;
    const std::vector<IndexEntry>& beyond = t.beyond;
    if (t.walked > size_t(file_.recordCount()) * 2 + 16) {
      found_.add(t.name() + ": more entries than the table has records", kMendReindex);
      return;
    }
    if (t.store().spec().unique) {
      compareUnique(t, have);
    } else {
      // Each record with a missing or a wrong entry is tested again, with its wrong entries.
      tally.finish();
      const std::vector<IndexEntry>& extra = tally.unmatched();
      std::vector<uint32_t> records = tally.unticked();
      for (const auto& x : extra) records.push_back(x.recno);
      std::sort(records.begin(), records.end());
      records.erase(std::unique(records.begin(), records.end()), records.end());
      for (uint32_t recno : records) {
        const auto mine = std::equal_range(extra.begin(), extra.end(), IndexEntry{{}, recno},
                                           [](const IndexEntry& a, const IndexEntry& b) { return a.recno < b.recno; });
        retestRecord(t, recno, std::vector<IndexEntry>(mine.first, mine.second));
      }
    }
    retestBeyond(t, beyond);
  }

 private:
  void take(CheckedTag& t, const IndexEntry& e) {
    ++t.walked;
    if (e.recno > n_) t.beyond.push_back(e);
    else if (t.unique) t.have.push_back(e);
    else t.expected->add(e);
  }
  void forget(CheckedTag& t) {
    t.have.clear();
    t.beyond.clear();
    t.expected->restart();
    t.walked = 0;
  }

  std::unique_ptr<MemoReferenceCheck> memoCheck(bool reportFailure) {
    if (!header_.hasMemoFields()) return nullptr;
    const bool dbt = header_.version == 0x83;
    std::string path = file_.memoPath();
    try {
      return std::make_unique<MemoReferenceCheck>(path, dbt);
    } catch (const std::exception& e) {
      if (reportFailure) found_.add("the memo file: " + std::string(e.what()), kNoMend);
      return nullptr;
    }
  }

  // No two references may share memo blocks: a rewrite in place through one
  // would change the other. A pair is looked at again, fresh, under both locks.
  void checkSharedMemo() {
    for (const auto& [first, later] : sharedBlocks(std::move(memoUses_))) {
      LookLock lockFirst(file_, first.recno), lockLater(file_, later.recno);
      auto memo = memoCheck(false);
      if (!memo) return;
      const RawField& f1 = header_.fields[first.field];
      const RawField& f2 = header_.fields[later.field];
      auto a = memo->look(file_.readRecord(first.recno), f1, offsets_[first.field]);
      auto b = memo->look(file_.readRecord(later.recno), f2, offsets_[later.field]);
      if (a.blocks && b.blocks && a.block < b.block + b.blocks && b.block < a.block + a.blocks)
        found_.add(f2.name + ": memo blocks another record's reference also uses", kMendRepair, later.recno);
    }
  }

  // The entry record `recno` calls for in tag t; nullopt when its FOR leaves it out.
  std::optional<std::string> expectedKey(const CheckedTag& t, const std::string& record, uint32_t recno) {
    return file_.keyFor(*t.tag, record, recno);
  }

  void recordProblems(const std::string& record, uint32_t recno, MemoReferenceCheck* memo,
                      std::vector<std::pair<std::string, std::string>>& out, bool collectKeys) {
    if (record[0] != xbase::dbf::kLive && record[0] != xbase::dbf::kDeleted)
      out.emplace_back("records whose deletion flag is neither blank nor *", kMendRepair);
    const auto& fields = file_.fields();
    for (size_t i = 0; i < fields.size(); ++i) {
      const int raw = rawIndex_[i];
      if (memo && raw >= 0 && isMemoField(header_.fields[raw])) {
        auto ref = memo->look(record, header_.fields[raw], offsets_[raw]);
        if (!ref.problem.empty()) {
          out.emplace_back(fields[i].name + ": " + ref.problem, kMendRepair);
          continue;
        }
        if (ref.blocks && collectKeys) memoUses_.push_back({ref.block, ref.blocks, recno, size_t(raw)});
      }
      try {
        file_.decode(record, static_cast<int>(i));
      } catch (const xbase::Error& e) {
        out.emplace_back(fields[i].name + ": the value cannot be read (error " + std::to_string(e.number()) + ")",
                         kMendRepair);
      }
    }
    for (auto& t : tags_) {
      try {
        if (file_.keyInto(*t.tag, record, recno, key_) && collectKeys) t.expected->want(recno, key_);
      } catch (const xbase::Error& e) {
        out.emplace_back(t.name() + ": the key cannot be computed (error " + std::to_string(e.number()) + ")", kNoMend);
      }
    }
  }

  bool present(CheckedTag& t, const IndexEntry& e) {
    auto found = t.store().lowerBound(e.key, e.recno);
    return found && *found == e;
  }

  // Record `recno` against tag t once more, read fresh under its lock: its
  // entry must be there, and none of the entries `seen` for it under other keys.
  void retestRecord(CheckedTag& t, uint32_t recno, const std::vector<IndexEntry>& seen) {
    LookLock lock(file_, recno);
    std::optional<std::string> key;
    try {
      key = expectedKey(t, file_.readRecord(recno), recno);
    } catch (const xbase::Error&) {
      return;  // reported with the record
    }
    const bool right = key && present(t, {*key, recno});
    bool wrong = false;
    for (const auto& s : seen)
      if (s.recno == recno && (!key || s.key != *key)) wrong = wrong || present(t, s);
    if (key && !right && wrong)
      found_.add(t.name() + ": entries under a key their record no longer has", kMendReindex, recno);
    else if (key && !right)
      found_.add(t.name() + ": records with no entry", kMendReindex, recno);
    else if (wrong)
      found_.add(t.name() + ": entries that match no record", kMendReindex, recno);
  }

  // Entries for records past n: records appended since the count was read,
  // unless they are still past the count while no append is under way.
  void retestBeyond(CheckedTag& t, const std::vector<IndexEntry>& beyond) {
    if (beyond.empty()) return;
    LookLock hold(file_, 0);
    const uint32_t count = file_.recordCount();
    for (const auto& b : beyond) {
      if (b.recno <= count) {
        retestRecord(t, b.recno, {b});
      } else if (present(t, b)) {
        found_.add(t.name() + ": entries for records past the header count", kMendReindex, b.recno);
      }
    }
  }

  // A unique tag holds one entry per distinct key, each on a record that has it.
  void compareUnique(CheckedTag& t, const std::vector<IndexEntry>& have) {
    std::map<std::string, std::set<uint32_t>> byKey;
    for (uint32_t r = 1; r <= n_; ++r)
      if (auto key = t.expected->keyOf(r)) byKey[*key].insert(r);
    std::map<std::string, IndexEntry> seen;  // the first entry of each key
    for (size_t i = 0; i < have.size(); ++i) {
      const auto& h = have[i];
      auto it = byKey.find(h.key);
      auto [first, isNew] = seen.emplace(h.key, h);
      if (!isNew) {
        if (present(t, first->second) && present(t, h))
          found_.add(t.name() + ": keys that appear twice in a unique tag", kMendReindex, h.recno);
      } else if (it == byKey.end() || !it->second.count(h.recno)) {
        LookLock lock(file_, h.recno);
        std::optional<std::string> key;
        try {
          key = expectedKey(t, file_.readRecord(h.recno), h.recno);
        } catch (const xbase::Error&) {
          continue;
        }
        if ((!key || *key != h.key) && present(t, h))
          found_.add(t.name() + ": entries that match no record", kMendReindex, h.recno);
      }
    }
    for (const auto& [key, recs] : byKey) {
      if (seen.count(key)) continue;
      const uint32_t recno = *recs.begin();
      LookLock lock(file_, recno);
      std::optional<std::string> now;
      try {
        now = expectedKey(t, file_.readRecord(recno), recno);
      } catch (const xbase::Error&) {
        continue;
      }
      if (now && !t.store().containsKey(*now)) found_.add(t.name() + ": keys with no entry", kMendReindex, recno);
    }
  }

  TableFile& file_;
  RawHeader header_;
  Findings& found_;
  uint32_t n_;
  std::vector<uint32_t> offsets_;  // per raw field
  std::vector<int> rawIndex_;      // per engine field: its raw field
  std::vector<CheckedTag> tags_;
  std::vector<MemoUse> memoUses_;  // the sound references of the first pass
  std::string key_;                // the buffer a record's key is made in
};

void checkIndex(Checker& checker, xbase::CdxIndex& cdx, Findings& f) {
  // Every tree's pages and the checked tags' entries in one read of the file. A tag whose
  // pages have a problem has its entries read again through the index, as a program reads
  // them (a read that fails there is reported for the tag).
  std::map<std::string, xbase::TagWalk> walks;
  for (xbase::OrderStore* store : cdx.tags()) walks[store->spec().name].pad = store->format().padByte();
  for (auto& t : checker.tags()) walks[t.store().spec().name] = checker.walkOf(t);
  std::vector<std::string> problems;
  try {
    problems = xbase::checkIndexFile(cdx.path(), walks);
  } catch (const xbase::Error&) {
    for (auto& [name, walk] : walks) walk.sound = false;
    problems = cdx.check();
  }
  // "tag NAME: leaf 0x1E00 ..." or "tag directory: ...": one kind per tree.
  for (const auto& problem : problems) {
    const size_t colon = problem.find(": ");
    const std::string tree = colon == std::string::npos ? "the index" : problem.substr(0, colon);
    f.addExample(tree + ": pages that do not hold together", kMendReindex,
                 colon == std::string::npos ? problem : problem.substr(colon + 2));
  }
  for (auto& t : checker.tags()) {
    try {
      checker.compareTag(t, walks[t.store().spec().name].sound);
    } catch (const xbase::Error& e) {
      f.add(t.name() + ": " + describeError(e), kMendReindex);
    }
  }
}

bool isAccessError(const xbase::Error& e) {
  return e.number() == xbase::kFileNotFound || e.number() == xbase::kInvalidPath ||
         e.number() == xbase::kAccessDenied || e.number() == xbase::kFileInUse;
}

}  // namespace

int cmdCheck(const Arguments& a, std::ostream& out, std::ostream&) {
  const std::string path = resolveTablePath(a.positional[0]);
  Findings found;
  size_t tagCount = 0;
  RawHeader h;
  xbase::Session session;
  xbase::WorkArea* area = nullptr;
  xbase::OpenOptions withoutIndex;
  withoutIndex.readOnly = true;
  withoutIndex.withoutIndex = true;
  try {
    area = &session.use(path, {}, withoutIndex);
  } catch (const xbase::Error& e) {
    if (isAccessError(e)) throw;
    found.add("the table does not open: " + describeError(e), kNoMend);
  }
  if (area) {
    LookLock hold(area->file(), 0);
    h = readRawHeader(path);
  } else {
    try {
      h = readRawHeader(path);
    } catch (const std::runtime_error& e) {
      throw ToolError(e.what());
    }
  }
  checkStructure(path, h, found);
  if (area) {
    Checker checker(area->file(), h, found);
    std::unique_ptr<xbase::CdxIndex> cdx;
    if (h.tableFlags & xbase::dbf::kFlagCdx) {
      xbase::Session full;  // the open a program makes: it also reads the index
      try {
        openTable(full, path, xbase::OpenMode::ReadOnly);
        std::string cdxPath = findCompanion(path, {".cdx"});
        auto resolve = [&](const xbase::TagSpec& spec, bool& supported) {
          try {
            supported = true;
            return area->file().keyFormatOf(*xbase::Expression::compile(spec.expression));
          } catch (const xbase::Error&) {
            supported = false;
            return xbase::KeyFormat{};
          }
        };
        cdx = xbase::CdxIndex::open(cdxPath, true, resolve);
        checker.addTags(*cdx);
      } catch (const xbase::Error& e) {
        if (e.number() == xbase::kStructuralCdxNotFound)
          found.add("the structural index file is missing (error 1707)", kMendRepair);
        else
          found.add("the table does not open: " + describeError(e), kNoMend);
      }
    }
    checker.checkRecords();
    if (cdx) checkIndex(checker, *cdx, found);
    tagCount = checker.tags().size();
  }
  found.print(out);
  if (found.count() == 0) {
    out << path << ": no problems found (" << h.recordCount << " records, " << tagCount << " tags)\n";
    return kExitOk;
  }
  out << path << ": " << found.count() << " problem" << (found.count() == 1 ? "" : "s") << " found\n";
  return kExitProblems;
}

}  // namespace xbase_cli
