// TableFile's orders: the structural CDX's tags or in-memory tags, key and
// FOR computation, tag maintenance on every write, and the structure check.
#include <algorithm>

#include "xbase/cdx_index.h"
#include "xbase/corruption.h"
#include "xbase/error.h"
#include "xbase/file_names.h"
#include "xbase/fpt_file.h"
#include "xbase/key_tally.h"
#include "xbase/memory_order.h"
#include "xbase/storage.h"
#include "xbase/table_file.h"
#include "xbase/text_case.h"

namespace xbase {

namespace {

// An expression's view of one record of a table.
class RecordContext final : public EvalContext {
 public:
  RecordContext(const TableFile& table, const std::string& record, uint32_t recno, const EvalContext* outer)
      : table_(table), record_(record), recno_(recno), outer_(outer) {}
  Value field(const std::string& alias, const std::string& name) const override {
    if (!alias.empty() && outer_) return outer_->field(alias, name);
    int i = table_.expressionFieldIndex(name);
    if (i < 0) {
      if (outer_) return outer_->field(alias, name);
      throw Error(kVariableNotFound, "Variable '" + name + "' is not found (in " + table_.name() + ")");
    }
    return record_.empty() ? table_.blankValue(i) : table_.decode(record_, i);
  }
  void describe(const std::string& alias, const std::string& name, char& type, int& width,
                int& decimals) const override {
    if (!alias.empty() && outer_) return outer_->describe(alias, name, type, width, decimals);
    int i = table_.expressionFieldIndex(name);
    if (i < 0) {
      if (outer_) return outer_->describe(alias, name, type, width, decimals);
      throw Error(kVariableNotFound, "Variable '" + name + "' is not found (in " + table_.name() + ")");
    }
    const FieldInfo& f = table_.fields()[i];
    type = f.type;
    width = f.width;
    decimals = f.decimals;
  }
  bool nullable(const std::string& alias, const std::string& name) const override {
    if (!alias.empty() && outer_) return outer_->nullable(alias, name);
    int i = table_.expressionFieldIndex(name);
    if (i < 0) return outer_ ? outer_->nullable(alias, name) : false;
    return table_.fields()[i].nullable;
  }
  bool deleted() const override { return TableFile::isDeleted(record_); }
  double recno() const override { return recno_; }

 private:
  const TableFile& table_;
  const std::string& record_;
  uint32_t recno_;
  const EvalContext* outer_;
};

// The field a key expression names bare or inside UPPER() or DTOS() ("name",
// "UPPER(name)", "DTOS(day)"), whose key the record's bytes give without evaluating;
// nothing for other expressions.
struct NamedField {
  std::string_view name;
  bool upper = false, dtos = false;
};
std::optional<NamedField> namedField(std::string_view text) {
  NamedField f;
  text = trimBoth(text);
  for (std::string_view function : {"UPPER", "DTOS"}) {
    const size_t n = function.size();
    if (text.size() <= n || !equalsIgnoringCase(text.substr(0, n), function)) continue;
    const std::string_view call = trimLeft(text.substr(n));
    if (call.size() < 2 || call.front() != '(' || call.back() != ')') return std::nullopt;
    text = trimBoth(call.substr(1, call.size() - 2));
    (n == 5 ? f.upper : f.dtos) = true;
    break;
  }
  const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
  if (text.empty() || !letter(text.front())) return std::nullopt;
  for (char c : text)
    if (!letter(c) && !(c >= '0' && c <= '9')) return std::nullopt;
  f.name = text;
  return f;
}

bool isNumericField(char type) { return std::string_view("NFIBY+").find(type) != std::string_view::npos; }

}  // namespace

Value TableFile::evaluate(const Expression& expression, const std::string& record, uint32_t recno,
                          const EvalContext* outer) {
  RecordContext context(*this, record, recno, outer);
  return expression.evaluate(context);
}

KeyFormat TableFile::keyFormatOf(const Expression& expression) {
  std::string blank = blankRecord();
  RecordContext context(*this, blank, 0, nullptr);
  return expression.keyFormat(context);
}

std::unique_ptr<TableTag> TableFile::makeTag(const TagSpec& spec, OrderStore* store,
                                             std::unique_ptr<OrderStore> memory) {
  auto tag = std::make_unique<TableTag>();
  tag->spec = spec;
  tag->memory = std::move(memory);
  tag->store = store ? store : tag->memory.get();
  try {
    tag->key = Expression::compile(spec.expression);
    if (!spec.forExpression.empty()) tag->forClause = Expression::compile(spec.forExpression);
  } catch (const Error& e) {
    tag->maintained = false;
    warn("tag " + spec.name + " cannot be kept up to date: " + e.what());
  }
  if (tag->store && !tag->store->writable() && !readOnly_) {
    tag->maintained = false;
    warn("tag " + spec.name + " can be read but not kept up to date");
  }
  findDirectKey(*tag);
  return tag;
}

std::unique_ptr<TableTag> TableFile::compileTag(OrderStore& store) const {
  auto tag = std::make_unique<TableTag>();
  tag->spec = store.spec();
  tag->store = &store;
  tag->key = Expression::compile(tag->spec.expression);
  if (!tag->spec.forExpression.empty()) tag->forClause = Expression::compile(tag->spec.forExpression);
  findDirectKey(*tag);
  return tag;
}

void TableFile::findDirectKey(TableTag& tag) const {
  tag.directField = -1;
  const auto named = namedField(tag.spec.expression);
  if (!tag.key || !tag.store || !named) return;
  const int i = expressionFieldIndex(std::string(named->name));
  if (i < 0) return;
  const FieldInfo& f = fields_[size_t(i)];
  const KeyFormat& format = tag.store->format();
  // UPPER or DTOS of a null is left to the evaluator, as is every key the field's bytes
  // do not give.
  const bool text = (f.type == 'C' || f.type == 'V') && !named->dtos && format.type == KeyType::Character;
  const bool number = isNumericField(f.type) && !named->upper && !named->dtos &&
                      (format.type == KeyType::Numeric || format.type == KeyType::Integer);
  const bool day = f.type == 'D' && named->dtos && format.type == KeyType::Character && format.length == 8;
  if (!(text || number || day) || format.nullable != f.nullable || ((named->upper || named->dtos) && f.nullable))
    return;
  tag.directField = i;
  tag.directUpper = named->upper;
  tag.directDtos = named->dtos;
}

TableTag& TableFile::attachTag(const TagSpec& spec, OrderStore* store, std::unique_ptr<OrderStore> memory) {
  ++tagsVersion_;
  tags_.push_back(makeTag(spec, store, std::move(memory)));
  return *tags_.back();
}

TableTag& TableFile::placeTag(std::unique_ptr<TableTag> tag) {
  ++tagsVersion_;
  for (auto& t : tags_)
    if (equalsIgnoringCase(t->spec.name, tag->spec.name)) return *(t = std::move(tag));
  tags_.push_back(std::move(tag));
  return *tags_.back();
}

void TableFile::openIndex(const OpenOptions& options) {
  if (!(header_.tableFlags & dbf::kFlagCdx) || options.withoutIndex) return;
  std::string wanted = withExtension(path_, ".cdx");
  indexPath_ = findFileIgnoringCase(wanted);
  if (indexPath_.empty()) {
    indexPath_ = wanted;
    throw Error(kStructuralCdxNotFound, "Structural .CDX file is not found: " + wanted + " (for " + name_ + ")");
  }
  // A tag over names the table does not have means the index belongs to another
  // table, except in a database container, whose tags may use the long field
  // names kept in the container (those tags are read but not maintained).
  std::string foreignTag;
  auto resolve = [&](const TagSpec& spec, bool& supported) -> KeyFormat {
    try {
      auto expression = Expression::compile(spec.expression);
      supported = true;
      return keyFormatOf(*expression);
    } catch (const Error& e) {
      if (e.number() == kVariableNotFound && backlink_.empty() && foreignTag.empty()) foreignTag = spec.name;
      supported = false;
      return KeyFormat{};
    }
  };
  cdx_ = CdxIndex::open(indexPath_, readOnly_, resolve);
  if (exclusive_) cdx_->useExclusively();
  if (!foreignTag.empty())
    throw Error(kIndexMismatch, "Index does not match the table: tag " + foreignTag + " of " + indexPath_ +
                                    " uses fields that " + name_ + " does not have");
  for (OrderStore* store : cdx_->tags()) attachTag(store->spec(), store, nullptr);
}

int TableFile::expressionFieldIndex(const std::string& name) const {
  int i = fieldIndex(name);
  if (i < 0 && !backlink_.empty() && name.size() > 10) i = fieldIndex(name.substr(0, 10));
  return i;
}

std::vector<TableTag*> TableFile::tags() {
  std::vector<TableTag*> out;
  for (auto& t : tags_) out.push_back(t.get());
  return out;
}

TableTag* TableFile::tag(const std::string& name) {
  for (auto& t : tags_)
    if (equalsIgnoringCase(t->spec.name, name)) return t.get();
  return nullptr;
}

std::optional<std::string> TableFile::keyFor(const TableTag& tag, const std::string& record, uint32_t recno) {
  std::string key;
  if (!keyInto(tag, record, recno, key)) return std::nullopt;
  return key;
}

bool TableFile::keyInto(const TableTag& tag, const std::string& record, uint32_t recno, std::string& out) {
  if (!tag.key) return false;
  if (tag.forClause && !evaluate(*tag.forClause, record, recno).asLogical(false)) return false;
  const KeyFormat& format = tag.store->format();
  if (tag.directField < 0) {
    out = encodeKey(evaluate(*tag.key, record, recno), format);
    return true;
  }
  const FieldInfo& f = fields_[size_t(tag.directField)];
  if (tag.directDtos) {  // what DTOS gives for the date the field's bytes decode to
    out = Date::fromDtos(std::string(record, f.offset, 8)).dtos();
    return true;
  }
  if (isNumericField(f.type)) {  // the field's value as decode reads it, without a text
    out = encodeKey(isNull(record, tag.directField) ? Value() : Value(numberOf(record, tag.directField)), format);
    return true;
  }
  // What encodeKey makes of the field's value (keys.h): the null mark, the text cut or
  // padded with blanks to the key length.
  const size_t length = size_t(format.length);
  out.clear();
  if (format.nullable) {
    if (isNull(record, tag.directField)) {
      out.assign(length, '\0');
      return true;
    }
    out.push_back('\x80');
  }
  const std::string_view text = textOf(record, tag.directField).substr(0, length - out.size());
  const size_t start = out.size();
  out.append(text);
  if (tag.directUpper)
    for (size_t k = start; k < out.size(); ++k) out[k] = upperChar(out[k]);
  out.resize(length, ' ');
  return true;
}

std::vector<IndexEntry> TableFile::buildEntries(TableTag& tag, const ProgressFn& progress) {
  std::vector<IndexEntry> entries;
  uint32_t count = recordCount();
  entries.reserve(count);
  forEachRecord([&](uint32_t n, const std::string& record) {
    if (auto key = keyFor(tag, record, n)) entries.push_back(IndexEntry{std::move(*key), n});
    if (progress && (n % 4096 == 0)) progress(n, count);
    return true;
  });
  std::sort(entries.begin(), entries.end());
  if (tag.spec.unique) {
    // Keep the lowest record number per key.
    auto end = std::unique(entries.begin(), entries.end(),
                           [](const IndexEntry& a, const IndexEntry& b) { return a.key == b.key; });
    entries.erase(end, entries.end());
  }
  return entries;
}

TableTag& TableFile::addTag(const TagSpec& spec, const ProgressFn& progress) {
  if (spec.name.empty() || spec.name.size() > 10) throw Error(kInvalidArgument, "Invalid tag name '" + spec.name + "'");
  if (!inMemory_) requireWritable();
  auto key = Expression::compile(spec.expression);
  if (!spec.forExpression.empty()) Expression::compile(spec.forExpression);
  KeyFormat format = keyFormatOf(*key);
  // A tag of the same name stays until its replacement is in place: the CDX switches
  // to the new tree in one write, so a failure or a kill leaves the old tag or the new.
  if (inMemory_) {
    auto t = makeTag(spec, nullptr, std::make_unique<MemoryOrder>(spec, format));
    t->store->rebuild(buildEntries(*t, progress), progress);
    return placeTag(std::move(t));
  }
  HeaderLockGuard lock(*this);  // no appends while the tag is built
  if (!cdx_) {
    indexPath_ = withExtension(path_, ".cdx");
    cdx_ = CdxIndex::create(indexPath_);
    if (exclusive_) cdx_->useExclusively();
    header_.tableFlags |= dbf::kFlagCdx;
    uint8_t flags = header_.tableFlags;
    dbf_->writeAt(28, &flags, 1);
  }
  // Compute the entries with a memory stand-in, then hand them to the CDX.
  MemoryOrder scratch(spec, format);
  auto t = makeTag(spec, &scratch, nullptr);
  std::vector<IndexEntry> entries = buildEntries(*t, progress);
  t->store = &cdx_->addTag(spec, format, std::move(entries), progress);
  return placeTag(std::move(t));
}

void TableFile::removeTag(const std::string& name) {
  auto it = std::find_if(tags_.begin(), tags_.end(), [&](const auto& t) { return equalsIgnoringCase(t->spec.name, name); });
  if (it == tags_.end()) throw Error(kTagNotFound, "Index tag " + name + " is not found in " + name_);
  if (!(*it)->memory && cdx_) {
    requireWritable();
    cdx_->removeTag(name);
  }
  tags_.erase(it);
  ++tagsVersion_;
}

void TableFile::reindex(const ProgressFn& progress) {
  if (!inMemory_) requireWritable();
  HeaderLockGuard lock(*this);
  for (auto& t : tags_) {
    if (!t->key) continue;
    std::vector<IndexEntry> entries = buildEntries(*t, progress);
    if (t->memory)
      t->store->rebuild(std::move(entries), progress);
    else
      t->store = &cdx_->addTag(t->spec, t->store->format(), std::move(entries), progress);
    t->needsReindex = false;
  }
}

TableFile::IndexLock::IndexLock(TableFile& table, bool needed) : cdx_(needed ? table.cdx_.get() : nullptr) {
  if (cdx_) cdx_->beginUpdate();
}

TableFile::IndexLock::~IndexLock() {
  if (cdx_) cdx_->endUpdate();
}

void TableFile::IndexLock::commit() {
  if (cdx_) cdx_->commitUpdate();
}

void TableFile::IndexLock::abort() noexcept {
  if (cdx_) cdx_->abortUpdate();
}

std::vector<TableFile::TagChange> TableFile::planTagChanges(uint32_t recno, const std::string* before,
                                                            const std::string* after) {
  std::vector<TagChange> changes;
  changes.reserve(tags_.size());
  for (auto& t : tags_) {
    if (!t->maintained) continue;
    TagChange c{t.get(), before ? keyFor(*t, *before, recno) : std::nullopt,
                after ? keyFor(*t, *after, recno) : std::nullopt};
    if (c.oldKey != c.newKey || !before) changes.push_back(std::move(c));
  }
  return changes;
}

void TableFile::applyTagChanges(uint32_t recno, const std::vector<TagChange>& changes) {
  // The in-memory tags reached, so that a failure part-way can put them back; a CDX
  // tag's pages are put back by the index update's abort.
  struct Done {
    const TagChange* change;
    bool removed = false, inserted = false;
  };
  std::vector<Done> done;
  done.reserve(changes.size());
  try {
    for (const auto& c : changes) {
      OrderStore& store = *c.tag->store;
      if (c.tag->memory) done.push_back({&c});
      if (c.oldKey) {
        store.remove(IndexEntry{*c.oldKey, recno});
        if (c.tag->memory) done.back().removed = true;
      }
      if (c.newKey && !(c.tag->spec.unique && store.containsKey(*c.newKey))) {
        store.insert(IndexEntry{*c.newKey, recno});
        if (c.tag->memory) done.back().inserted = true;
      }
    }
  } catch (...) {
    for (auto it = done.rbegin(); it != done.rend(); ++it) {
      OrderStore& store = *it->change->tag->store;
      // The change that failed may have gone part-way: it is undone whole (removing an
      // entry that is not there, or inserting one that is, changes nothing). A unique
      // tag takes the old key back only when no other record holds it.
      const TagChange& c = *it->change;
      const bool failed = it == done.rbegin();
      try {
        if (c.newKey && (it->inserted || failed)) store.remove(IndexEntry{*c.newKey, recno});
        if (c.oldKey && (it->removed || failed) && !(c.tag->spec.unique && store.containsKey(*c.oldKey)))
          store.insert(IndexEntry{*c.oldKey, recno});
      } catch (...) {
        // The memory order refuses even the repair; the caller's error stands.
      }
    }
    throw;
  }
}

std::vector<std::string> TableFile::check() {
  std::vector<std::string> problems;
  {
    uint8_t b[4];
    uint32_t n = dbf_->readExact(4, b, 4) ? dbf::getU32(b) : 0;
    problems = countProblems(n, physicalRecords(dbf_->size()));
  }
  problems.insert(problems.end(), lastingWarnings_.begin(), lastingWarnings_.end());
  // Records, their memo references and their entries in every tag.
  std::vector<int> memoFields;
  struct MemoUse {
    uint32_t block;
    uint64_t blocks;
    uint32_t recno;
    int field;
  };
  std::vector<MemoUse> memoUses;
  for (size_t i = 0; i < fields_.size(); ++i)
    if (std::string("MGPW").find(fields_[i].type) != std::string::npos) memoFields.push_back(static_cast<int>(i));
  // Per tag, the key each record calls for.
  const uint32_t count = recordCount();
  std::vector<std::unique_ptr<KeyTally>> expected(tags_.size());
  for (size_t k = 0; k < tags_.size(); ++k)
    if (tags_[k]->key) expected[k] = std::make_unique<KeyTally>(count, size_t(tags_[k]->store->format().length));
  std::string key;
  forEachRecord([&](uint32_t n, const std::string& record) {
    if (n > count) return false;
    if (record[0] != dbf::kLive && record[0] != dbf::kDeleted)
      problems.push_back("record " + std::to_string(n) + " has deletion flag byte " +
                         std::to_string(static_cast<uint8_t>(record[0])));
    for (int i : memoFields) {
      try {
        decode(record, i);
        if (uint32_t block = memoBlockOf(record, i)) memoUses.push_back({block, memo_->extent(block), n, i});
      } catch (const Error& e) {
        problems.push_back("record " + std::to_string(n) + " field " + fields_[i].name + ": " + e.what());
      }
    }
    for (size_t k = 0; k < tags_.size(); ++k) {
      TableTag& t = *tags_[k];
      if (!t.key) continue;
      try {
        if (keyInto(t, record, n, key)) expected[k]->want(n, key);
      } catch (const Error& e) {
        problems.push_back("tag " + t.spec.name + " record " + std::to_string(n) + ": " + e.what());
      }
    }
    return true;
  });
  // Each tag read once: every entry ticks off the record it is for when the key is the
  // one that record calls for; records left unticked have no entry.
  for (size_t k = 0; k < tags_.size(); ++k) {
    TableTag& t = *tags_[k];
    if (!t.key) continue;
    try {
      KeyTally& tally = *expected[k];
      // A unique tag's entries are kept: a record without one may be stood for by another's.
      std::vector<IndexEntry> have;
      const auto add = [&](const IndexEntry& h) {
        if (h.recno <= count) tally.add(h);
      };
      if (t.spec.unique) {
        have = t.store->entries();
        for (const IndexEntry& h : have) add(h);
      } else {
        t.store->forEachEntry(add, [&] { tally.restart(); });
      }
      tally.finish();
      for (uint32_t n : tally.unticked()) {
        if (const auto wanted = tally.keyOf(n); wanted && t.spec.unique) {
          auto same = std::lower_bound(have.begin(), have.end(), IndexEntry{*wanted, 0});
          if (same != have.end() && same->key == *wanted) continue;
        }
        problems.push_back("tag " + t.spec.name + " has no entry for record " + std::to_string(n));
      }
    } catch (const Error& e) {
      problems.push_back("tag " + t.spec.name + ": " + e.what());
    }
  }
  // No two memo references may share blocks (a rewrite in place would change both).
  std::sort(memoUses.begin(), memoUses.end(), [](const MemoUse& a, const MemoUse& b) { return a.block < b.block; });
  for (size_t k = 1; k < memoUses.size(); ++k) {
    const MemoUse& a = memoUses[k - 1];
    const MemoUse& b = memoUses[k];
    if (uint64_t(a.block) + std::max<uint64_t>(a.blocks, 1) > b.block)
      problems.push_back("record " + std::to_string(a.recno) + " field " + fields_[a.field].name + " and record " +
                         std::to_string(b.recno) + " field " + fields_[b.field].name + " share memo block " +
                         std::to_string(b.block));
  }
  if (cdx_)
    for (auto& p : cdx_->check()) problems.push_back(p);
  return problems;
}

}  // namespace xbase
