// Page access to one open .cdx file through its Storage: reads and writes 512-byte pages
// through a cache, appends new pages at the end, undoes a failed update, and keeps the
// shared-use rules:
//
//  * Every operation runs inside a read or write section. A write section takes an
//    open-file-description lock on byte 0x7FFFFFFE of the .cdx (exclusive; a short retry,
//    then error 108) and re-reads the change counter (file header offset 8, BE); when
//    another process changed it, every cached page is dropped and the file's end read again.
//  * A read section first reads the change counter without the lock. While it equals the
//    counter the cache was filled under, cached pages are the file as last committed (a
//    writer bumps the counter last, inside its lock) and are used as they are; the first
//    page the cache does not hold takes the shared lock and reads the counter again. When
//    it changed meanwhile, the cache is dropped and the section's operation must start
//    over: the page call throws Stale (CdxIndex retries it, now under the lock).
//  * Leaving the outermost write section that wrote anything increments the change
//    counter, written last, then releases the lock.
//  * Undo: every page a write section overwrites is saved first; leaving the section by
//    abortWrite (or a failed counter write) writes the saved pages back in reverse order
//    and cuts off the pages it appended, so a failed update leaves the file as it was.
//    Nested sections are savepoints: aborting an inner one undoes only its own writes.
//  * A page offset outside the file or not a multiple of 512 is Corrupt, never read.
//  * Exclusive use (the table's own exclusive open already keeps every other process
//    out): sections take no lock and do not read the change counter, and only the first
//    write section that wrote anything moves the counter (no other process holds a
//    cache to drop; the counter still shows the file changed). Undo is unchanged.
//  * A page read next to a cached page brings the pages beyond it in the same read (a
//    walk along the leaves of a built tree); they are read under the same lock and
//    counter as the page asked for, so the rules above hold for them alike.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "xbase/cdx_leaf.h"

namespace xbase {
class Storage;
}

namespace xbase::cdx {

// The cache was filled before another process's update: start the operation again.
struct Stale {};

class Pager {
 public:
  explicit Pager(std::unique_ptr<Storage> file);
  ~Pager();
  Pager(const Pager&) = delete;
  Pager& operator=(const Pager&) = delete;

  const std::string& path() const;
  bool readOnly() const;

  void beginRead();
  void endRead();
  void beginWrite();  // error 1705 on a read-only file, 108 when the lock is not granted
  // Leaves a write section keeping its changes. Leaving the outermost one writes the change
  // counter; when that fails every change of the section is undone and the error thrown,
  // or, with undoOnFailure false (a caller that cannot report it), the changes are kept
  // and the error dropped.
  void commitWrite(bool undoOnFailure = true);
  // Leaves a write section undoing every page it wrote. Never throws.
  void abortWrite() noexcept;
  bool writing() const { return !savepoints_.empty(); }
  // Switches to exclusive use (outside any section); see the rules above.
  void useExclusively();

  // A raw page (cached). Throws Corrupt for an offset outside the file. The reference is
  // valid until the next call on this pager.
  const Page& page(uint32_t offset);
  // A decoded node (cached). Throws Corrupt for a bad page.
  std::shared_ptr<const Node> node(uint32_t offset, int keyLength, char pad);
  // The node the cache holds for offset, or null: a cursor on a cached node is still the
  // file as last seen while this returns the same node. A cursor keeps its node by the
  // shared pointer node() returned: a node that only the cache holds may be changed in
  // place by a write (changeable).
  const Node* cachedNode(uint32_t offset) const;
  // Starts loading a cached page's bytes into the processor cache (a hint; reads nothing).
  void prefetch(uint32_t offset) const {
    if (const Cached* c = cached(offset))
      for (size_t line = 0; line < kPageSize; line += 64) __builtin_prefetch(c->raw->data() + line);
  }
  // The decoded node of offset for a write to change: the cache's own, first replaced in
  // the cache by a copy when anything else holds it (a cursor keeps the node it saw).
  std::shared_ptr<Node> changeable(uint32_t offset, int keyLength, char pad);
  // Changes a page where the cache holds it, for a patch that keeps most of its bytes:
  // change(old, page) reads the bytes as they were and changes `page`, or returns false
  // having changed nothing. Otherwise the page is written (the old bytes kept for undo as
  // write() keeps them) and true returned; the cache's node stays for the caller to change
  // through changeable(). A failed write leaves the cached bytes as they were.
  template <class F>
  bool rewrite(uint32_t offset, F&& change);

  // Overwrites cached pages with new bytes, the old kept for undo as write() keeps them;
  // the decoded nodes stay for the caller to change through changeable(). Pages that
  // follow one another in the list and in the file go in one write, so a path of pages
  // laid out side by side costs one system call; the list's order is the write order.
  // A failed write leaves the cached bytes as they were.
  struct Patch {
    uint32_t offset;
    const Page* bytes;
  };
  void writePatches(const Patch* patches, size_t count);

  // Writes one page (with its decoded node when known) / a node / consecutive pages.
  // Pages of a run marked `scratch` are not saved for undo: they are free or new pages
  // that nothing reaches until a later write points to them.
  void write(uint32_t offset, const Page& page, std::shared_ptr<Node> decoded = nullptr);
  void writeNode(uint32_t offset, const Node& node, int keyLength, char pad);
  void writeRun(uint32_t offset, const std::vector<uint8_t>& bytes, bool scratch = false);
  // Reserves `count` consecutive pages and returns the first one's offset: from the
  // reusable pages when they hold such a run, else at the end of the file.
  uint32_t allocate(uint32_t count);
  // Pages the current outermost write section may reuse (known unreachable); forgotten
  // when the section ends.
  void reusePages(std::vector<uint32_t> offsets);
  uint32_t fileSize();
  uint32_t counter() const { return counter_; }

  // How long lock attempts are retried before error 108 (default one second).
  static void setLockRetryMillis(int millis);

 private:
  // A cached page. The slots lie side by side, so a descent finds a node without
  // touching the page's bytes.
  struct Cached {
    std::unique_ptr<Page> raw;   // null: not cached
    std::shared_ptr<Node> node;  // null until decoded (header pages stay raw)
  };
  struct Savepoint {
    size_t undo;        // undo_ entries before the section began
    uint32_t size;      // file end when it began
    uint32_t reserved;
  };
  void lock(bool exclusive);
  void readCounter(bool locked);
  void ensureLocked();
  void checkBounds(uint32_t offset);
  Cached& fetch(uint32_t offset);
  void saveForUndo(uint32_t offset);
  void writeAt(uint32_t offset, const uint8_t* data, size_t size);
  void rollBack(const Savepoint& to) noexcept;
  void endSection();
  void dropCaches();

  std::unique_ptr<Storage> file_;
  int readDepth_ = 0;
  bool locked_ = false;     // the lock byte is held (shared or exclusive)
  bool usedCache_ = false;  // this unlocked read section has used cached pages
  bool dirty_ = false;
  bool exclusive_ = false;
  bool counterMoved_ = false;  // exclusive use: the counter moved since the switch
  uint32_t counter_ = 0;
  uint32_t size_ = 0;
  uint32_t reserved_ = 0;  // end of the pages allocated but not yet written
  // The cache, indexed by page number (offset / 512).
  Cached* cached(uint32_t offset) {
    const size_t i = offset / kPageSize;
    return i < slots_.size() && slots_[i].raw ? &slots_[i] : nullptr;
  }
  const Cached* cached(uint32_t offset) const { return const_cast<Pager*>(this)->cached(offset); }
  // Caches a page read or written; the reference is valid until the next keep.
  Cached& keep(uint32_t offset, const uint8_t* bytes, std::shared_ptr<Node> node = nullptr);
  void forget(uint32_t offset);
  std::vector<Cached> slots_;
  size_t cachedCount_ = 0;
  std::vector<Savepoint> savepoints_;
  std::vector<std::pair<uint32_t, Page>> undo_;
  std::vector<uint32_t> reusable_;
  std::vector<uint8_t> runBuffer_;  // the pages of one read-ahead
  Page scratch_;                     // the old bytes of a rewrite that keeps no undo
};

template <class F>
bool Pager::rewrite(uint32_t offset, F&& change) {
  Cached& c = fetch(offset);
  const bool undo = writing() && offset < savepoints_.back().size;
  if (undo)
    undo_.emplace_back(offset, *c.raw);
  else
    scratch_ = *c.raw;
  const Page& old = undo ? undo_.back().second : scratch_;
  if (!change(old, *c.raw)) {
    if (undo) undo_.pop_back();
    return false;
  }
  try {
    writeAt(offset, c.raw->data(), kPageSize);
  } catch (...) {
    *c.raw = old;
    throw;
  }
  return true;
}

// RAII sections. A write section that is left without commit() (an exception) is undone.
struct ReadSection {
  explicit ReadSection(Pager& p) : pager(p) { pager.beginRead(); }
  ~ReadSection() { pager.endRead(); }
  Pager& pager;
};
struct WriteSection {
  explicit WriteSection(Pager& p) : pager(p) { pager.beginWrite(); }
  ~WriteSection() {
    if (!done) pager.abortWrite();
  }
  void commit() {
    done = true;
    pager.commitWrite();
  }
  Pager& pager;
  bool done = false;
};

// Runs f (a read-only operation) in a read section; once more, now under the lock, when
// the cache turned out stale half way.
template <class F>
auto readConsistently(Pager& pager, F&& f) -> decltype(f()) {
  ReadSection section(pager);
  for (;;) {
    try {
      return f();
    } catch (const Stale&) {
    }
  }
}

}  // namespace xbase::cdx
