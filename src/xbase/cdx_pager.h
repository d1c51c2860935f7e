// Page access to one open .cdx file: reads and writes 512-byte pages through a cache,
// appends new pages at the end, and keeps the shared-use rules:
//
//  * Every operation runs inside a read or write section. Entering the outermost section
//    takes an open-file-description lock on byte 0x7FFFFFFE of the .cdx (shared for reads,
//    exclusive for writes; a few short retries, then error 108) and re-reads the change
//    counter (file header offset 8, BE); when another process changed it, every cached page
//    is dropped.
//  * Leaving the outermost write section that wrote anything increments the change counter,
//    written last, then releases the lock.
//  * A page offset outside the file or not a multiple of 512 is Corrupt, never read.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "xbase/cdx_leaf.h"

namespace xbase::cdx {

class Pager {
 public:
  // Takes ownership of an open descriptor.
  Pager(std::string path, int fd, bool readOnly);
  ~Pager();
  Pager(const Pager&) = delete;
  Pager& operator=(const Pager&) = delete;

  const std::string& path() const { return path_; }
  bool readOnly() const { return readOnly_; }

  void beginRead();
  void endRead();
  void beginWrite();  // error 1705 on a read-only file
  void endWrite();

  // A raw page (cached; meant for header pages). Throws Corrupt for an offset outside the
  // file. The reference is valid until the next call on this pager.
  const Page& page(uint32_t offset);
  // A decoded node (cached). Throws Corrupt for a bad page.
  std::shared_ptr<const Node> node(uint32_t offset, int keyLength, char pad);

  // Writes one page / several consecutive pages; keeps the cache right.
  void write(uint32_t offset, const Page& page);
  void writeNode(uint32_t offset, const Node& node, int keyLength, char pad);
  void writeRun(uint32_t offset, const std::vector<uint8_t>& bytes);
  // Reserves `count` pages at the end of the file and returns the first one's offset.
  uint32_t allocate(uint32_t count);
  uint32_t fileSize();
  uint32_t counter() const { return counter_; }

  // How long lock attempts are retried before error 108 (default one second).
  static void setLockRetryMillis(int millis);

 private:
  void lock(short type);
  void unlock();
  void refresh(bool forWrite);
  void checkBounds(uint32_t offset);
  void readAt(uint32_t offset, uint8_t* out, size_t size);
  void writeAt(uint32_t offset, const uint8_t* data, size_t size);
  void dropCaches();

  std::string path_;
  int fd_ = -1;
  bool readOnly_ = false;
  int readDepth_ = 0, writeDepth_ = 0;
  bool dirty_ = false;
  uint32_t counter_ = 0;
  uint32_t size_ = 0;
  uint32_t reserved_ = 0;  // end of the pages allocated but not yet written
  std::unordered_map<uint32_t, Page> pages_;
  std::unordered_map<uint32_t, std::shared_ptr<const Node>> nodes_;
};

// RAII sections.
struct ReadSection {
  explicit ReadSection(Pager& p) : pager(p) { pager.beginRead(); }
  ~ReadSection() { pager.endRead(); }
  Pager& pager;
};
struct WriteSection {
  explicit WriteSection(Pager& p) : pager(p) { pager.beginWrite(); }
  ~WriteSection() { pager.endWrite(); }
  Pager& pager;
};

}  // namespace xbase::cdx
