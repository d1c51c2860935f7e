// WorkArea: record pointer, navigation in record or index order, seek, field
// access, writes and relations. The record-pointer rules:
//   end of file  eof() true, recno() = reccount() + 1 (also in index order)
//   before top   bof() true, the pointer stays on the first record of the order
//   empty table  eof() and bof() true, recno() = 1
//   DELETED on   deleted records are skipped by every move and by seek; go(n) is not filtered
//   descending   the same ascending entries walked backwards
//   index order  a skip steps from the tag entry the area stands on (kept by
//                goTop, goBottom, seek and skip) to its neighbour in the tag
// Reading: an area reads its record once per positioning (on the first field
// read after a move) and keeps the bytes until it moves again or this process
// writes to the table. goTop, goBottom, go and seek (and a relation's move by
// record number) drop the table's read-ahead first, so they show the file as
// it is now; a skip may be served from the read-ahead of a sequential scan or
// the blocks a walk in index order read (rules in table_file.h), so a step whose
// record seems not to match its entry reads the record again before it counts.
// Memo fields are read through the memo read-ahead.
#include <algorithm>
#include <array>
#include <cstring>
#include <set>

#include "xbase/error.h"
#include "xbase/file_names.h"
#include "xbase/session.h"
#include "xbase/table_file.h"

namespace xbase {

struct WorkArea::Impl {
  std::set<uint32_t> lockedRecords;
  std::map<std::string, ExpressionPtr> compiled;
  // The current record's bytes, as read after the last move and the last write
  // seen: `generation` is the table's write generation they were read at, or
  // kNoRecord after a move (positionOn, the only place recno_ changes).
  static constexpr uint64_t kNoRecord = ~uint64_t(0);
  std::string record;
  uint64_t generation = kNoRecord;
  size_t fieldCount = 0;  // the table's, kept beside the record for the field reads' check
  std::string blank;  // the blank record read at end of file, made on first use
  // The entry of the controlling order the area stands on (key and record number),
  // set by every move in that order; empty after a move by record number, a change
  // of order or a write through this area, when the record's key finds it again.
  std::optional<IndexEntry> entry;
  std::string key;  // the buffer a record's key is made in
  static constexpr size_t kFirstRunLength = 4, kRunLength = 256, kRunBytes = size_t(256) << 10;
  // The entries that follow `entry` in the controlling order, fetched from the tag at
  // once (what its further steps would give, in one read of the tag) and
  // handed out by the skips that follow, in storage direction `forward`, with their
  // records as the read-ahead held them when the run was fetched (gatherAhead). Only a
  // skip moves along it; every other move drops it, as does any write to the table
  // (the file's write generation) or a change of the tag.
  struct Run {
    std::vector<IndexEntry> entries;
    std::vector<uint32_t> recnos;
    std::string records;        // entries.size() records, one after another
    std::array<bool, kRunLength> got{};  // per entry: its record is in `records`
    size_t next = 0;            // the entry the next skip takes; 0 when the area stands on none
    size_t length = 0;          // the most entries the run was asked for
    bool forward = true;
    uint64_t generation = 0;
    const OrderStore* store = nullptr;
    void drop() { next = 0; }
    // The record of the entry the area stands on, when the run holds it.
    std::string_view record(uint32_t recno, uint64_t now, size_t length) const {
      if (next == 0 || generation != now || entries[next - 1].recno != recno || !got[next - 1]) return {};
      return std::string_view(records).substr((next - 1) * length, length);
    }
  };
  Run run;
  void forgetEntry() {
    entry.reset();
    run.drop();
  }
  // A move that must show other users' changes (goTop, go, seek, ...): the read-ahead and
  // the run are dropped before anything is read for it.
  static void freshView(WorkArea& a) {
    a.file_->dropReadAhead();
    a.impl_->run.drop();
  }

  // Error 12 unless `index` is a field of the table.
  static void requireField(const WorkArea& a, int index) {
    if (static_cast<size_t>(index) >= a.impl_->fieldCount) [[unlikely]] noSuchField(a, index);
  }
  [[noreturn, gnu::cold, gnu::noinline]] static void noSuchField(const WorkArea& a, int index) {
    throw Error(kVariableNotFound, "Field number " + std::to_string(index) + " is not found in " + a.alias_);
  }

  // The current record, or the blank record at end of file, for the Value-free reads.
  static std::string_view recordOrBlank(const WorkArea& a, int index) {
    requireField(a, index);
    if (!a.eof_) [[likely]] return current(a);
    Impl& i = *a.impl_;
    if (i.blank.empty()) i.blank = a.file_->blankRecord();
    return i.blank;
  }

  // The bytes of the current record (not at end of file): read on the first
  // field read after a move, then kept (inline: a scan asks for every field).
  static const std::string& current(const WorkArea& a) {
    Impl& i = *a.impl_;
    if (i.generation != a.file_->writeGeneration()) [[unlikely]] readCurrent(a);
    return i.record;
  }
  [[gnu::noinline]] static void readCurrent(const WorkArea& a) {
    Impl& i = *a.impl_;
    std::string_view bytes = i.run.record(a.recno_, a.file_->writeGeneration(), a.file_->header().recordLength);
    if (bytes.empty()) bytes = a.file_->recordAhead(a.recno_);
    i.record.resize(bytes.size());
    std::memcpy(i.record.data(), bytes.data(), bytes.size());
    i.generation = a.file_->writeGeneration();
  }

  using Entry = std::optional<IndexEntry>;

  // The tag of the controlling order, looked up again only when the file's tags changed.
  TableTag* tag = nullptr;
  uint64_t tagsVersion = 0;
  static TableTag* currentTag(const WorkArea& a) {
    if (a.order_.empty()) return nullptr;
    Impl& i = *a.impl_;
    if (i.tag && i.tagsVersion == a.file_->tagsVersion()) return i.tag;
    i.tag = a.file_->tag(a.order_);
    i.tagsVersion = a.file_->tagsVersion();
    if (!i.tag) throw Error(kTagNotFound, "Index tag " + a.order_ + " is not found in " + a.alias_);
    return i.tag;
  }
  static bool descending(const TableTag* t) { return t && t->spec.descending; }

  // Puts the area on an entry of the controlling order.
  static void standOn(WorkArea& a, IndexEntry e) {
    a.positionOn(e.recno);
    a.impl_->entry = std::move(e);
  }

  // Walks from `e` in storage direction `forward` to the first visible entry. An entry
  // the run just gave is tested on the record the run holds, not looked up again.
  static Entry visibleFrom(const WorkArea& a, OrderStore& s, Entry e, bool forward) {
    while (e && !visibleInRun(a, e->recno)) e = following(a, s, *e, forward);
    return e;
  }
  static bool visibleInRun(const WorkArea& a, uint32_t recno) {
    if (!a.session_->deleted) return true;
    const std::string_view record =
        a.impl_->run.record(recno, a.file_->writeGeneration(), a.file_->header().recordLength);
    return record.empty() ? a.visible(recno) : record[0] != dbf::kDeleted;
  }
  // The entry after `from` in storage direction `forward`: from the run while it lasts
  // and `from` is the entry it stands at (the area's, or one a skip passed), else the
  // store's next run, whose records are taken at once: a walk meets its records out of
  // record order, and reads of many at a time overlap where one by one each waits for
  // memory. A run holds at most kRunBytes of records (one entry at the least).
  static Entry following(const WorkArea& a, OrderStore& s, const IndexEntry& from, bool forward) {
    Run& r = a.impl_->run;
    const uint64_t generation = a.file_->writeGeneration();
    const bool along = r.next != 0 && r.forward == forward && r.generation == generation && r.store == &s &&
                       r.entries[r.next - 1].recno == from.recno && r.entries[r.next - 1].key == from.key;
    if (!along || r.next >= r.entries.size()) {
      // A walk that goes on past its run takes twice as many next time; any other start
      // takes a few, so a seek followed by a skip or two reads no more than it needs.
      r.length = along ? std::min(2 * r.length, kRunLength) : kFirstRunLength;
      r.entries.clear();
      r.next = 0;
      const size_t length = a.file_->header().recordLength;
      if (!s.nextRun(from, forward, std::clamp<size_t>(kRunBytes / std::max<size_t>(length, 1), 1, r.length), r.entries))
        return std::nullopt;
      r.forward = forward;
      r.generation = generation;
      r.store = &s;
      r.recnos.clear();
      for (const IndexEntry& e : r.entries) r.recnos.push_back(e.recno);
      r.records.resize(r.entries.size() * length);
      a.file_->gatherAhead(r.recnos.data(), r.recnos.size(), r.records.data(), r.got.data());
    }
    return r.entries[r.next++];
  }
  // The first visible record number from n going by `step` in record order; 0 when none.
  static uint32_t visibleRecord(const WorkArea& a, int64_t n, int step) {
    for (; n >= 1 && n <= 0xFFFFFFFFLL && a.file_->hasRecord(static_cast<uint32_t>(n)); n += step)
      if (a.visible(static_cast<uint32_t>(n))) return static_cast<uint32_t>(n);
    return 0;
  }
  // The key the current record has in tag t (FOR ignored: it says where the record would stand).
  static std::string currentKey(WorkArea& a, TableTag& t) {
    return encodeKey(a.file_->evaluate(*t.key, current(a), a.recno_), t.store->format());
  }
  // Whether the current record still has the entry `e` of tag t: its key and FOR result
  // now. A record whose key cannot be evaluated does not match.
  static bool recordMatches(WorkArea& a, TableTag& t, const IndexEntry& e) {
    return keyMatches(a, t, current(a), e);
  }
  static bool keyMatches(WorkArea& a, TableTag& t, const std::string& record, const IndexEntry& e) {
    try {
      std::string& key = a.impl_->key;
      return a.file_->keyInto(t, record, a.recno_, key) && key == e.key;
    } catch (const Error&) {
      return false;
    }
  }
  static bool inStore(OrderStore& s, const IndexEntry& e) { return s.lowerBound(e.key, e.recno) == e; }
  // The entry next to `from` in storage direction `forward`; `from` need not be in the store.
  static Entry beside(const WorkArea& a, OrderStore& s, const IndexEntry& from, bool present, bool forward) {
    if (present) return following(a, s, from, forward);
    // Record numbers stay below 2^31 (the lock area), so recno + 1 cannot wrap.
    return forward ? s.lowerBound(from.key, from.recno + 1) : s.before(from.key, from.recno);
  }
  // The entry next to where the area stands in tag t. A walk moves from entry to
  // entry, so it ends and meets each entry once, even when a record's key has
  // changed behind the tag's back; an entry whose record no longer matches it marks
  // the tag as needing a reindex (unless the entry has left the tag: another writer
  // moved the record). Tags the engine cannot maintain (a named collation) hold
  // keys it cannot make, so they are walked without that test. An area put on a
  // record by number first finds the record's entry from its current key.
  static Entry stepInTag(WorkArea& a, TableTag& t, bool forward) {
    OrderStore& s = *t.store;
    if (const Entry& here = a.impl_->entry) {
      bool present = true;
      // The record's bytes may come from a block read earlier in the scan: the record as
      // the file holds it now, then the tag as it is now, decide.
      if (t.maintained && !recordMatches(a, t, *here) && !keyMatches(a, t, a.file_->readRecord(a.recno_), *here)) {
        present = inStore(s, *here);
        if (present) t.needsReindex = true;
      }
      return beside(a, s, *here, present, forward);
    }
    const IndexEntry own{currentKey(a, t), a.recno_};
    return beside(a, s, own, inStore(s, own), forward);
  }
  // Moves onto the neighbour of the current record in the controlling order;
  // false (and no move) when there is none.
  static bool stepToNeighbour(WorkArea& a, bool forwardInOrder) {
    TableTag* t = currentTag(a);
    const int step = forwardInOrder ? 1 : -1;
    if (!t) {
      const uint32_t n = visibleRecord(a, int64_t(a.recno_) + step, step);
      if (n) a.positionOn(n);
      return n != 0;
    }
    if (!t->key) throw Error(kTagNotFound, "Index tag " + t->spec.name + " cannot be used: " + t->spec.expression);
    bool storageForward = forwardInOrder != descending(t);
    Entry e = visibleFrom(a, *t->store, stepInTag(a, *t, storageForward), storageForward);
    if (!e) return false;
    const size_t along = a.impl_->run.next;  // the skip moves along the run: it stays
    standOn(a, std::move(*e));
    a.impl_->run.next = along;
    return true;
  }
  // Moves onto the first (top = true) or last record of the controlling order;
  // false (and no move) when the order shows none.
  static bool stepToEnd(WorkArea& a, bool top) {
    TableTag* t = currentTag(a);
    if (!t) {
      const uint32_t n = top ? visibleRecord(a, 1, 1) : visibleRecord(a, a.file_->recordCount(), -1);
      if (n) a.positionOn(n);
      return n != 0;
    }
    bool storageForward = top != descending(t);
    Entry e = visibleFrom(a, *t->store, storageForward ? t->store->first() : t->store->last(), storageForward);
    if (e) standOn(a, std::move(*e));
    return e.has_value();
  }
  // goTop (top = true) and goBottom: on the first or last record, or at both
  // ends when the order shows none.
  static void goEnd(WorkArea& a, bool top) {
    a.found_ = false;
    freshView(a);
    if (!stepToEnd(a, top)) a.eof_ = a.bof_ = true;
    a.afterMove();
  }
  void releaseLocks(TableFile& file) {
    for (uint32_t n : lockedRecords) file.unlockRecord(n);
    lockedRecords.clear();
  }
};

namespace {

// An expression's view of a work area's current record and, through the
// session, of the other areas (alias.field, alias->field).
class AreaContext final : public EvalContext {
 public:
  explicit AreaContext(const WorkArea& area) : area_(area) {}
  const WorkArea& target(const std::string& alias) const {
    if (alias.empty() || equalsIgnoringCase(alias, area_.alias())) return area_;
    WorkArea* other = area_.session().find(alias);
    if (!other) throw Error(kAliasNotFound, "Alias '" + alias + "' is not found");
    return *other;
  }
  Value field(const std::string& alias, const std::string& name) const override {
    const WorkArea& a = target(alias);
    if (a.fieldIndex(name) < 0)
      throw Error(kVariableNotFound, "Variable '" + (alias.empty() ? name : alias + "." + name) + "' is not found");
    return a.get(name);
  }
  void describe(const std::string& alias, const std::string& name, char& type, int& width,
                int& decimals) const override {
    const WorkArea& a = target(alias);
    int i = a.fieldIndex(name);
    if (i < 0) throw Error(kVariableNotFound, "Variable '" + name + "' is not found");
    const FieldInfo& f = a.fields()[i];
    type = f.type;
    width = f.width;
    decimals = f.decimals;
  }
  bool nullable(const std::string& alias, const std::string& name) const override {
    const WorkArea& a = target(alias);
    int i = a.fieldIndex(name);
    return i >= 0 && a.fields()[i].nullable;
  }
  bool exact() const override { return area_.session().exact; }
  DateFormat dateFormat() const override { return area_.session().dateFormat; }
  bool deleted() const override { return area_.isDeleted(); }
  double recno() const override { return area_.recno(); }

 private:
  const WorkArea& area_;
};

bool startsWith(const std::string& s, const std::string& prefix) {
  return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

// The smallest string greater than every string that starts with `prefix`; "" when none.
std::string prefixSuccessor(std::string prefix) {
  while (!prefix.empty()) {
    auto& c = reinterpret_cast<unsigned char&>(prefix.back());
    if (c != 0xFF) {
      ++c;
      return prefix;
    }
    prefix.pop_back();
  }
  return {};
}

}  // namespace

WorkArea::WorkArea(Session& session, std::string alias, std::shared_ptr<TableFile> file)
    : session_(&session), alias_(std::move(alias)), file_(std::move(file)), impl_(std::make_unique<Impl>()) {
  impl_->fieldCount = file_->fields().size();
}

WorkArea::~WorkArea() {
  if (impl_ && file_) impl_->releaseLocks(*file_);
}

const std::string& WorkArea::path() const { return file_->path(); }
bool WorkArea::isCursor() const { return file_->inMemory(); }
bool WorkArea::readOnly() const { return file_->readOnly(); }
const std::vector<FieldInfo>& WorkArea::fields() const { return file_->fields(); }
int WorkArea::fieldIndex(const std::string& name) const { return file_->fieldIndex(name); }

std::vector<TagSpec> WorkArea::tags() const {
  std::vector<TagSpec> out;
  for (TableTag* t : file_->tags()) out.push_back(t->spec);
  return out;
}

bool WorkArea::visible(uint32_t recno) const {
  if (!session_->deleted) return true;
  std::string_view record = file_->recordAhead(recno);
  return record.empty() || record[0] != dbf::kDeleted;
}

void WorkArea::positionOn(uint32_t recno) {
  impl_->generation = Impl::kNoRecord;
  impl_->forgetEntry();
  recno_ = recno;
  eof_ = false;
  bof_ = false;
}

uint32_t WorkArea::recno() const {
  if (eof_) return file_->recordCount() + 1;
  return recno_;
}

uint32_t WorkArea::reccount() const { return file_->recordCount(); }

void WorkArea::goTop() { Impl::goEnd(*this, true); }

void WorkArea::goBottom() { Impl::goEnd(*this, false); }

void WorkArea::go(uint32_t recno) {
  if (!file_->hasRecord(recno))
    throw Error(kRecordOutOfRange, "Record " + std::to_string(recno) + " is out of range in " + alias_);
  Impl::freshView(*this);
  found_ = false;
  positionOn(recno);
  afterMove();
}

void WorkArea::skip(long n) {
  found_ = false;
  for (long i = 0; i < n; ++i) {
    if (eof_) break;
    if (!Impl::stepToNeighbour(*this, true)) {
      eof_ = true;
      bof_ = false;
      break;
    }
  }
  for (long i = 0; i > n; --i) {
    if (eof_) {
      // Back from the end: onto the last record of the order.
      if (!Impl::stepToEnd(*this, false)) {
        bof_ = true;
        break;
      }
      continue;
    }
    if (!Impl::stepToNeighbour(*this, false)) {
      bof_ = true;  // stays on the first record
      break;
    }
  }
  if (!relations_.empty()) afterMove();  // a scan of a table without relations pays no call
}

void WorkArea::setOrder(const std::string& tag) {
  impl_->forgetEntry();
  impl_->tag = nullptr;
  if (tag.empty()) {
    order_.clear();
    return;
  }
  TableTag* t = file_->tag(tag);
  if (!t) throw Error(kTagNotFound, "Index tag " + tag + " is not found in " + alias_);
  order_ = t->spec.name;
}

bool WorkArea::needsReindex() const {
  const TableTag* t = Impl::currentTag(*this);
  return t && t->needsReindex;
}

bool WorkArea::seek(const Value& key) {
  TableTag* t = Impl::currentTag(*this);
  if (!t) throw Error(kNoIndexOrder, "Table " + alias_ + " has no index order set");
  OrderStore& s = *t->store;
  Impl::freshView(*this);
  const std::string needle = encodeSeekKey(key, s.format(), session_->exact);
  const bool desc = t->spec.descending;
  Impl::Entry e;
  if (!desc) {
    e = s.lowerBound(needle);
    while (e && startsWith(e->key, needle) && !visible(e->recno)) e = s.next(*e);
  } else {
    std::string upper = prefixSuccessor(needle);
    e = upper.empty() ? s.last() : s.before(upper);
    while (e && startsWith(e->key, needle) && !visible(e->recno)) e = s.prev(*e);
  }
  found_ = e && startsWith(e->key, needle);
  if (!found_ && session_->near) e = Impl::visibleFrom(*this, s, e, !desc);
  if (found_ || (session_->near && e)) {
    Impl::standOn(*this, std::move(*e));
  } else {
    eof_ = true;
    bof_ = false;
  }
  bool result = found_;
  afterMove();
  found_ = result;
  return result;
}

void WorkArea::indexOn(const TagSpec& tag, const ProgressFn& progress) {
  file_->addTag(tag, progress);
  impl_->tag = nullptr;
  order_ = file_->tag(tag.name)->spec.name;
  goTop();
}

void WorkArea::deleteTag(const std::string& name) {
  file_->removeTag(name);
  if (equalsIgnoringCase(order_, name)) setOrder("");
}

void WorkArea::reindex(const ProgressFn& progress) { file_->reindex(progress); }

Value WorkArea::get(int index) const {
  Value v;
  get(index, v);
  return v;
}

void WorkArea::get(int index, Value& out) const {
  Impl::requireField(*this, index);
  if (eof_) out = file_->blankValue(index);
  else file_->decodeInto(std::string_view(Impl::current(*this)), index, TableFile::MemoRead::Ahead, out);
}

Value WorkArea::get(const std::string& field) const {
  int i = fieldIndex(field);
  if (i < 0) throw Error(kVariableNotFound, "Variable '" + field + "' is not found in " + alias_);
  return get(i);
}

std::string_view WorkArea::text(int index) const {
  return file_->textOf(Impl::recordOrBlank(*this, index), index);
}

double WorkArea::number(int index) const { return file_->numberOf(Impl::recordOrBlank(*this, index), index); }

void WorkArea::appendMemo(int index, std::string& out) const {
  file_->appendMemo(Impl::recordOrBlank(*this, index), index, out, TableFile::MemoRead::Ahead);
}

bool WorkArea::isNull(int index) const { return file_->isNull(Impl::recordOrBlank(*this, index), index); }

bool WorkArea::isDeleted() const {
  if (eof_) return false;
  return TableFile::isDeleted(Impl::current(*this));
}

Value WorkArea::eval(const std::string& expression) const {
  auto& cached = impl_->compiled[expression];
  if (!cached) cached = Expression::compile(expression);
  AreaContext context(*this);
  return cached->evaluate(context);
}

void WorkArea::appendBlank() { append({}); }

void WorkArea::append(const std::vector<std::pair<std::string, Value>>& values) {
  if (file_->readOnly()) throw Error(kTableReadOnly, "Cannot update the table " + alias_ + " because it is read-only");
  std::string record = file_->blankRecord();
  for (const auto& [name, value] : values) {
    int i = fieldIndex(name);
    if (i < 0) throw Error(kVariableNotFound, "Variable '" + name + "' is not found in " + alias_);
    file_->encode(record, i, value);
  }
  uint32_t n = file_->append(record);
  found_ = false;
  positionOn(n);
  afterMove();
}

void WorkArea::replace(const std::string& field, const Value& value) { replace({{field, value}}); }

void WorkArea::replace(const std::vector<std::pair<std::string, Value>>& values) {
  if (file_->readOnly()) throw Error(kTableReadOnly, "Cannot update the table " + alias_ + " because it is read-only");
  std::vector<int> indexes;
  for (const auto& v : values) {
    int i = fieldIndex(v.first);
    if (i < 0) throw Error(kVariableNotFound, "Variable '" + v.first + "' is not found in " + alias_);
    indexes.push_back(i);
  }
  if (eof_) return;  // as the run-time: a REPLACE at end of file changes nothing
  impl_->forgetEntry();  // the record stands where its new key puts it
  file_->update(recno_, [&](std::string& record) {
    for (size_t k = 0; k < values.size(); ++k) file_->encode(record, indexes[k], values[k].second);
  });
}

void WorkArea::deleteRecord() {
  if (file_->readOnly()) throw Error(kTableReadOnly, "Cannot update the table " + alias_ + " because it is read-only");
  if (eof_) return;
  impl_->forgetEntry();  // a key over DELETED() moves the record
  file_->update(recno_, [](std::string& record) { record[0] = dbf::kDeleted; });
}

void WorkArea::recall() {
  if (file_->readOnly()) throw Error(kTableReadOnly, "Cannot update the table " + alias_ + " because it is read-only");
  if (eof_) return;
  impl_->forgetEntry();
  file_->update(recno_, [](std::string& record) { record[0] = dbf::kLive; });
}

WorkArea::HeaderLock::HeaderLock(WorkArea& area) : area_(area) { area_.file_->lockHeader(); }
WorkArea::HeaderLock::~HeaderLock() { area_.file_->unlockHeader(); }

void WorkArea::lockRecord() {
  if (eof_) throw Error(kRecordOutOfRange, "No record to lock at the end of " + alias_);
  if (impl_->lockedRecords.count(recno_)) return;
  file_->lockRecord(recno_);
  impl_->lockedRecords.insert(recno_);
}

void WorkArea::unlockRecord() { impl_->releaseLocks(*file_); }

void WorkArea::setRelation(const std::string& keyExpression, WorkArea& child) {
  if (&child == this) throw Error(kInvalidArgument, "A work area cannot be related to itself: " + alias_);
  Expression::compile(keyExpression);  // report a bad expression now
  relations_.emplace_back(keyExpression, &child);
  afterMove();
}

void WorkArea::clearRelations() { relations_.clear(); }

void WorkArea::afterMove() {
  for (auto& [expression, child] : relations_) {
    if (eof_) {
      child->found_ = false;
      child->eof_ = true;
      child->bof_ = false;
      child->afterMove();
      continue;
    }
    Value key = eval(expression);
    if (child->order_.empty()) {
      // No order: the value is a record number.
      long long n = key.asInt(0);
      if (n >= 1 && n <= 0xFFFFFFFFLL && child->file_->hasRecord(static_cast<uint32_t>(n))) {
        Impl::freshView(*child);
        child->positionOn(static_cast<uint32_t>(n));
        child->found_ = true;
      } else {
        child->eof_ = true;
        child->found_ = false;
      }
      child->afterMove();
    } else {
      child->seek(key);
    }
  }
}

}  // namespace xbase
