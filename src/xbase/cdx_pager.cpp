// Page cache, locking, undo and change counter of an open .cdx (rules in cdx_pager.h).
#include "xbase/cdx_pager.h"

#include <algorithm>
#include <cstring>

#include "xbase/error.h"
#include "xbase/storage.h"

namespace xbase::cdx {
namespace {

int lockRetryMillis = 1000;
constexpr size_t kMaxCached = 32768;  // pages with their decoded nodes: about 50 MB for short keys
constexpr uint32_t kReadAheadPages = 64;  // 32 KiB read at once next to a cached page

}  // namespace

void Pager::setLockRetryMillis(int millis) { lockRetryMillis = millis; }

Pager::Pager(std::unique_ptr<Storage> file) : file_(std::move(file)) {
  size_ = uint32_t(file_->size());
  reserved_ = size_;
}

Pager::~Pager() {
  while (writing()) abortWrite();  // an update never committed does not stay half done
  if (locked_) file_->unlock(kLockByte, 1);
}

const std::string& Pager::path() const { return file_->path(); }
bool Pager::readOnly() const { return file_->readOnly(); }

void Pager::lock(bool exclusive) {
  if (!file_->lockWithRetry(kLockByte, 1, exclusive, lockRetryMillis))
    throw Error(kFileInUseByAnother, "File is in use by another user: " + path());
  locked_ = true;
}

void Pager::dropCaches() {
  slots_.clear();
  cachedCount_ = 0;
}

Pager::Cached& Pager::keep(uint32_t offset, const uint8_t* bytes, std::shared_ptr<Node> node) {
  const size_t i = offset / kPageSize;
  if (i >= slots_.size() || !slots_[i].raw) {
    if (cachedCount_ >= kMaxCached) dropCaches();
    if (i >= slots_.size()) slots_.resize(i + 1);
    slots_[i].raw = std::make_unique<Page>();
    ++cachedCount_;
  }
  Cached& c = slots_[i];
  std::memcpy(c.raw->data(), bytes, kPageSize);
  c.node = std::move(node);
  return c;
}

void Pager::forget(uint32_t offset) {
  const size_t i = offset / kPageSize;
  if (i < slots_.size() && slots_[i].raw) {
    slots_[i] = Cached{};
    --cachedCount_;
  }
}

// Reads the change counter; a changed one drops the cache and learns the file's end again
// (another process's update may have appended pages: new pages are allocated past them).
// Under the lock, a change that comes after cached pages were already used means the
// operation saw an older file.
void Pager::readCounter(bool locked) {
  uint8_t head[hdr::kCounter + 4];
  if (!file_->readExact(0, head, sizeof head))
    throw Error(kIndexMismatch, "Index does not match the table: " + path() + " is shorter than its header");
  const uint32_t c = get32be(head + hdr::kCounter);
  if (c == counter_) return;
  dropCaches();
  counter_ = c;
  size_ = uint32_t(file_->size());
  reserved_ = size_;
  if (locked && usedCache_) throw Stale{};
}

void Pager::ensureLocked() {
  lock(false);
  readCounter(true);
}

void Pager::useExclusively() {
  if (readDepth_ > 0 || writing()) return;
  if (locked_) file_->unlock(kLockByte, 1);
  locked_ = false;
  exclusive_ = true;
}

void Pager::beginRead() {
  if (readDepth_++ > 0 || writing() || exclusive_) return;
  usedCache_ = false;
  readCounter(false);
}

void Pager::endRead() {
  if (readDepth_ == 0) return;
  if (--readDepth_ == 0 && !writing() && locked_) {
    file_->unlock(kLockByte, 1);
    locked_ = false;
  }
}

void Pager::beginWrite() {
  if (readOnly()) throw Error(kAccessDenied, "File access is denied: " + path() + " is open read-only");
  if (!writing() && exclusive_) {
    if (size_ < 3 * kPageSize)
      throw Error(kIndexMismatch, "Index does not match the table: " + path() + " is shorter than its header");
    reserved_ = size_;
    dirty_ = false;
  } else if (!writing()) {
    const bool heldShared = locked_;
    lock(true);  // upgrades a shared lock held by this description
    try {
      usedCache_ = false;
      readCounter(true);
      if (size_ < 3 * kPageSize) size_ = uint32_t(file_->size());
      reserved_ = size_;
      if (size_ < 3 * kPageSize)
        throw Error(kIndexMismatch, "Index does not match the table: " + path() + " is shorter than its header");
    } catch (...) {
      if (heldShared) file_->tryLock(kLockByte, 1, false);
      else {
        file_->unlock(kLockByte, 1);
        locked_ = false;
      }
      throw;
    }
    dirty_ = false;
  }
  savepoints_.push_back({undo_.size(), size_, reserved_});
}

void Pager::endSection() {
  savepoints_.pop_back();
  undo_.clear();
  reusable_.clear();
  dirty_ = false;
  if (exclusive_) return;
  if (readDepth_ > 0) {
    file_->tryLock(kLockByte, 1, false);  // back to the shared lock of the enclosing read
  } else {
    file_->unlock(kLockByte, 1);
    locked_ = false;
  }
}

void Pager::commitWrite(bool undoOnFailure) {
  if (!writing()) return;
  if (savepoints_.size() > 1) {
    savepoints_.pop_back();  // its undo entries now belong to the enclosing section
    return;
  }
  if (dirty_ && !(exclusive_ && counterMoved_)) {
    uint8_t c[4];
    put32be(c, counter_ + 1);
    try {
      file_->writeAt(hdr::kCounter, c, sizeof c);
    } catch (...) {
      if (!undoOnFailure) {
        endSection();
        return;
      }
      rollBack(savepoints_.back());
      endSection();
      throw;
    }
    counter_ += 1;
    counterMoved_ = exclusive_;
    if (Cached* head = cached(0)) std::memcpy(head->raw->data() + hdr::kCounter, c, 4);
  }
  endSection();
}

void Pager::abortWrite() noexcept {
  if (!writing()) return;
  const Savepoint sp = savepoints_.back();
  rollBack(sp);
  if (savepoints_.size() > 1) {
    savepoints_.pop_back();
    return;
  }
  if (dirty_) {  // the undo did not complete: at least tell other processes the file changed
    uint8_t c[4];
    put32be(c, counter_ + 1);
    try {
      file_->writeAt(hdr::kCounter, c, sizeof c);
    } catch (...) {
    }
  }
  endSection();
}

void Pager::rollBack(const Savepoint& to) noexcept {
  bool complete = true;
  for (size_t i = undo_.size(); i-- > to.undo;) {
    try {
      file_->writeAt(undo_[i].first, undo_[i].second.data(), kPageSize);
    } catch (...) {
      complete = false;
    }
  }
  undo_.resize(to.undo);
  // Appended pages go only when every page that might point to them is back as it was.
  try {
    if (complete && file_->size() > to.size) file_->truncate(to.size);
  } catch (...) {
    complete = false;
  }
  if (complete) {
    size_ = to.size;
    reserved_ = to.reserved;
  }
  dropCaches();
  // Back at the state the outermost section began with: nothing to announce.
  if (complete && savepoints_.size() == 1) dirty_ = false;
}

void Pager::checkBounds(uint32_t offset) {
  if (offset % kPageSize != 0) throw Corrupt("page pointer " + std::to_string(offset) + " is not aligned");
  if (uint64_t(offset) + kPageSize > size_) {
    size_ = uint32_t(file_->size());
    if (uint64_t(offset) + kPageSize > size_)
      throw Corrupt("page pointer " + std::to_string(offset) + " is outside the file");
  }
}

uint32_t Pager::fileSize() { return std::max(size_, reserved_); }

Pager::Cached& Pager::fetch(uint32_t offset) {
  if (Cached* hit = cached(offset)) {
    if (!locked_) usedCache_ = true;
    return *hit;
  }
  if (!locked_ && !exclusive_ && readDepth_ > 0) ensureLocked();
  checkBounds(offset);
  // Next to a cached page (a walk along a level, whose pages a build wrote in a row):
  // the pages beyond it come in the same read, under the same lock and counter.
  uint32_t first = offset, last = offset;
  if (offset >= kPageSize && cached(offset - kPageSize))
    last = std::min<uint64_t>(offset + uint64_t(kReadAheadPages - 1) * kPageSize, size_ - kPageSize);
  else if (cached(offset + kPageSize))
    first = offset >= (kReadAheadPages - 1) * kPageSize ? offset - (kReadAheadPages - 1) * kPageSize : 0;
  if (first == last) {
    Page bytes;
    if (!file_->readExact(offset, bytes.data(), kPageSize)) throw Error(kReadError, "Error reading file " + path());
    return keep(offset, bytes.data());
  }
  std::vector<uint8_t>& run = runBuffer_;
  run.resize(last - first + kPageSize);
  if (file_->readAt(first, run.data(), run.size()) != run.size()) throw Error(kReadError, "Error reading file " + path());
  // Pages the cache holds stay as they are (this process's writes are in them and on disk alike).
  for (uint32_t o = first; o <= last; o += kPageSize)
    if (o != offset && !cached(o)) keep(o, run.data() + (o - first));
  return keep(offset, run.data() + (offset - first));
}

const Page& Pager::page(uint32_t offset) { return *fetch(offset).raw; }

std::shared_ptr<const Node> Pager::node(uint32_t offset, int keyLength, char pad) {
  if (offset < 2 * kPageSize) throw Corrupt("node pointer " + std::to_string(offset) + " points into the file header");
  Cached& c = fetch(offset);
  if (!c.node) c.node = std::make_shared<Node>(decodeNode(c.raw->data(), keyLength, pad));
  return c.node;
}

std::shared_ptr<Node> Pager::changeable(uint32_t offset, int keyLength, char pad) {
  node(offset, keyLength, pad);
  std::shared_ptr<Node>& held = cached(offset)->node;
  if (held.use_count() > 1) held = std::make_shared<Node>(*held);
  return held;
}

const Node* Pager::cachedNode(uint32_t offset) const {
  const Cached* c = cached(offset);
  return c ? c->node.get() : nullptr;
}

void Pager::saveForUndo(uint32_t offset) {
  if (const Cached* c = cached(offset)) {
    undo_.emplace_back(offset, *c->raw);
    return;
  }
  Page old;
  if (!file_->readExact(offset, old.data(), kPageSize)) throw Error(kReadError, "Error reading file " + path());
  undo_.emplace_back(offset, old);
}

// Writes size bytes at offset, all of them or error 1105; the file now reaches at least their end.
void Pager::writeAt(uint32_t offset, const uint8_t* data, size_t size) {
  file_->writeAt(offset, data, size);
  dirty_ = true;
  size_ = std::max(size_, uint32_t(offset + size));
}

void Pager::write(uint32_t offset, const Page& p, std::shared_ptr<Node> decoded) {
  if (writing() && offset < savepoints_.back().size) saveForUndo(offset);
  writeAt(offset, p.data(), p.size());
  keep(offset, p.data(), std::move(decoded));  // an existing slot takes the new bytes in place
}

void Pager::writePatches(const Patch* patches, size_t count) {
  for (size_t k = 0; k < count; ++k) {
    fetch(patches[k].offset);
    if (writing() && patches[k].offset < savepoints_.back().size) saveForUndo(patches[k].offset);
  }
  for (size_t begin = 0; begin < count;) {
    size_t end = begin + 1;
    while (end < count && patches[end].offset == patches[end - 1].offset + kPageSize) ++end;
    if (end == begin + 1) {
      writeAt(patches[begin].offset, patches[begin].bytes->data(), kPageSize);
    } else {
      runBuffer_.resize((end - begin) * kPageSize);
      for (size_t k = begin; k < end; ++k)
        std::memcpy(runBuffer_.data() + (k - begin) * kPageSize, patches[k].bytes->data(), kPageSize);
      writeAt(patches[begin].offset, runBuffer_.data(), runBuffer_.size());
    }
    for (size_t k = begin; k < end; ++k)
      if (Cached* c = cached(patches[k].offset)) std::memcpy(c->raw->data(), patches[k].bytes->data(), kPageSize);
    begin = end;
  }
}

void Pager::writeNode(uint32_t offset, const Node& n, int keyLength, char pad) {
  if (offset < 2 * kPageSize) throw Corrupt("node pointer points into the file header");
  write(offset, n.isLeaf() ? encodeLeaf(n, keyLength, pad) : encodeInterior(n, keyLength),
        std::make_shared<Node>(n));
}

void Pager::writeRun(uint32_t offset, const std::vector<uint8_t>& bytes, bool scratch) {
  const uint32_t end = offset + uint32_t(bytes.size());
  if (writing() && !scratch)
    for (uint32_t o = offset; o < end && o < savepoints_.back().size; o += kPageSize) saveForUndo(o);
  writeAt(offset, bytes.data(), bytes.size());
  for (uint32_t o = offset; o < end; o += kPageSize) forget(o);
}

uint32_t Pager::allocate(uint32_t count) {
  // reusable_ falls towards its back: the back `count` entries that rise page by page.
  for (size_t end = reusable_.size(); end >= count && count > 0; --end) {
    const size_t first = end - 1;
    bool run = true;
    for (uint32_t k = 1; k < count && run; ++k) run = reusable_[first - k] == reusable_[first] + k * kPageSize;
    if (!run) continue;
    const uint32_t offset = reusable_[first];
    reusable_.erase(reusable_.begin() + long(end - count), reusable_.begin() + long(end));
    return offset;
  }
  uint32_t end = std::max(size_, reserved_);
  end = (end + kPageSize - 1) / kPageSize * kPageSize;
  if (uint64_t(end) + uint64_t(count) * kPageSize >= kLockByte)
    throw Error(kWriteError, "Error writing to file " + path() + ": the index is full");
  reserved_ = end + count * kPageSize;
  return end;
}

void Pager::reusePages(std::vector<uint32_t> offsets) {
  std::sort(offsets.rbegin(), offsets.rend());  // taken from the back: lowest first
  reusable_ = std::move(offsets);
}

}  // namespace xbase::cdx
