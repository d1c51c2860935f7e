// The structural compound index file (.cdx): the file header, the tag directory (a tree
// keyed by tag name whose record numbers are tag-header offsets), one OrderStore per tag,
// adding and removing tags, and the integrity check. Page formats: cdx_format.h,
// cdx_leaf.h; tree rules: cdx_tree.h; locking and the change counter: cdx_pager.h.
#include "xbase/cdx_index.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "xbase/cdx_tree.h"
#include "xbase/error.h"
#include "xbase/text_case.h"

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
    return read([&] { return tree_.first(); });
  }
  std::optional<IndexEntry> last() override {
    return read([&] { return tree_.last(); });
  }
  std::optional<IndexEntry> lowerBound(const std::string& key, uint32_t recno) override {
    return read([&] { return tree_.lowerBound(key, recno); });
  }
  std::optional<IndexEntry> before(const std::string& key, uint32_t recno) override {
    return read([&] { return tree_.before(key, recno); });
  }
  std::optional<IndexEntry> next(const IndexEntry& entry) override {
    return read([&] { return tree_.next(entry); });
  }
  std::optional<IndexEntry> prev(const IndexEntry& entry) override {
    return read([&] { return tree_.prev(entry); });
  }
  bool containsKey(const std::string& key) override {
    const std::string k = fit(key);
    return read([&] {
      auto e = tree_.lowerBound(k, 0);
      return e && e->key == k;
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

  CdxFile& file_;
  Tree tree_;
  bool statisticsCleared_ = false;
  TagSpec spec_;
  KeyFormat format_;
  bool writable_;
};

class CdxFile final : public CdxIndex {
 public:
  CdxFile(std::string path, int fd, bool readOnly) : pager_(std::move(path), fd, readOnly),
                                                     directory_(pager_, 0, kDirectoryKeyLength, ' ') {}

  Pager& pager() { return pager_; }
  const std::string& path() const override { return pager_.path(); }

  std::vector<OrderStore*> tags() override {
    std::vector<OrderStore*> out;
    for (auto& t : tags_) out.push_back(t.get());
    return out;
  }
  OrderStore* tag(const std::string& name) override {
    const std::string n = upperAscii(name);
    for (auto& t : tags_)
      if (upperAscii(t->spec().name) == n) return t.get();
    return nullptr;
  }

  void load(const FormatResolver& resolve);
  OrderStore& addTag(const TagSpec& spec, const KeyFormat& format, std::vector<IndexEntry> sortedEntries,
                     const ProgressFn& progress) override;
  void removeTag(const std::string& name) override;
  void beginUpdate() override { pager_.beginWrite(); }
  void endUpdate() override { pager_.endWrite(); }
  std::vector<std::string> check() override;

  [[noreturn]] void corrupt(const std::string& tagName, const Corrupt& c) const {
    throw Error(kIndexMismatch, "Index does not match the table: " + path() +
                                    (tagName.empty() ? std::string(", tag directory") : ", tag " + tagName) +
                                    ": " + c.what());
  }

 private:
  void detach(const std::string& name);

  Pager pager_;
  Tree directory_;
  std::vector<std::unique_ptr<CdxTag>> tags_;     // creation order (ascending header offset)
  std::vector<std::unique_ptr<CdxTag>> retired_;  // removed tags, kept so pointers stay valid
};

Pager& CdxTag::pagerOf(CdxFile& file) { return file.pager(); }

template <class F>
auto CdxTag::read(F&& f) -> decltype(f()) {
  ReadSection section(file_.pager());
  try {
    return f();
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
}

void CdxTag::rebuild(std::vector<IndexEntry> entries, const ProgressFn& progress) {
  for (auto& e : entries) e.key = fit(e.key);
  update([&] { tree_.setRoot(Tree::build(file_.pager(), entries, tree_.keyLength(), tree_.pad(), progress)); });
}

void CdxFile::load(const FormatResolver& resolve) {
  ReadSection section(pager_);
  std::vector<std::pair<std::string, uint32_t>> entries;
  try {
    const Page& head = pager_.page(0);
    if (get16(head.data() + hdr::kKeyLength) != kDirectoryKeyLength)
      throw Corrupt("not a compound index (directory key length is not 10)");
    for (auto e = directory_.first(); e; e = directory_.next(*e)) {
      // Every tag takes at least a two-page header: more entries mean the directory loops.
      if (entries.size() >= pager_.fileSize() / (2 * kPageSize)) throw Corrupt("the tag directory loops");
      entries.push_back({trimRight(e->key, kBlankOrNul), e->recno});
    }
  } catch (const Corrupt& c) {
    corrupt("", c);
  }
  std::sort(entries.begin(), entries.end(), [](auto& a, auto& b) { return a.second < b.second; });
  for (auto& [name, offset] : entries) {
    TagHeader h;
    try {
      if (offset % kPageSize != 0 || offset < 2 * kPageSize || uint64_t(offset) + 2 * kPageSize > pager_.fileSize())
        throw Corrupt("tag header pointer is outside the file");
      uint8_t bytes[2 * kPageSize];
      std::memcpy(bytes, pager_.page(offset).data(), kPageSize);
      std::memcpy(bytes + kPageSize, pager_.page(offset + kPageSize).data(), kPageSize);
      h = parseTagHeader(bytes);
    } catch (const Corrupt& c) {
      corrupt(name, c);
    }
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

void CdxFile::detach(const std::string& name) {
  const std::string n = upperAscii(name);
  for (auto it = tags_.begin(); it != tags_.end(); ++it) {
    if (upperAscii((*it)->spec().name) != n) continue;
    directory_.remove({directoryKey(name), (*it)->header()});
    retired_.push_back(std::move(*it));
    tags_.erase(it);
    return;
  }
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
  WriteSection section(pager_);
  try {
    detach(spec.name);
    const uint32_t header = pager_.allocate(2);
    // Reserve the header pages before the tree's pages are appended behind them.
    std::vector<uint8_t> blank(2 * kPageSize, 0);
    pager_.writeRun(header, blank);
    TagHeader h;
    h.root = Tree::build(pager_, sortedEntries, format.length, pad, progress);
    h.keyLength = format.length;
    h.options = uint8_t(opt::kCompact | opt::kCompound | (spec.unique ? opt::kUnique : 0) |
                        (spec.forExpression.empty() ? 0 : opt::kFor) | (format.nullable ? opt::kNullable : 0));
    h.descending = spec.descending;
    h.keyExpression = spec.expression;
    h.forExpression = spec.forExpression;
    std::vector<uint8_t> bytes(2 * kPageSize);
    encodeTagHeader(h, bytes.data());
    pager_.writeRun(header, bytes);
    directory_.insert({directoryKey(spec.name), header});
    TagSpec stored = spec;
    stored.name = upperAscii(spec.name);
    tags_.push_back(std::make_unique<CdxTag>(*this, header, stored, format, format.length, pad, true));
  } catch (const Corrupt& c) {
    corrupt(spec.name, c);
  }
  return *tags_.back();
}

void CdxFile::removeTag(const std::string& name) {
  if (!tag(name)) throw Error(kTagNotFound, "Index tag is not found: " + name);
  WriteSection section(pager_);
  try {
    detach(name);
  } catch (const Corrupt& c) {
    corrupt("", c);
  }
}

std::vector<std::string> CdxFile::check() {
  ReadSection section(pager_);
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
}

}  // namespace

std::unique_ptr<CdxIndex> CdxIndex::open(const std::string& path, bool readOnly, const FormatResolver& resolve) {
  const int fd = ::open(path.c_str(), (readOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) throw Error(kStructuralCdxNotFound, "Structural .CDX file is not found: " + path);
    if (errno == EACCES || errno == EROFS) throw Error(kAccessDenied, "File access is denied: " + path);
    throw Error(kReadError, "Error reading file " + path + ": " + std::strerror(errno));
  }
  auto file = std::make_unique<CdxFile>(path, fd, readOnly);
  struct stat st {};
  ::fstat(fd, &st);
  if (st.st_size < off_t(3 * kPageSize))
    throw Error(kIndexMismatch, "Index does not match the table: " + path + " is too short for a compound index");
  try {
    file->load(resolve);
  } catch (const Corrupt& c) {
    file->corrupt("", c);
  }
  return file;
}

std::unique_ptr<CdxIndex> CdxIndex::create(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    if (errno == EEXIST) throw Error(kFileExists, "File already exists: " + path);
    if (errno == EACCES || errno == EROFS) throw Error(kAccessDenied, "File access is denied: " + path);
    throw Error(kCannotCreateFile, "Cannot create file " + path + ": " + std::strerror(errno));
  }
  // File header (root 0x400, directory key length 10, options 0xE0, empty pool) and the
  // directory's empty root leaf.
  std::vector<uint8_t> bytes(3 * kPageSize, 0);
  TagHeader h;
  h.root = 2 * kPageSize;
  h.keyLength = kDirectoryKeyLength;
  h.options = opt::kCompact | opt::kCompound | opt::kFileHeader;
  encodeTagHeader(h, bytes.data());
  const Page leaf = encodeLeaf(Node{uint16_t(attr::kRoot | attr::kLeaf), kNone, kNone, {}, {}},
                               kDirectoryKeyLength, ' ');
  std::copy(leaf.begin(), leaf.end(), bytes.begin() + 2 * kPageSize);
  if (::pwrite(fd, bytes.data(), bytes.size(), 0) != ssize_t(bytes.size())) {
    ::close(fd);
    ::unlink(path.c_str());
    throw Error(kWriteError, "Error writing to file " + path);
  }
  auto file = std::make_unique<CdxFile>(path, fd, false);
  file->load({});
  return file;
}

}  // namespace xbase
