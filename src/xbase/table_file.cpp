// TableFile: opening, creating and structure of DBF tables; record reads,
// appends and rewrites with their locks. Field encodings are in
// field_codec.cpp, orders in table_orders.cpp.
#include "xbase/table_file.h"

#include <array>
#include <cstring>
#include <ctime>
#include <set>

#include "xbase/cdx_index.h"
#include "xbase/corruption.h"
#include "xbase/error.h"
#include "xbase/file_names.h"
#include "xbase/fpt_file.h"
#include "xbase/scan_cache.h"
#include "xbase/storage.h"

namespace xbase {

namespace {

// Fixed widths by type; 0 = any width in the allowed range.
struct TypeRule {
  char type;
  // Both limits are inclusive. Equal limits, as for D, leave one valid width.
  int minWidth, maxWidth;
};
// Reading and creating share this table, so it also lists types such as V, Q and 0 that
// buildTableImage refuses as user fields but readStructure accepts in existing files.
constexpr TypeRule kTypeRules[] = {
    {'C', 1, 254}, {'N', 1, 20}, {'F', 1, 20}, {'D', 8, 8},   {'L', 1, 1},   {'M', 4, 10},
    {'G', 4, 10},  {'P', 4, 10}, {'T', 8, 8},  {'I', 4, 4},   {'B', 8, 8},   {'Y', 8, 8},
    {'V', 1, 254}, {'Q', 1, 254}, {'W', 4, 4}, {'0', 1, 32},  {'@', 8, 8},   {'+', 4, 4},
};

const TypeRule* ruleFor(char type) {
  for (const auto& r : kTypeRules)
    if (r.type == type) return &r;
  // Null marks an unknown type; both callers test for it before they use the widths.
  return nullptr;
}

bool isMemoType(char t) { return t == 'M' || t == 'G' || t == 'P' || t == 'W'; }

void stampToday(dbf::Header& h) {
  std::time_t now = std::time(nullptr);
  std::tm tm {};
  localtime_r(&now, &tm);
  // tm_year counts from 1900, so 2025 arrives as 125 and is stored as 25.
  h.year = static_cast<uint8_t>(tm.tm_year % 100);
  h.month = static_cast<uint8_t>(tm.tm_mon + 1);
  h.day = static_cast<uint8_t>(tm.tm_mday);
}

// Width a new field of this type must have; 0 leaves the choice to the caller. Memo types get 4
// here, although kTypeRules also admits wider pointers in existing files.
int fixedWidth(char type) {
  switch (type) {
    case 'D': case 'T': case 'B': case 'Y': return 8;
    case 'L': return 1;
    case 'M': case 'G': case 'I': return 4;
    default: return 0;
  }
}

}  // namespace

namespace {
// A byte no FoxPro-family lock uses, held while the table is open (see open()).
constexpr uint64_t kOpenMarker = 0x7FFFFFFF;
}  // namespace

TableFile::~TableFile() = default;  // closing the descriptor releases its locks

// readStructure relies on this not returning: after reporting an unknown type, for example, it
// goes on to dereference the rule it did not find.
void TableFile::notATable(const std::string& problem) const { corrupt(kNotATable, name_, problem); }

// Warnings about the record count go only into warnings_; the others are also kept in
// lastingWarnings_.
void TableFile::warn(const std::string& text, bool aboutCount) {
  warnings_.push_back(text);
  if (!aboutCount) lastingWarnings_.push_back(text);
}

// Here n is the count in the header and m the number of whole records the file has room for. The
// last test is separate, so one file can give two messages.
std::vector<std::string> TableFile::countProblems(uint32_t n, uint32_t m) const {
  std::vector<std::string> out;
  if (n > m)
    out.push_back("the header counts " + std::to_string(n) + " records but the file holds only " + std::to_string(m));
  else if (n < m)
    out.push_back("the file holds " + std::to_string(m) + " whole records but the header counts " + std::to_string(n) +
                  "; the records after " + std::to_string(n) + " are ignored");
  if (n > maxRecordCount())
    out.push_back("the header counts more records than a shared table can lock (" + std::to_string(maxRecordCount()) + ")");
  return out;
}

// Counts whole records only: with a 296-byte header and 20-byte records, a 337-byte file gives 41
// / 20 = 2, and the odd byte, such as the end mark, is ignored. A zero record length returns 0
// before the division.
uint32_t TableFile::physicalRecords(uint64_t fileSize) const {
  if (fileSize <= header_.headerLength || header_.recordLength == 0) return 0;
  uint64_t m = (fileSize - header_.headerLength) / header_.recordLength;
  // Clamped, because a plain cast of a larger quotient would wrap to a small count.
  return m > 0xFFFFFFFFULL ? 0xFFFFFFFFU : static_cast<uint32_t>(m);
}

void TableFile::readStructure() {
  const uint64_t size = dbf_->size();
  uint8_t raw[dbf::kHeaderSize];
  if (size < dbf::kHeaderSize + 1 || !dbf_->readExact(0, raw, sizeof raw))
    notATable("the file is shorter than a table header (" + std::to_string(size) + " bytes)");
  header_ = dbf::Header::decode(raw);
  if (!dbf::knownVersion(header_.version)) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", header_.version);
    notATable(std::string("unknown version byte ") + hex);
  }
  // Checked before the subtraction below, which would otherwise wrap for a header length smaller
  // than the fixed part.
  if (header_.headerLength < dbf::kHeaderSize + dbf::kDescriptorSize + 1)
    notATable("header length " + std::to_string(header_.headerLength) + " leaves no room for a field");
  if (header_.headerLength > size)
    notATable("header length " + std::to_string(header_.headerLength) + " exceeds the file size " + std::to_string(size));
  if (header_.recordLength < 2) notATable("record length " + std::to_string(header_.recordLength) + " is too small");

  std::string area(header_.headerLength - dbf::kHeaderSize, '\0');
  if (!dbf_->readExact(dbf::kHeaderSize, area.data(), area.size())) notATable("the field descriptors cannot be read");
  const auto* bytes = reinterpret_cast<const uint8_t*>(area.data());
  size_t pos = 0;
  // Byte 0 of each record is the deleted flag, so the first field starts at 1.
  int offset = 1;
  bool terminated = false;
  std::set<std::string> names;
  int nullBits = 0;
  while (pos + 1 <= area.size()) {
    if (bytes[pos] == dbf::kTerminator) {
      terminated = true;
      break;
    }
    // Too few bytes are left for a whole descriptor. Fields read so far stand, and the checks
    // after the loop decide whether a missing terminator matters.
    if (pos + dbf::kDescriptorSize > area.size()) break;
    dbf::Descriptor d = dbf::Descriptor::decode(bytes + pos);
    const std::string where = "field " + std::to_string(allFields_.size() + 1);
    if (d.name.empty()) notATable(where + " has no name");
    for (unsigned char c : d.name)
      if (c < 0x20 || c == 0x7F) notATable(where + " has a name with control characters");
    const TypeRule* rule = ruleFor(d.type);
    if (!rule) notATable(where + " (" + d.name + ") has unknown type '" + std::string(1, d.type) + "'");
    if (d.length < rule->minWidth || d.length > rule->maxWidth)
      notATable(where + " (" + d.name + ") has width " + std::to_string(d.length) + ", not valid for type " + d.type);
    // Looser than the rule for new tables: N 5 with 4 decimals is accepted here, while
    // buildTableImage stops at 3.
    if ((d.type == 'N' || d.type == 'F') && d.decimals >= d.length && d.decimals > 0)
      notATable(where + " (" + d.name + ") has " + std::to_string(d.decimals) + " decimals in width " +
                std::to_string(d.length));
    if (isMemoType(d.type) && d.length != dbf::memoPointerWidth(header_.version))
      notATable(where + " (" + d.name + ") has a memo pointer of width " + std::to_string(d.length));
    FieldInfo f;
    // Names are stored in upper case except _NullFlags, which keeps the spelling found in the
    // file.
    f.name = upperAscii(d.name) == "_NULLFLAGS" ? d.name : upperAscii(d.name);
    f.type = d.type;
    f.width = d.length;
    f.decimals = (d.type == 'C') ? 0 : d.decimals;
    f.offset = offset;
    f.nullable = (d.flags & dbf::kFieldNullable) != 0;
    f.binary = (d.flags & dbf::kFieldBinary) != 0;
    f.system = (d.flags & dbf::kFieldSystem) != 0 || d.type == '0';
    // Old writers truncate long names to 10 characters and can repeat one; the first wins lookups.
    if (!names.insert(upperAscii(f.name)).second) warn(where + " repeats the field name " + f.name);
    offset += d.length;
    // Keeps the file position of the descriptor, because append reads and rewrites the next value
    // there. The index is the position in allFields_ for now and is changed to one in fields_
    // below.
    if ((d.flags & dbf::kFieldAutoInc) && d.type == 'I' && !f.system)
      autoIncrements_.push_back({static_cast<int>(allFields_.size()), dbf::kHeaderSize + pos});
    allFields_.push_back(f);
    pos += dbf::kDescriptorSize;
  }
  if (allFields_.empty()) notATable("it has no field descriptors");
  if (!terminated && dbf::isVfp(header_.version)) notATable("the field descriptors have no terminator");
  // By now offset is 1 plus all widths, system fields included, so it must equal the record length
  // exactly. Every later field access depends on this.
  if (offset != header_.recordLength)
    notATable("record length " + std::to_string(header_.recordLength) + " does not match its fields (" +
              std::to_string(offset) + ")");
  if (dbf::isVfp(header_.version)) {
    size_t linkAt = pos + 1;
    // The backlink follows the terminator; a header too short to hold it simply leaves backlink_
    // unset.
    if (linkAt + dbf::kBacklinkSize <= area.size()) {
      std::string link = area.substr(linkAt, dbf::kBacklinkSize);
      backlink_ = link.substr(0, link.find('\0'));
    }
  }

  // Splits off the system fields: fields_ holds what users see, while the null flags field is
  // remembered only by its offset and width.
  for (const auto& f : allFields_) {
    if (f.system) {
      if (f.type == '0') {
        nullFlagsOffset_ = f.offset;
        nullFlagsWidth_ = f.width;
      }
      continue;
    }
    fields_.push_back(f);
    // Bits in _NullFlags are handed out in field order, and a field's variable-length bit comes
    // before its null bit. A nullable V followed by a nullable C gets bits 0 and 1, then 2.
    // Changing this order would misread existing files.
    varBit_.push_back((f.type == 'V' || f.type == 'Q') ? nullBits++ : -1);
    nullBit_.push_back(f.nullable ? nullBits++ : -1);
  }
  // Leaving out system fields can shift positions, so the index is looked up again by name.
  for (auto& a : autoIncrements_) a.field = fieldIndex(allFields_[a.field].name);
  if (nullBits > 0 && nullBits > nullFlagsWidth_ * 8)
    notATable("it has " + std::to_string(nullBits) + " null flags but no room for them in _NullFlags");

  // Record count against the file size. The size is asked after the header was
  // read: another process's append grows the file before it raises the count.
  uint32_t n = header_.recordCount;
  uint32_t m = physicalRecords(dbf_->size());
  // Appending to a file that lacks counted records would put data at a position computed from a
  // count that is not true, so such a table is only read.
  if (n > m) readOnly_ = true;
  for (auto& w : countProblems(n, m)) warn(w + (n > m ? "; opened read-only" : ""), true);
  // Readers trust the smaller number: a count of 12 in a file with room for 10 records gives 10.
  lastCount_ = std::min(n, m);
  knownPhysical_ = m;
}

void TableFile::openMemo(const OpenOptions& options) {
  bool hasMemo = false;
  for (const auto& f : fields_) hasMemo |= isMemoType(f.type);
  if (!hasMemo) return;
  // The version byte selects the memo format, and with it the extension that is searched for.
  const bool dbt = header_.version == 0x83;
  std::string wanted = withExtension(path_, dbt ? ".dbt" : ".fpt");
  memoPath_ = findFileIgnoringCase(wanted);
  if (memoPath_.empty()) {
    memoPath_ = wanted;
    corrupt(kMemoFileInvalid, name_, "its memo file " + wanted + " is missing");
  }
  // The table may already be read-only, from its file or its record count; the memo file then
  // needs no write access either.
  auto storage = openDiskFile(memoPath_, readOnly_ || options.readOnly ? DiskAccess::ReadOnly : DiskAccess::ReadWrite);
  if (dbt) {
    memo_ = openDbtFile(std::move(storage));
    readOnly_ = true;  // dBase III memo files are read here, never written
  } else {
    // Table and memo must be writable together, since a record can point into the memo file.
    if (storage->readOnly()) readOnly_ = true;
    memo_ = FptFile::open(std::move(storage));
  }
}

std::shared_ptr<TableFile> TableFile::open(const std::string& path, const OpenOptions& options) {
  std::shared_ptr<TableFile> t(new TableFile());
  t->path_ = path;
  t->name_ = path;
  t->dbf_ = openDiskFile(path, options.readOnly ? DiskAccess::ReadOnly : DiskAccess::ReadWrite);
  t->readOnly_ = t->dbf_->readOnly();
  t->readStructure();
  t->openMemo(options);
  // Every open holds the open marker: shared by shared users, exclusive by an
  // exclusive user, who also takes the whole record and header lock range.
  if (!t->dbf_->lockWithRetry(kOpenMarker, 1, options.exclusive))
    throw Error(kFileInUse, "File " + path + (options.exclusive ? " is in use by another program"
                                                                 : " is in use: another program has it open exclusively"));
  if (options.exclusive) {
    if (!t->dbf_->lockWithRetry(dbf::kOldLockBase, 0x3FFFFFFF, true))
      throw Error(kFileInUse, "File " + path + " is in use by another program");
    // From here on takeLock and releaseLock only count, because the range lock already covers
    // their bytes.
    t->exclusive_ = true;
  }
  t->openIndex(options);
  return t;
}

namespace {

// The header image (header, descriptors, terminator, backlink) of a new 0x30
// table; `hasMemo` tells whether it needs a memo file.
std::string buildTableImage(const std::string& name, const std::vector<FieldSpec>& fields, uint8_t codePage,
                            bool& hasMemo) {
  if (fields.empty()) throw Error(kInvalidArgument, "A table needs at least one field: " + name);
  std::vector<dbf::Descriptor> descriptors;
  std::set<std::string> names;
  hasMemo = false;
  int nullable = 0;
  // Starts after the deleted flag byte, as in readStructure.
  uint32_t offset = 1;
  for (const auto& f : fields) {
    dbf::Descriptor d;
    d.name = upperAscii(f.name);
    d.type = upperChar(f.type);
    const TypeRule* rule = ruleFor(d.type);
    // The listed types can be read but not made, so a new table's null flags need bits only for
    // nullable fields.
    if (d.name.empty() || d.name.size() > 10 || !rule || std::string("0VQWP@+").find(d.type) != std::string::npos)
      throw Error(kInvalidArgument, "Field " + f.name + " (type " + std::string(1, f.type) + ") cannot be created in " + name);
    if (!names.insert(d.name).second) throw Error(kInvalidArgument, "Field name " + d.name + " repeats in " + name);
    // For D a width of 0 or 8 gives 8, and 10 is refused below. For C the caller's width is used,
    // so 0 fails the minimum.
    int width = fixedWidth(d.type) ? fixedWidth(d.type) : f.width;
    if (width < rule->minWidth || width > rule->maxWidth || (fixedWidth(d.type) && f.width && f.width != width))
      throw Error(kInvalidArgument, "Field " + d.name + " cannot have width " + std::to_string(f.width));
    // Decimals must leave room for the point and one digit before it: N 5 allows up to 3, as in
    // 9.999.
    if ((d.type == 'N' || d.type == 'F') && (f.decimals < 0 || (f.decimals > 0 && f.decimals > width - 2)))
      throw Error(kInvalidArgument, "Field " + d.name + " cannot have " + std::to_string(f.decimals) + " decimals");
    d.length = static_cast<uint8_t>(width);
    d.decimals = static_cast<uint8_t>(d.type == 'Y' ? 4 : (d.type == 'N' || d.type == 'F' || d.type == 'B') ? f.decimals : 0);
    d.displacement = offset;
    if (f.nullable) {
      d.flags |= dbf::kFieldNullable;
      ++nullable;
    }
    // VFP marks I, T, Y and B binary by itself.
    if (f.binary || d.type == 'I' || d.type == 'T' || d.type == 'Y' || d.type == 'B') d.flags |= dbf::kFieldBinary;
    hasMemo |= isMemoType(d.type);
    offset += d.length;
    descriptors.push_back(d);
  }
  if (nullable) {
    dbf::Descriptor d;
    d.name = "_NullFlags";
    d.type = '0';
    // One bit per nullable field, rounded up to bytes: 8 fields take 1 byte, 9 take 2.
    d.length = static_cast<uint8_t>((nullable + 7) / 8);
    d.displacement = offset;
    d.flags = dbf::kFieldSystem | dbf::kFieldBinary;
    offset += d.length;
    descriptors.push_back(d);
  }
  // The header stores the record length in 16 bits, so this must stand before the cast below.
  if (offset > 0xFFFF) throw Error(kInvalidArgument, "Records of " + name + " would be too long");

  dbf::Header h;
  h.version = 0x30;
  stampToday(h);
  h.recordCount = 0;
  h.headerLength = static_cast<uint16_t>(dbf::kHeaderSize + dbf::kDescriptorSize * descriptors.size() + 1 + dbf::kBacklinkSize);
  h.recordLength = static_cast<uint16_t>(offset);
  h.tableFlags = hasMemo ? dbf::kFlagMemo : 0;
  h.codePage = codePage;
  // The zero fill also serves as the empty backlink, which is never written separately.
  std::string bytes(h.headerLength, '\0');
  auto* b = reinterpret_cast<uint8_t*>(bytes.data());
  h.encode(b);
  for (size_t i = 0; i < descriptors.size(); ++i) descriptors[i].encode(b + dbf::kHeaderSize + dbf::kDescriptorSize * i);
  b[dbf::kHeaderSize + dbf::kDescriptorSize * descriptors.size()] = dbf::kTerminator;
  return bytes;
}

}  // namespace

std::shared_ptr<TableFile> TableFile::create(const std::string& path, const TableSpec& spec) {
  bool hasMemo = false;
  std::string bytes = buildTableImage(path, spec.fields, spec.codePageMark, hasMemo);
  bytes.push_back(static_cast<char>(dbf::kEofMark));
  // A tag that cannot be made must stop the creation before any file is written.
  for (const auto& tag : spec.tags) {
    // Compiled only for the error it may throw; the result is dropped, and addTag works from the
    // TagSpec later.
    Expression::compile(tag.expression);
    if (!tag.forExpression.empty()) Expression::compile(tag.forExpression);
  }
  std::string memoPath = withExtension(path, ".fpt");
  // Tested before the table is written, since otherwise a leftover memo file would fail the
  // creation with the new table already on disk. The search ignores case, which the exclusive open
  // does not.
  if (hasMemo && !findFileIgnoringCase(memoPath).empty()) throw Error(kFileExists, "File " + memoPath + " already exists");
  {
    // The inner block closes this descriptor before open() makes its own.
    auto storage = openDiskFile(path, DiskAccess::Create);
    storage->writeAt(0, bytes.data(), bytes.size());
  }
  if (hasMemo) FptFile::create(openDiskFile(memoPath, DiskAccess::Create));
  auto table = open(path);
  for (const auto& tag : spec.tags) table->addTag(tag);
  return table;
}

// Uses the same header image and readStructure as a disk table, so both obey the same rules. It
// takes no open marker and opens no index, and path_ stays empty.
std::shared_ptr<TableFile> TableFile::createInMemory(const std::string& name, const std::vector<FieldSpec>& fields) {
  std::shared_ptr<TableFile> t(new TableFile());
  t->inMemory_ = true;
  t->name_ = name;
  bool hasMemo = false;
  std::string bytes = buildTableImage("cursor " + name, fields, 0x03, hasMemo);
  t->dbf_ = makeMemoryStorage();
  t->dbf_->writeAt(0, bytes.data(), bytes.size());
  t->readStructure();
  if (hasMemo) t->memo_ = FptFile::create(makeMemoryStorage());
  return t;
}

// Searches visible fields only, so a system field gives -1, as does an unknown name. When names
// repeat, the first field wins.
int TableFile::fieldIndex(const std::string& name) const {
  for (size_t i = 0; i < fields_.size(); ++i)
    if (equalsIgnoringCase(fields_[i].name, name)) return static_cast<int>(i);
  return -1;
}

void TableFile::requireWritable() const {
  if (readOnly_) throw Error(kTableReadOnly, "Cannot update the table " + name_ + " because it is read-only");
}

// Reads the 7 bytes after the version byte: three of date, then the count. The caller gets them
// raw so that append can put them back unchanged.
uint32_t TableFile::readCount(uint8_t (&dateAndCount)[7]) {
  if (!dbf_->readExact(1, dateAndCount, sizeof dateAndCount)) notATable("the header can no longer be read");
  uint32_t n = dbf::getU32(dateAndCount + 3);
  // Files only grow while shared, so the size needs asking only when the count passes
  // the whole records last seen.
  if (n > knownPhysical_) knownPhysical_ = physicalRecords(dbf_->size());
  lastCount_ = std::min(n, knownPhysical_);
  return lastCount_;
}

uint32_t TableFile::recordCount() {
  uint8_t dateAndCount[7];
  return readCount(dateAndCount);
}

std::string TableFile::readRecord(uint32_t recno) {
  if (!hasRecord(recno))
    throw Error(kRecordOutOfRange, "Record " + std::to_string(recno) + " is out of range in " + name_);
  std::string record(header_.recordLength, ' ');
  // Record numbers start at 1: with a 296-byte header and 20-byte records, record 3 begins at 336.
  // Widening before the multiplication keeps large tables from overflowing 32 bits.
  uint64_t at = header_.headerLength + uint64_t(recno - 1) * header_.recordLength;
  if (!dbf_->readExact(at, record.data(), record.size()))
    throw Error(kRecordOutOfRange, "Record " + std::to_string(recno) + " is out of range in " + name_);
  return record;
}

void TableFile::dropReadAhead() {
  // Zero in both fields means no position is remembered, so the next read cannot pass for a
  // sequential one.
  aheadCount_ = 0;
  lastScattered_ = 0;
  if (scan_) scan_->clear();
  if (memo_) memo_->dropReadAhead();
}

// The caller provides n times the record length in out and n flags in got. A record that cannot be
// read leaves its slot unwritten but still uses it up, so slot k always belongs to recnos[k].
void TableFile::gatherAhead(const uint32_t* recnos, size_t n, char* out, bool* got) {
  const uint32_t rl = header_.recordLength;
  if (!scan_) scan_ = std::make_unique<ScanCache>(header_.headerLength, rl);
  // The memory of the records held already is asked for first, all at once.
  for (size_t k = 0; k < n; ++k) {
    const std::string_view record = scan_->find(recnos[k]);
    if (record.empty()) continue;
    // GCC drops a prefetch whose address it computed from loads it sees through: the
    // empty asm makes the address opaque.
    const char* p = record.data();
    asm volatile("" : "+r"(p));
    __builtin_prefetch(p);
    // The last byte is asked for too, as a record can straddle cache lines.
    __builtin_prefetch(p + rl - 1);
  }
  // Then each through recordAhead, which also notices records that follow one another.
  for (size_t k = 0; k < n; ++k, out += rl) {
    try {
      const std::string_view record = recordAhead(recnos[k]);
      // Copied at once, because the view may point into a buffer that the next call refills.
      std::memcpy(out, record.data(), rl);
      got[k] = true;
    } catch (const Error&) {
      got[k] = false;  // recordAhead says why when the walk gets there
    }
  }
}

// Must accompany every record write made here: otherwise the read-ahead buffers could go on
// serving the old bytes.
void TableFile::wrote() {
  ++writeGeneration_;
  dropReadAhead();
}

std::string_view TableFile::fillReadAhead(uint32_t recno) {
  const uint32_t rl = header_.recordLength;
  if (!hasRecord(recno))
    throw Error(kRecordOutOfRange, "Record " + std::to_string(recno) + " is out of range in " + name_);
  // Just past the buffer or the record read before: a sequential scan, read the
  // records that follow too. Otherwise the block around the record, kept for the scan.
  const bool sequential =
      (aheadCount_ && recno == aheadFirst_ + aheadCount_) || (lastScattered_ && recno == lastScattered_ + 1);
  // A record the scan cache already holds is served from there even in a sequential run, which
  // saves a read.
  if (!sequential || (scan_ && !scan_->find(recno).empty())) {
    if (!scan_) scan_ = std::make_unique<ScanCache>(header_.headerLength, rl);
    std::string_view record = scan_->find(recno);
    if (record.empty()) record = scan_->read(*dbf_, recno, lastCount_);
    if (record.empty())
      throw Error(kRecordOutOfRange, "Record " + std::to_string(recno) + " is out of range in " + name_);
    lastScattered_ = recno;
    return record;
  }
  lastScattered_ = 0;
  // Chunks hold about 64 KB: records of 100 bytes give 655 per read, and the next line cuts that
  // to what is left, such as 45 at record 656 of 700.
  const uint32_t perChunk = std::max<uint32_t>(1, (1u << 16) / rl);
  uint32_t k = sequential ? std::min(perChunk, lastCount_ - recno + 1) : 1;
  ahead_.resize(size_t(k) * rl);
  uint64_t at = header_.headerLength + uint64_t(recno - 1) * rl;
  size_t got = dbf_->readAt(at, ahead_.data(), ahead_.size());
  // Only whole records count; a partial one at the end of the file is dropped.
  k = static_cast<uint32_t>(got / rl);
  if (k == 0) {
    // ahead_ has been overwritten by now, so its old range must no longer be believed.
    aheadCount_ = 0;
    throw Error(kRecordOutOfRange, "Record " + std::to_string(recno) + " is out of range in " + name_);
  }
  aheadFirst_ = recno;
  aheadCount_ = k;
  return std::string_view(ahead_).substr(0, rl);
}

// The count is taken once, so records appended during the walk are not visited. The chunk is
// local, so fn may read other records through this table, but changes it makes to records already
// in the chunk are not seen.
void TableFile::forEachRecord(const std::function<bool(uint32_t, const std::string&)>& fn, uint32_t first) {
  const uint32_t count = recordCount();
  const uint32_t rl = header_.recordLength;
  const uint32_t perChunk = std::max<uint32_t>(1, (1u << 18) / rl);
  std::string chunk, record(rl, ' ');
  // A first of 0 is treated as 1, as record numbers start there.
  for (uint32_t n = std::max<uint32_t>(first, 1); n <= count;) {
    uint32_t k = std::min(perChunk, count - n + 1);
    chunk.resize(size_t(k) * rl);
    uint64_t at = header_.headerLength + uint64_t(n - 1) * rl;
    size_t got = dbf_->readAt(at, chunk.data(), chunk.size());
    if (got < chunk.size()) k = static_cast<uint32_t>(got / rl);  // the file shrank under us
    if (k == 0) return;
    for (uint32_t i = 0; i < k; ++i, ++n) {
      record.assign(chunk, size_t(i) * rl, rl);
      if (!fn(n, record)) return;
    }
  }
}

std::string TableFile::blankRecord() const {
  // Spaces are the blank value of text-like fields, and a space in byte 0 marks the record as not
  // deleted.
  std::string record(header_.recordLength, ' ');
  for (const auto& f : allFields_) {
    switch (f.type) {
      case 'T': case 'I': case 'B': case 'Y': case '0':
        record.replace(f.offset, f.width, f.width, '\0');
        break;
      case 'M': case 'G': case 'P': case 'W':
        // A 4-byte pointer is binary, so blank is zero; a wider one is text and stays spaces.
        if (f.width == 4) record.replace(f.offset, f.width, f.width, '\0');
        break;
      default: break;
    }
  }
  // Nullable fields start with empty values; a null comes only from an explicit null value.
  return record;
}

void TableFile::writeHeaderCount(uint32_t count) {
  // Works on a copy, so header_ keeps the date and count read at opening.
  dbf::Header h = header_;
  stampToday(h);
  uint8_t b[7];
  b[0] = h.year;
  b[1] = h.month;
  b[2] = h.day;
  dbf::putU32(b + 3, count);
  // Date and count go out in one write, and the rest of the header is left alone.
  dbf_->writeAt(1, b, sizeof b);
}

uint32_t TableFile::append(const std::string& record) {
  requireWritable();
  if (record.size() != header_.recordLength) throw Error(kInvalidArgument, "Wrong record length for " + name_);
  // Held until the function ends: the count read below fixes the new record's place, and another
  // appender must not pick the same one.
  HeaderLockGuard lock(*this);
  uint8_t headerBefore[7];
  const uint32_t n = readCount(headerBefore);
  if (n >= maxRecordCount())
    throw Error(kWriteError, "Table " + name_ + " is full: it cannot hold more than " + std::to_string(maxRecordCount()) +
                                 " records");
  // This is where record n + 1 begins, so the new bytes overwrite the old end mark.
  const uint64_t at = header_.headerLength + uint64_t(n) * header_.recordLength;
  std::string bytes = record;
  // The next value and step of each autoincrement field live in its descriptor,
  // shared by every user: read under the header lock, written back after the record.
  std::vector<std::array<uint8_t, 5>> descriptors;
  for (const auto& a : autoIncrements_) {
    auto& d = descriptors.emplace_back();
    // Four bytes of next value and one of step sit at this place in the descriptor.
    if (!dbf_->readExact(a.descriptorOffset + 19, d.data(), d.size())) notATable("an autoincrement descriptor cannot be read");
    // Goes into the copy, replacing whatever value the caller put in that field.
    encode(bytes, a.field, Value(static_cast<double>(static_cast<int32_t>(dbf::getU32(d.data())))));
  }
  // Everything that can refuse the append does so before a byte is written: the
  // keys, then the index lock.
  const auto changes = planTagChanges(n + 1, nullptr, &bytes);
  IndexLock index(*this, !changes.empty());
  try {
    for (size_t k = 0; k < autoIncrements_.size(); ++k) {
      uint8_t next[4];
      // A step of 0 counts as 1, so a stored next value of 41 becomes 42.
      const uint8_t step = descriptors[k][4] ? descriptors[k][4] : 1;
      dbf::putU32(next, dbf::getU32(descriptors[k].data()) + step);
      dbf_->writeAt(autoIncrements_[k].descriptorOffset + 19, next, sizeof next);
    }
    // Record and end mark go out in the same write.
    bytes.push_back(static_cast<char>(dbf::kEofMark));
    wrote();
    dbf_->writeAt(at, bytes.data(), bytes.size());
    knownPhysical_ = std::max(knownPhysical_, n + 1);
    // The count is raised only after the record is in place, so another reader never finds a
    // counted record whose bytes are not yet written.
    writeHeaderCount(n + 1);
    lastCount_ = n + 1;
    applyTagChanges(n + 1, changes);
    index.commit();
  } catch (...) {
    // The append did not happen: the tags, then the header, the descriptors and the
    // file's end as they were.
    index.abort();
    try {
      dbf_->writeAt(1, headerBefore, sizeof headerBefore);
      // Only the 4 bytes of next value are restored, as the step was never changed.
      for (size_t k = 0; k < autoIncrements_.size(); ++k)
        dbf_->writeAt(autoIncrements_[k].descriptorOffset + 19, descriptors[k].data(), 4);
      const uint8_t eof = dbf::kEofMark;
      dbf_->writeAt(at, &eof, 1);
      // Cuts off the new record, leaving the end mark just after the old last one.
      dbf_->truncate(at + 1);
      knownPhysical_ = n;
    } catch (...) {
      // The disk refuses the repair too; what stands beyond the header count is ignored by readers.
    }
    lastCount_ = n;
    // Reads made while the tags were being changed may have buffered the record that is now gone.
    wrote();
    throw;
  }
  return n + 1;
}

void TableFile::rewrite(uint32_t recno, const std::string& record) {
  // The callback discards the bytes it is handed, so the whole record is replaced, not merged.
  update(recno, [&](std::string& r) { r = record; });
}

// Takes no record lock itself. The before bytes must be what the file holds now: the tag changes
// are worked out from them, and they are written back if the index update fails.
void TableFile::writeLocked(uint32_t recno, const std::string& before, const std::string& after) {
  requireWritable();
  if (after.size() != header_.recordLength) throw Error(kInvalidArgument, "Wrong record length for " + name_);
  // An unchanged record costs no write, no index lock and no loss of the read-ahead buffers.
  if (before == after) return;
  const auto changes = planTagChanges(recno, &before, &after);
  IndexLock index(*this, !changes.empty());
  const uint64_t at = header_.headerLength + uint64_t(recno - 1) * header_.recordLength;
  wrote();
  dbf_->writeAt(at, after.data(), after.size());
  try {
    applyTagChanges(recno, changes);
    index.commit();
  } catch (...) {
    index.abort();
    try {
      dbf_->writeAt(at, before.data(), before.size());
    } catch (...) {
      // The record keeps its new bytes; check reports the tags that miss them.
    }
    wrote();
    throw;
  }
}

// The record locks are placed relative to the same bases, so both functions must choose the scheme
// by the same test. A table flagged as having a CDX uses the newer one whatever its version.
uint64_t TableFile::headerLockOffset() const {
  bool vfp = dbf::isVfp(header_.version) || (header_.tableFlags & dbf::kFlagCdx);
  return vfp ? dbf::kVfpLockBase : dbf::kOldLockBase;
}

uint64_t TableFile::recordLockOffset(uint32_t recno) const {
  bool vfp = dbf::isVfp(header_.version) || (header_.tableFlags & dbf::kFlagCdx);
  // Counts down from the header's lock byte: record 1 locks the byte just below it, so no record
  // shares it.
  if (vfp) return dbf::kVfpLockBase - recno;
  // The older scheme locks the record's own file position shifted by the base: with a 296-byte
  // header and 20-byte records, record 3 locks base + 336.
  return dbf::kOldLockBase + header_.headerLength + uint64_t(recno - 1) * header_.recordLength;
}

bool TableFile::takeLock(uint64_t at) {
  // Locks are counted per byte, so nested holders in this table share one system lock; only the
  // first hold asks for it.
  int& held = locks_[at];
  if (held == 0 && !exclusive_ && !dbf_->lockWithRetry(at, 1, true)) {
    // The lookup above made an entry with count 0. It must go, because recordLockHeld takes any
    // entry to mean a held lock.
    locks_.erase(at);
    return false;
  }
  ++held;
  return true;
}

void TableFile::releaseLock(uint64_t at) {
  auto it = locks_.find(at);
  // Releasing a lock that is not held does nothing.
  if (it == locks_.end()) return;
  if (--it->second == 0) {
    // In exclusive mode, unlocking one byte would punch a hole in the range lock taken by open().
    if (!exclusive_) dbf_->unlock(at, 1);
    locks_.erase(it);
  }
}

void TableFile::lockHeader() {
  if (!takeLock(headerLockOffset()))
    throw Error(kFileInUseByAnother, "File " + name_ + " is in use by another user (its header is locked)");
}

void TableFile::unlockHeader() { releaseLock(headerLockOffset()); }

// Waits up to lockWithRetry's default of about a second before it gives up. Each success needs its
// own unlockRecord.
void TableFile::lockRecord(uint32_t recno) {
  if (!takeLock(recordLockOffset(recno)))
    throw Error(kRecordInUseByAnother,
                "Record " + std::to_string(recno) + " of " + name_ + " is in use by another user");
}

void TableFile::unlockRecord(uint32_t recno) { releaseLock(recordLockOffset(recno)); }

// Tells only whether this table object holds the lock; it does not ask the system about other
// users.
bool TableFile::recordLockHeld(uint32_t recno) const { return locks_.count(recordLockOffset(recno)) > 0; }

}  // namespace xbase
