// An open table: the DBF file with its memo file and its orders (the tags of
// the structural CDX, or tags kept in memory for temporary cursors). Shared by
// the work areas of one session that use the same file.
//
// Shared use. Reads take no lock. readRecord() and recordCount() always go to
// the file. Work areas read through a read-ahead buffer (recordAhead, and the
// memo file's window for memo fields), which follows these rules:
//   - a read just past the buffer's end or the record read before (a sequential
//     scan) fills it with the next records, about 64 KiB; any other read takes
//     the block of whole records around it, about 4 KiB, into a scan cache that
//     keeps the blocks read since the last drop (at most 32 MiB), so a walk in
//     index order meets the other records of a block without reading again (it
//     takes the records of the next few dozen entries at once, gatherAhead);
//   - dropReadAhead() empties both: work areas call it on goTop, goBottom, go and
//     seek, so those always show the file as it is now; a skip may be served
//     from the buffer or a block read earlier in the same scan;
//   - every write through this file set empties it (and changes
//     writeGeneration(), which work areas check before reusing a record);
//   - the record count is re-read from the header when navigation passes the
//     count last seen (hasRecord), and by recordCount() and goBottom.
// So other processes' appends are seen when a scan reaches the end, and their
// replaces on the next goTop, go, seek or goBottom (and by a skip that leaves
// the buffer). Writes lock what they change, with a short retry:
//   record n    VFP scheme: byte 0x7FFFFFFE - n; older tables without a CDX:
//               0x40000000 + header_length + (n - 1) * record_length   (error 109)
//   header      0x7FFFFFFE (VFP scheme) or 0x40000000                  (error 108)
//   whole file  exclusive use: [0x40000000, 0x7FFFFFFF)                (error 108)
// Lock order: table header or record -> memo -> index. An append writes the
// record and the end mark before raising the header count, so a reader that
// trusts the header never sees a partial record.
// A write is whole or not at all: the new keys are made and the index lock
// taken before a byte is written, and when a tag update fails (108, 1105, 114)
// the tags already changed, the record (or the header count, descriptors and
// the file's end for an append) are put back before the error goes on; a memo
// that the write rewrote in its own blocks gets its old text back.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "xbase/dbf_format.h"
#include "xbase/expr.h"
#include "xbase/order.h"
#include "xbase/structure.h"
#include "xbase/value.h"

namespace xbase {

class CdxIndex;
class MemoFile;
class ScanCache;
class Storage;
enum class OpenMode;

struct OpenOptions {
  bool exclusive = false;
  bool readOnly = false;
  bool withoutIndex = false;  // do not open the structural CDX (repair and inspection tools)
};

// One of the table's orders with its compiled key and FOR expressions.
struct TableTag {
  TagSpec spec;
  OrderStore* store = nullptr;       // owned by the CDX or by `memory`
  std::unique_ptr<OrderStore> memory;
  ExpressionPtr key;                 // null when the expression could not be compiled
  ExpressionPtr forClause;           // null = every record
  bool maintained = true;            // false: can be read, not kept up to date
  bool needsReindex = false;         // a walk met an entry its record no longer matches
  // The key is made from this field's bytes without evaluating the expression (a bare
  // C or V field or UPPER of one, a bare numeric field, DTOS of a date field); -1 for
  // other keys.
  int directField = -1;
  bool directUpper = false;
  bool directDtos = false;
};

class TableFile {
 public:
  // Opens `path` (exactly as given; Session resolves names). Errors 1, 15, 41,
  // 108 (exclusive and in use), 114, 1705, 1707.
  static std::shared_ptr<TableFile> open(const std::string& path, const OpenOptions& options = {});
  // Creates a 0x30 table with its FPT (when it has memo fields) and structural
  // CDX (when spec.tags is not empty). Error 7 when the file exists.
  static std::shared_ptr<TableFile> create(const std::string& path, const TableSpec& spec);
  // A table held in memory (temporary cursor): same layout, no files, no locks.
  static std::shared_ptr<TableFile> createInMemory(const std::string& name, const std::vector<FieldSpec>& fields);

  ~TableFile();
  TableFile(const TableFile&) = delete;
  TableFile& operator=(const TableFile&) = delete;

  // --- facts about the file set
  const std::string& path() const { return path_; }         // "" in memory
  const std::string& name() const { return name_; }         // for messages
  const std::string& memoPath() const { return memoPath_; }  // "" when none
  const std::string& indexPath() const { return indexPath_; }  // "" when none
  // Autoincrement fields (flag 0x08) get the descriptor's next value on every append.
  bool hasAutoIncrement() const { return !autoIncrements_.empty(); }
  bool inMemory() const { return inMemory_; }
  bool readOnly() const { return readOnly_; }
  bool exclusive() const { return exclusive_; }
  const dbf::Header& header() const { return header_; }     // as read at open (count: see recordCount)
  uint8_t version() const { return header_.version; }
  uint8_t codePageMark() const { return header_.codePage; }
  std::string backlink() const { return backlink_; }        // database container path, "" for a free table
  uint32_t maxRecordCount() const { return dbf::maxRecordCount(header_.headerLength, header_.recordLength); }
  // Fields without system fields; allFields() with them (e.g. _NullFlags), in descriptor order.
  const std::vector<FieldInfo>& fields() const { return fields_; }
  const std::vector<FieldInfo>& allFields() const { return allFields_; }
  int fieldIndex(const std::string& name) const;  // into fields(); -1 when absent
  // As fieldIndex, for names in key expressions: a table in a database container
  // may be indexed on a long field name kept in the container; its first ten
  // characters name the field here (contact_type_id -> CONTACT_TY).
  int expressionFieldIndex(const std::string& name) const;
  // Problems found at open that did not stop it (count/size mismatch, ...).
  // check() re-evaluates the count against the file as it is now.
  const std::vector<std::string>& warnings() const { return warnings_; }
  // Walks the header, every record's deletion flag and memo references, and the
  // index; returns the problems found (empty = sound).
  std::vector<std::string> check();

  // --- records
  // The record count: the header's count, re-read on every call, capped at
  // the whole records the file holds.
  uint32_t recordCount();
  // The raw record bytes (record length). Error 5 outside 1..recordCount().
  std::string readRecord(uint32_t recno);
  // The record through the read-ahead buffer (rules above); valid until the
  // next call on this file. Error 5 outside 1..recordCount().
  std::string_view recordAhead(uint32_t recno) {
    if (recno - aheadFirst_ < aheadCount_)  // unsigned: also false below aheadFirst_
      return std::string_view(ahead_).substr(size_t(recno - aheadFirst_) * header_.recordLength, header_.recordLength);
    return fillReadAhead(recno);
  }
  void dropReadAhead();
  // For a walk out of record order: records recnos[0, n) copied one after another into
  // `out` (n record lengths), the bytes recordAhead(recnos[k]) would give now, and
  // got[k] set to whether the file holds record k whole (recordAhead says why not).
  // Taken in one loop, so that their reads from memory overlap.
  void gatherAhead(const uint32_t* recnos, size_t n, char* out, bool* got);
  // Whether recno lies in 1..count; the header is re-read only when recno
  // passes the count last seen.
  bool hasRecord(uint32_t recno) { return recno != 0 && (recno <= lastCount_ || recno <= recordCount()); }
  uint64_t writeGeneration() const { return writeGeneration_; }
  // Reads records first..recordCount() in large chunks, in order, calling fn for
  // each until it returns false: for dumps, checks, index builds and benchmarks.
  // The count is taken once at the start; records are the file's bytes at the
  // time their chunk was read.
  void forEachRecord(const std::function<bool(uint32_t recno, const std::string& record)>& fn, uint32_t first = 1);
  std::string blankRecord() const;
  static bool isDeleted(const std::string& record) { return !record.empty() && record[0] == dbf::kDeleted; }
  Value decode(const std::string& record, int field) const;  // index into fields()
  // Memo fields read fresh from the memo file, or through its read-ahead
  // window (for sequential scans: records read in bulk or by skips).
  enum class MemoRead { Fresh, Ahead };
  Value decode(std::string_view record, int field, MemoRead memo) const;
  // The same into `out`, reusing the text buffer it holds.
  void decodeInto(std::string_view record, int field, MemoRead memo, Value& out) const;
  Value blankValue(int field) const;
  bool isNull(std::string_view record, int field) const;
  // Field reads without a Value, for loops over many records. textOf: a C, V
  // or Q field's text as decode gives it, a view into `record`. numberOf: an
  // N, F, I, B, Y or + field's number. appendMemo: an M or G field's text
  // appended to `out` (on an error `out` is left as it was). A null value
  // reads as "" or 0 (isNull tells it from a blank one). Error 9 for a field
  // of another type.
  std::string_view textOf(std::string_view record, int field) const;
  double numberOf(std::string_view record, int field) const;
  void appendMemo(std::string_view record, int field, std::string& out, MemoRead memo) const;
  // The memo block a memo field of `record` points to (0 = empty memo).
  uint32_t memoBlockOf(const std::string& record, int field) const;
  // Encodes `value` into `record`; memo values are written to the memo file
  // at once (reusing the old blocks when they fit). Error 9 on a wrong type.
  void encode(std::string& record, int field, const Value& value);

  // Appends a record (under the header lock, every tag updated); returns its
  // number. On an error the table is left as it was.
  uint32_t append(const std::string& record);
  // Rewrites record `recno` (under its record lock) and keeps every tag right;
  // on an error the record and its tags are left as they were.
  void rewrite(uint32_t recno, const std::string& record);
  // Rewrites after `change` is applied to a fresh read of the record, all under
  // the record lock. When the write fails, a memo that `change` rewrote in its
  // own blocks gets its old text back, so the record reads as it was.
  template <class Fn>
  void update(uint32_t recno, Fn&& change) {
    RecordLock lock(*this, recno);
    std::string record = readRecord(recno);
    const std::string before = record;
    MemoJournal journal(*this);
    try {
      change(record);
      writeLocked(recno, before, record);
    } catch (...) {
      putMemosBack(recno, before, journal.rewrites);
      throw;
    }
  }

  // --- locks (counted: nested takes of one lock need as many releases)
  void lockHeader();    // Error 108 after a short retry
  void unlockHeader();
  void lockRecord(uint32_t recno);  // Error 109 after a short retry
  void unlockRecord(uint32_t recno);
  bool recordLockHeld(uint32_t recno) const;
  uint64_t recordLockOffset(uint32_t recno) const;
  uint64_t headerLockOffset() const;
  struct RecordLock {
    RecordLock(TableFile& t, uint32_t n) : t(t), n(n) { t.lockRecord(n); }
    ~RecordLock() { t.unlockRecord(n); }
    TableFile& t;
    uint32_t n;
  };
  struct HeaderLockGuard {
    explicit HeaderLockGuard(TableFile& t) : t(t) { t.lockHeader(); }
    ~HeaderLockGuard() { t.unlockHeader(); }
    TableFile& t;
  };

  // --- orders
  std::vector<TableTag*> tags();
  TableTag* tag(const std::string& name);  // case-insensitive; nullptr when none
  // Moves whenever a tag is added, replaced or removed (a TableTag* kept before may be gone).
  uint64_t tagsVersion() const { return tagsVersion_; }
  // Builds a tag from every record: in the structural CDX for a table (creating
  // the CDX and setting header byte 28 when there is none), in memory for a cursor.
  TableTag& addTag(const TagSpec& spec, const ProgressFn& progress = {});
  void removeTag(const std::string& name);
  void reindex(const ProgressFn& progress = {});
  // The key and FOR result of a tag for a record; nullopt when FOR excludes it.
  std::optional<std::string> keyFor(const TableTag& tag, const std::string& record, uint32_t recno);
  // The same into `out`, reusing its buffer; false when FOR excludes the record.
  bool keyInto(const TableTag& tag, const std::string& record, uint32_t recno, std::string& out);
  // A tag of an index this file did not open itself (a check tool opens the table's
  // index apart), its expressions compiled against this table: for keyFor and keyInto.
  // Errors as Expression::compile.
  std::unique_ptr<TableTag> compileTag(OrderStore& store) const;
  // Key format of an expression against this table.
  KeyFormat keyFormatOf(const Expression& expression);
  // Evaluates an expression on a record (its fields, DELETED(), RECNO()); `outer`
  // resolves alias-qualified names when given.
  Value evaluate(const Expression& expression, const std::string& record, uint32_t recno,
                 const EvalContext* outer = nullptr);

 private:
  TableFile() = default;
  void readStructure();
  void openMemo(const OpenOptions& options);
  void openIndex(const OpenOptions& options);
  void loadTags();
  void writeLocked(uint32_t recno, const std::string& before, const std::string& after);
  // The old text of a memo that encode() rewrote in its own blocks during update().
  struct MemoRewrite {
    int field;
    uint32_t block;
    std::string text;
  };
  // Collects the memo rewrites of one update() (encode() fills it while it is set).
  struct MemoJournal {
    explicit MemoJournal(TableFile& t) : table(t) { table.memoJournal_ = &rewrites; }
    ~MemoJournal() { table.memoJournal_ = nullptr; }
    MemoJournal(const MemoJournal&) = delete;
    MemoJournal& operator=(const MemoJournal&) = delete;
    TableFile& table;
    std::vector<MemoRewrite> rewrites;
  };
  // After a failed update(): writes the old memo texts back and, when one had to
  // move to new blocks, record `recno` again as `before` pointing there.
  void putMemosBack(uint32_t recno, const std::string& before, const std::vector<MemoRewrite>& rewrites);
  // Points a memo field of `record` at `block` (0 = empty memo).
  void setMemoBlock(std::string& record, int field, uint32_t block) const;
  // One record write's changes to the tags, worked out before anything is written
  // (a key that cannot be made stops the write there); only tags whose entry changes.
  struct TagChange {
    TableTag* tag;
    std::optional<std::string> oldKey, newKey;  // nullopt: no entry (FOR, or no record)
  };
  std::vector<TagChange> planTagChanges(uint32_t recno, const std::string* before, const std::string* after);
  // Makes the changes, under an IndexLock. A failure in a CDX tag is undone by the
  // IndexLock's abort (the index pager puts back every page the update wrote); changes
  // to in-memory tags are undone here. The error is rethrown, so the caller can put
  // the record back.
  void applyTagChanges(uint32_t recno, const std::vector<TagChange>& changes);
  // Holds the index lock (error 108 when it cannot be had) for one record's tag changes.
  // A write takes it before writing anything, then either commits (which throws, having
  // undone the tag changes, when the index's change counter cannot be written) or, on
  // any failure, aborts: the tags as they were, and the caller restores the record.
  class IndexLock {
   public:
    IndexLock(TableFile& table, bool needed);
    ~IndexLock();
    void commit();
    void abort() noexcept;
    IndexLock(const IndexLock&) = delete;
    IndexLock& operator=(const IndexLock&) = delete;
   private:
    CdxIndex* cdx_;
  };
  // Reads the header's date and record count (bytes 1-7) and returns the count,
  // never more than the whole records the file holds.
  uint32_t readCount(uint8_t (&dateAndCount)[7]);
  void writeHeaderCount(uint32_t count);
  void requireWritable() const;
  std::unique_ptr<TableTag> makeTag(const TagSpec& spec, OrderStore* store, std::unique_ptr<OrderStore> memory);
  void findDirectKey(TableTag& tag) const;  // sets directField, directUpper and directDtos
  TableTag& attachTag(const TagSpec& spec, OrderStore* store, std::unique_ptr<OrderStore> memory);
  // Puts a built tag in place of the one of the same name, or after the others.
  TableTag& placeTag(std::unique_ptr<TableTag> tag);
  std::vector<IndexEntry> buildEntries(TableTag& tag, const ProgressFn& progress);
  uint32_t physicalRecords(uint64_t fileSize) const;
  // Header count n against m whole records in the file, in words (empty = they agree).
  std::vector<std::string> countProblems(uint32_t n, uint32_t m) const;
  [[noreturn]] void notATable(const std::string& problem) const;
  // The block a memo field points to; error 41 for a pointer that is not a number
  // or one into a memo file the table does not have.
  uint32_t memoPointer(std::string_view record, const FieldInfo& f) const;
  [[noreturn]] void notOfType(const FieldInfo& f, const char* wanted) const;  // Error 9

  std::string path_, name_, memoPath_, indexPath_;
  bool inMemory_ = false, readOnly_ = false, exclusive_ = false;
  std::unique_ptr<Storage> dbf_;
  std::unique_ptr<MemoFile> memo_;
  std::vector<MemoRewrite>* memoJournal_ = nullptr;  // set during update()
  std::unique_ptr<CdxIndex> cdx_;
  dbf::Header header_;
  std::string backlink_;
  std::vector<FieldInfo> fields_, allFields_;
  std::vector<int> nullBit_;      // per fields() entry: bit in _NullFlags, -1 none
  std::vector<int> varBit_;       // per fields() entry: varlength bit, -1 none
  struct AutoIncrement {
    int field;                    // index into fields()
    uint64_t descriptorOffset;    // file offset of the field's descriptor
  };
  std::vector<AutoIncrement> autoIncrements_;
  int nullFlagsOffset_ = -1;      // record offset of _NullFlags (after the deleted flag)
  int nullFlagsWidth_ = 0;
  std::vector<std::string> warnings_;       // everything found at open
  std::vector<std::string> lastingWarnings_;  // the same without the record-count ones (check() re-evaluates those)
  void warn(const std::string& text, bool aboutCount = false);
  std::vector<std::unique_ptr<TableTag>> tags_;
  uint64_t tagsVersion_ = 0;
  std::map<uint64_t, int> locks_;  // lock offset -> hold count
  // A counted take of the one-byte lock at `at` (false when another holder keeps
  // it) and its release; an exclusive open takes no byte locks.
  bool takeLock(uint64_t at);
  void releaseLock(uint64_t at);
  void wrote();  // a write through this file set: drops the read-ahead
  std::string_view fillReadAhead(uint32_t recno);
  std::string ahead_;           // read-ahead records aheadFirst_ .. aheadFirst_ + aheadCount_ - 1
  uint32_t aheadFirst_ = 0, aheadCount_ = 0;
  std::unique_ptr<ScanCache> scan_;  // blocks read out of record order
  uint32_t lastScattered_ = 0;  // the record the scan cache served last (0 = none)
  uint64_t writeGeneration_ = 0;
  uint32_t lastCount_ = 0;
  uint32_t knownPhysical_ = 0;  // whole records the file held when its size was last read
};

}  // namespace xbase
