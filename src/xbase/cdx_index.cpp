// The structural compound index file (.cdx): the file header, the tag directory (a tree
// keyed by tag name whose record numbers are tag-header offsets), one OrderStore per tag,
// adding and removing tags, and the integrity check. Page formats: cdx_format.h,
// cdx_leaf.h; tree rules: cdx_tree.h; locking and the change counter: cdx_pager.h.
#include "xbase/cdx_index.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <exception>

#include "xbase/cdx_tree.h"
#include "xbase/error.h"
#include "xbase/text_case.h"
#include "xbase/storage.h"

namespace xbase {
namespace {

using namespace cdx;

std::string directoryKey(const std::string& name) {
  std::string key = upperAscii(name);
  key.resize(kDirectoryKeyLength, ' ');
  return key;
}

class CdxFile;

class CdxTag final : public OrderStore {
 public:
  CdxTag(CdxFile& file, uint32_t header, TagSpec spec, KeyFormat format, int keyLength, char pad,
         bool writable)
      : file_(file), tree_(pagerOf(file), header, keyLength, pad), spec_(std::move(spec)),
        format_(format), writable_(writable) {}

  const TagSpec& spec() const override { return spec_; }
  const KeyFormat& format() const override { return format_; }
  bool writable() const override { return writable_; }
  uint32_t header() const { return tree_.headerOffset(); }
  Tree& tree() { return tree_; }

  std::optional<IndexEntry> first() override {
    return read([&] { return remember(tree_.firstAt()); });
  }
  std::optional<IndexEntry> last() override {
    return read([&] { return remember(tree_.lastAt()); });
  }
  std::optional<IndexEntry> lowerBound(const std::string& key, uint32_t recno) override {
    return read([&] { return remember(tree_.lowerBoundAt(key, recno)); });
  }
  std::optional<IndexEntry> before(const std::string& key, uint32_t recno) override {
    return read([&] { return remember(tree_.beforeAt(key, recno)); });
  }
  // A step from the entry the last call returned stays in its leaf without reading
  // anything while the cache still holds that leaf as it was; leaving the leaf re-reads
  // the change counter and, while the cache still holds the leaf, goes on to its sibling;
  // otherwise it is a seek.
  std::optional<IndexEntry> next(const IndexEntry& entry) override { return step(entry, true); }
  std::optional<IndexEntry> prev(const IndexEntry& entry) override { return step(entry, false); }
  // The entries left in the cursor's leaf come without reading; past them, one read of
  // the index (one look at the change counter) takes the leaves that follow as far as
  // `max`: the steps that would follow give the same entries while the cache holds those
  // leaves as they were.
  bool nextRun(const IndexEntry& entry, bool forward, size_t max, std::vector<IndexEntry>& out) override {
    const size_t start = out.size();
    if (max == 0) return false;
    if (cursorOn(entry)) takeFromLeaf(*cursor_, forward, max, out);
    if (out.size() - start == max) return true;
    // A read that meets another process's change starts again from the last entry taken.
    read([&] {
      const IndexEntry& from = out.size() > start ? out.back() : entry;
      std::optional<Tree::Cursor> c;
      if (cursorOn(from)) {
        c = *cursor_;
        if (!tree_.step(*c, forward)) c.reset();
      } else {
        c = forward ? tree_.nextAt(from) : tree_.prevAt(from);
      }
      while (c) {
        out.push_back(c->entry());
        takeFromLeaf(*c, forward, max - (out.size() - start), out);
        cursor_ = c;
        if (out.size() - start == max || !tree_.step(*c, forward)) break;
      }
    });
    return out.size() > start;
  }
  bool containsKey(const std::string& key) override {
    const std::string k = fit(key);
    return read([&] {
      auto e = tree_.lowerBound(k, 0);
      return e && e->key == k;
    });
  }
  // Leaf by leaf in one read section: the leaves counted (and decoded) first, then each
  // leaf's entries copied at once into a vector of the right size.
  std::vector<IndexEntry> entries() override {
    return read([&] {
      std::vector<IndexEntry> out;
      const auto eachLeaf = [&](auto&& f) {
        for (auto c = tree_.firstAt(); c;) {
          f(*c);
          c->index = c->node->size() - 1;
          if (!tree_.step(*c, true)) break;
        }
      };
      size_t count = 0;
      eachLeaf([&](const Tree::Cursor& c) { count += c.node->size() - c.index; });
      out.reserve(count);
      eachLeaf([&](const Tree::Cursor& c) {
        for (size_t i = c.index; i < c.node->size(); ++i) out.push_back(c.node->entry(i));
      });
      return out;
    });
  }
  // From the leaves as the cache holds them, in one read section; one entry object
  // takes each entry in turn.
  void forEachEntry(const std::function<void(const IndexEntry&)>& visit,
                    const std::function<void()>& restart) override {
    bool again = false;
    read([&] {
      if (again) restart();
      again = true;
      IndexEntry e;
      for (auto c = tree_.firstAt(); c;) {
        const Node& leaf = *c->node;
        for (size_t i = c->index; i < leaf.size(); ++i) {
          e.key.assign(leaf.key(i));
          e.recno = leaf.recno(i);
          visit(e);
        }
        c->index = leaf.size() - 1;
        if (!tree_.step(*c, true)) break;
      }
    });
  }
  void insert(const IndexEntry& entry) override {
    IndexEntry e{fit(entry.key), entry.recno};
    update([&] {
      tree_.insert(e);
      forgetStatistics();
    });
  }
  void remove(const IndexEntry& entry) override {
    IndexEntry e{fit(entry.key), entry.recno};
    update([&] {
      if (tree_.remove(e)) forgetStatistics();
    });
  }
  void rebuild(std::vector<IndexEntry> entries, const ProgressFn& progress) override;

 private:
  static Pager& pagerOf(CdxFile& file);
  template <class F>
  auto read(F&& f) -> decltype(f());
  template <class F>
  void update(F&& f);
  // Keys are stored at the tag's key length: shorter ones are padded, longer ones refused.
  std::string fit(const std::string& key) const {
    if (key.size() > size_t(tree_.keyLength()))
      throw Error(kInvalidArgument, "Key longer than the key length of tag " + spec_.name);
    std::string k = key;
    k.resize(size_t(tree_.keyLength()), tree_.pad());
    return k;
  }

  // The run-time's key statistics in the header describe the tree it built; the first
  // change made here zeroes them (zero is what readers accept as "none").
  void forgetStatistics() {
    if (statisticsCleared_) return;
    tree_.clearStatistics();
    statisticsCleared_ = true;
  }

  bool cursorOn(const IndexEntry& entry) const;
  std::optional<IndexEntry> step(const IndexEntry& entry, bool forward) {
    if (cursorOn(entry)) {
      Tree::Cursor& c = *cursor_;
      if (forward ? c.index + 1 < c.node->size() : c.index > 0) {
        forward ? ++c.index : --c.index;
        return c.entry();
      }
    }
    return read([&] {
      if (cursorOn(entry)) {  // the counter is unchanged: the leaf is still the file's
        Tree::Cursor c = *cursor_;
        return remember(tree_.step(c, forward) ? std::optional(std::move(c)) : std::nullopt);
      }
      return remember(forward ? tree_.nextAt(entry) : tree_.prevAt(entry));
    });
  }
  // Appends the entries after the cursor in its leaf, at most `room`, and moves the
  // cursor onto the last one taken.
  static void takeFromLeaf(Tree::Cursor& c, bool forward, size_t room, std::vector<IndexEntry>& out) {
    const Node& leaf = *c.node;
    const size_t end = forward ? std::min(leaf.size(), c.index + 1 + room) : c.index - std::min(c.index, room);
    if (forward) {
      for (size_t i = c.index + 1; i < end; ++i) out.push_back(leaf.entry(i));
      c.index = std::max(c.index, end - 1);
    } else {
      for (size_t i = c.index; i-- > end;) out.push_back(leaf.entry(i));
      c.index = end;
    }
  }
  std::optional<IndexEntry> remember(std::optional<Tree::Cursor> c) {
    cursor_ = std::move(c);
    if (!cursor_) return std::nullopt;
    return cursor_->entry();
  }

  CdxFile& file_;
  Tree tree_;
  std::optional<Tree::Cursor> cursor_;  // where the last read left off
  bool statisticsCleared_ = false;
  TagSpec spec_;
  KeyFormat format_;
  bool writable_;
};

class CdxFile final : public CdxIndex {
 public:
  explicit CdxFile(std::unique_ptr<Storage> file)
      : pager_(std::move(file)), directory_(pager_, 0, kDirectoryKeyLength, ' ') {}

  Pager& pager() { return pager_; }
  const std::string& path() const override { return pager_.path(); }

  std::vector<OrderStore*> tags() override {
    std::vector<OrderStore*> out;
    for (auto& t : tags_) out.push_back(t.get());
    return out;
  }
  OrderStore* tag(const std::string& name) override { return find(name); }

  void load(const FormatResolver& resolve);
  OrderStore& addTag(const TagSpec& spec, const KeyFormat& format, std::vector<IndexEntry> sortedEntries,
                     const ProgressFn& progress) override;
  void removeTag(const std::string& name) override;
  void beginUpdate() override {
    pager_.beginWrite();
    updates_.push_back({std::uncaught_exceptions(), false});
  }
  void commitUpdate() override {
    if (updates_.empty() || updates_.back().closed) return;
    updates_.back().closed = true;
    pager_.commitWrite();
  }
  void abortUpdate() override {
    if (updates_.empty() || updates_.back().closed) return;
    updates_.back().closed = true;
    pager_.abortWrite();
  }
  void endUpdate() override {
    if (updates_.empty()) return;
    const Update u = updates_.back();
    updates_.pop_back();
    if (u.closed) return;
    if (std::uncaught_exceptions() > u.exceptions) {
      pager_.abortWrite();
      return;
    }
    // Called from a destructor, which cannot report a failed counter write: the changes
    // stay (other processes see them once the counter moves again); commitUpdate reports it.
    pager_.commitWrite(false);
  }
  std::vector<std::string> check() override;
  void useExclusively() override { pager_.useExclusively(); }

  // Lets the current write section reuse every page that no tree of the file reaches
  // (found from the directory and tag headers as they are on disk now). Reuses nothing
  // when any tree cannot be walked.
  void reuseUnreachablePages();

  [[noreturn]] void corrupt(const std::string& tagName, const Corrupt& c) const {
    throw Error(kIndexMismatch, "Index does not match the table: " + path() +
                                    (tagName.empty() ? std::string(", tag directory") : ", tag " + tagName) +
                                    ": " + c.what());
  }

 private:
  struct Update {
    int exceptions;  // unwinding exceptions when the update began
    bool closed;     // committed or aborted already
  };
  CdxTag* find(const std::string& name) {
    for (auto& t : tags_)
      if (equalsIgnoringCase(t->spec().name, name)) return t.get();
    return nullptr;
  }
  uint32_t writeHeader(const TagSpec& spec, const KeyFormat& format, uint32_t root);

  Pager pager_;
  Tree directory_;
  std::vector<std::unique_ptr<CdxTag>> tags_;     // creation order (ascending header offset)
  std::vector<std::unique_ptr<CdxTag>> retired_;  // replaced or removed tags, kept so pointers stay valid
  std::vector<Update> updates_;
};

Pager& CdxTag::pagerOf(CdxFile& file) { return file.pager(); }

bool CdxTag::cursorOn(const IndexEntry& entry) const {
  return cursor_ && file_.pager().cachedNode(cursor_->offset) == cursor_->node.get() && cursor_->holds(entry);
}

template <class F>
auto CdxTag::read(F&& f) -> decltype(f()) {
  try {
    return readConsistently(file_.pager(), f);
  } catch (const Corrupt& c) {
    file_.corrupt(spec_.name, c);
  }
}

template <class F>
void CdxTag::update(F&& f) {
  if (!writable_)
    throw Error(kTableReadOnly, "Tag " + spec_.name + " of " + file_.path() +
                                    " cannot be maintained here (collation or expression not supported)");
  WriteSection section(file_.pager());
  try {
    f();
  } catch (const Corrupt& c) {
    file_.corrupt(spec_.name, c);
  }
  section.commit();
}

// Builds and checks a new tree of `entries` (already fitted) and returns its root; nothing
// points to it yet.
uint32_t buildChecked(Pager& pager, const std::vector<IndexEntry>& entries, int keyLength, char pad,
                      const ProgressFn& progress) {
  const uint32_t root = Tree::build(pager, entries, keyLength, pad, progress);
  std::vector<std::string> problems;
  const uint64_t count = Tree(pager, kNone, keyLength, pad).checkFrom(root, problems);
  if (problems.empty() && count != entries.size())
    problems.push_back(std::to_string(count) + " entries read back, " + std::to_string(entries.size()) + " written");
  if (!problems.empty()) throw Corrupt("the rebuilt tree does not check: " + problems.front());
  return root;
}

void CdxTag::rebuild(std::vector<IndexEntry> entries, const ProgressFn& progress) {
  for (auto& e : entries) e.key = fit(e.key);
  cursor_.reset();  // the old tree's leaves stay cached but are no longer the tag
  update([&] {
    file_.reuseUnreachablePages();
    // The one write that switches trees.
    tree_.setRoot(buildChecked(file_.pager(), entries, tree_.keyLength(), tree_.pad(), progress));
    statisticsCleared_ = true;                        // setRoot zeroed them
  });
}

void CdxFile::load(const FormatResolver& resolve) {
  std::vector<std::pair<std::string, uint32_t>> entries;
  std::vector<TagHeader> headers;
  try {
    readConsistently(pager_, [&] {
      entries.clear();
      headers.clear();
      const Page& head = pager_.page(0);
      if (get16(head.data() + hdr::kKeyLength) != kDirectoryKeyLength)
        throw Corrupt("not a compound index (directory key length is not 10)");
      for (auto e = directory_.first(); e; e = directory_.next(*e)) {
        // Every tag takes at least a two-page header: more entries mean the directory loops.
        if (entries.size() >= pager_.fileSize() / (2 * kPageSize)) throw Corrupt("the tag directory loops");
        entries.push_back({trimRight(e->key, kBlankOrNul), e->recno});
      }
      std::sort(entries.begin(), entries.end(), [](auto& a, auto& b) { return a.second < b.second; });
      for (auto& [name, offset] : entries) {
        try {
          if (offset % kPageSize != 0 || offset < 2 * kPageSize ||
              uint64_t(offset) + 2 * kPageSize > pager_.fileSize())
            throw Corrupt("tag header pointer is outside the file");
          uint8_t bytes[2 * kPageSize];
          std::memcpy(bytes, pager_.page(offset).data(), kPageSize);
          std::memcpy(bytes + kPageSize, pager_.page(offset + kPageSize).data(), kPageSize);
          headers.push_back(parseTagHeader(bytes));
        } catch (const Corrupt& c) {
          corrupt(name, c);
        }
      }
    });
  } catch (const Corrupt& c) {
    corrupt("", c);
  }
  for (size_t i = 0; i < entries.size(); ++i) {
    const auto& [name, offset] = entries[i];
    const TagHeader& h = headers[i];
    TagSpec spec{name, h.keyExpression, h.forExpression, (h.options & opt::kUnique) != 0, h.descending};
    bool supported = true;
    KeyFormat format{KeyType::Character, h.keyLength, false};
    if (resolve)
      format = resolve(spec, supported);
    else
      supported = false;
    if (!h.collation.empty()) supported = false;
    if (supported && format.length != h.keyLength)
      throw Error(kIndexMismatch, "Index does not match the table: " + path() + ", tag " + name + ": key length " +
                                      std::to_string(h.keyLength) + " in the index, " +
                                      std::to_string(format.length) + " from the expression");
    if (!supported) format.length = h.keyLength;
    const char pad = h.collation.empty() ? format.padByte() : '\0';
    tags_.push_back(std::make_unique<CdxTag>(*this, offset, spec, format, h.keyLength, pad,
                                             supported && !pager_.readOnly()));
  }
}

void CdxFile::reuseUnreachablePages() {
  std::vector<uint32_t> reached{0, kPageSize};
  try {
    directory_.reachablePages(reached);
    for (auto e = directory_.first(); e; e = directory_.next(*e)) {
      const uint32_t header = e->recno;
      if (header % kPageSize != 0 || header < 2 * kPageSize || uint64_t(header) + 2 * kPageSize > pager_.fileSize())
        return;
      reached.push_back(header);
      reached.push_back(header + kPageSize);
      const int keyLength = get16(pager_.page(header).data() + hdr::kKeyLength);
      if (keyLength < 1 || keyLength > kMaxKeyLength) return;
      Tree(pager_, header, keyLength, ' ').reachablePages(reached);
    }
  } catch (const Corrupt&) {
    return;
  }
  const uint32_t pages = pager_.fileSize() / kPageSize;
  std::vector<bool> used(pages);
  for (uint32_t o : reached)
    if (o / kPageSize < pages) used[o / kPageSize] = true;
  std::vector<uint32_t> free;
  for (uint32_t p = 0; p < pages; ++p)
    if (!used[p]) free.push_back(p * kPageSize);
  pager_.reusePages(std::move(free));
}

// Writes a new tag header and pool for `root` in two fresh pages; returns their offset.
uint32_t CdxFile::writeHeader(const TagSpec& spec, const KeyFormat& format, uint32_t root) {
  TagHeader h;
  h.root = root;
  h.keyLength = format.length;
  h.options = uint8_t(opt::kCompact | opt::kCompound | (spec.unique ? opt::kUnique : 0) |
                      (spec.forExpression.empty() ? 0 : opt::kFor) | (format.nullable ? opt::kNullable : 0));
  h.descending = spec.descending;
  h.keyExpression = spec.expression;
  h.forExpression = spec.forExpression;
  std::vector<uint8_t> bytes(2 * kPageSize);
  encodeTagHeader(h, bytes.data());
  const uint32_t header = pager_.allocate(2);
  pager_.writeRun(header, bytes, true);
  return header;
}

OrderStore& CdxFile::addTag(const TagSpec& spec, const KeyFormat& format, std::vector<IndexEntry> sortedEntries,
                            const ProgressFn& progress) {
  if (spec.name.empty() || spec.name.size() > size_t(kDirectoryKeyLength))
    throw Error(kInvalidArgument, "Invalid tag name \"" + spec.name + "\"");
  if (format.length < 1 || format.length > kMaxKeyLength)
    throw Error(kInvalidArgument, "Key length " + std::to_string(format.length) + " of tag " + spec.name +
                                      " is outside 1 to 240");
  if (spec.expression.size() + spec.forExpression.size() + 2 > kPageSize)
    throw Error(kInvalidArgument, "Key and FOR expressions of tag " + spec.name + " are too long");
  const char pad = format.padByte();
  for (auto& e : sortedEntries) {
    if (e.key.size() > size_t(format.length))
      throw Error(kInvalidArgument, "Key longer than the key length of tag " + spec.name);
    e.key.resize(size_t(format.length), pad);
  }
  CdxTag* old = find(spec.name);
  // Only the entries change: the new tree is switched in at the tag's own header.
  if (old && old->writable() && old->spec().expression == spec.expression &&
      old->spec().forExpression == spec.forExpression && old->spec().unique == spec.unique &&
      old->spec().descending == spec.descending && old->format().type == format.type &&
      old->format().length == format.length && old->format().nullable == format.nullable) {
    old->rebuild(std::move(sortedEntries), progress);
    return *old;
  }
  TagSpec stored = spec;
  stored.name = upperAscii(spec.name);
  std::unique_ptr<CdxTag> added;
  WriteSection section(pager_);
  try {
    reuseUnreachablePages();
    const uint32_t root = buildChecked(pager_, sortedEntries, format.length, pad, progress);
    const uint32_t header = writeHeader(spec, format, root);
    // The one write that makes the tag (or the replacement) visible: its directory entry.
    if (!old || !directory_.renumber(directoryKey(spec.name), header)) directory_.insert({directoryKey(spec.name), header});
    added = std::make_unique<CdxTag>(*this, header, stored, format, format.length, pad, true);
  } catch (const Corrupt& c) {
    corrupt(spec.name, c);
  }
  section.commit();
  CdxTag& result = *added;
  if (old) {
    auto it = std::find_if(tags_.begin(), tags_.end(), [&](auto& t) { return t.get() == old; });
    retired_.push_back(std::move(*it));
    *it = std::move(added);
  } else {
    tags_.push_back(std::move(added));
  }
  return result;
}

void CdxFile::removeTag(const std::string& name) {
  CdxTag* t = find(name);
  if (!t) throw Error(kTagNotFound, "Index tag is not found: " + name);
  WriteSection section(pager_);
  try {
    directory_.remove({directoryKey(name), t->header()});
  } catch (const Corrupt& c) {
    corrupt("", c);
  }
  section.commit();
  auto it = std::find_if(tags_.begin(), tags_.end(), [&](auto& p) { return p.get() == t; });
  retired_.push_back(std::move(*it));
  tags_.erase(it);
}

std::vector<std::string> CdxFile::check() {
  try {
    return readConsistently(pager_, [&] {
      std::vector<std::string> problems;
      std::vector<std::string> found;
      directory_.check(found);
      for (auto& p : found) problems.push_back("tag directory: " + p);
      for (auto& t : tags_) {
        found.clear();
        t->tree().check(found);
        for (auto& p : found) problems.push_back("tag " + t->spec().name + ": " + p);
      }
      return problems;
    });
  } catch (const Corrupt& c) {
    corrupt("", c);
  }
}

}  // namespace

std::unique_ptr<CdxIndex> CdxIndex::open(const std::string& path, bool readOnly, const FormatResolver& resolve) {
  std::unique_ptr<Storage> storage;
  try {
    storage = openDiskFile(path, readOnly ? DiskAccess::ReadOnly : DiskAccess::ReadWrite);
  } catch (const Error& e) {
    if (e.number() == kFileNotFound) throw Error(kStructuralCdxNotFound, "Structural .CDX file is not found: " + path);
    throw;
  }
  // A table that is written must be able to keep its index up to date.
  if (!readOnly && storage->readOnly()) throw Error(kAccessDenied, "File access is denied: " + path);
  if (storage->size() < 3 * kPageSize)
    throw Error(kIndexMismatch, "Index does not match the table: " + path + " is too short for a compound index");
  auto file = std::make_unique<CdxFile>(std::move(storage));
  try {
    file->load(resolve);
  } catch (const Corrupt& c) {
    file->corrupt("", c);
  }
  return file;
}

std::unique_ptr<CdxIndex> CdxIndex::create(const std::string& path) {
  std::unique_ptr<Storage> storage = openDiskFile(path, DiskAccess::Create);
  // File header (root 0x400, directory key length 10, options 0xE0, empty pool) and the
  // directory's empty root leaf.
  std::vector<uint8_t> bytes(3 * kPageSize, 0);
  TagHeader h;
  h.root = 2 * kPageSize;
  h.keyLength = kDirectoryKeyLength;
  h.options = opt::kCompact | opt::kCompound | opt::kFileHeader;
  encodeTagHeader(h, bytes.data());
  const Page leaf = encodeLeaf(Node(kDirectoryKeyLength, uint16_t(attr::kRoot | attr::kLeaf)), kDirectoryKeyLength, ' ');
  std::copy(leaf.begin(), leaf.end(), bytes.begin() + 2 * kPageSize);
  try {
    storage->writeAt(0, bytes.data(), bytes.size());
  } catch (...) {
    storage.reset();
    ::unlink(path.c_str());
    throw;
  }
  auto file = std::make_unique<CdxFile>(std::move(storage));
  file->load({});
  return file;
}

}  // namespace xbase
