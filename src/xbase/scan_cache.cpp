// Blocks of records kept for a scan out of record order (rules in scan_cache.h).
#include "xbase/scan_cache.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "xbase/storage.h"

namespace xbase {
namespace {

constexpr size_t kBlockBytes = 4096;
constexpr size_t kMaxBytes = size_t(32) << 20;
// The memory a cache starts with, kept when it is cleared: a few reads by record number
// (a seek, a go) need no more, and a walk that needs more moves to the largest size.
constexpr size_t kFirstBytes = size_t(256) << 10;
// Blocks read at once (when the cache has grown past its first memory): 64 KiB.
constexpr uint32_t kGroupBlocks = 16;

}  // namespace

// Anonymous memory of `size` bytes (std::bad_alloc when there is none), in small pages:
// huge ones made the first walk slower, as the kernel may have to find and clear 2 MiB at
// a time (walks of 1,000,000 records took 216-306 ms with them, 209-247 ms without).
std::unique_ptr<ScanCache::Memory> ScanCache::map(size_t size) {
  auto m = std::make_unique<Memory>();
  void* p = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) throw std::bad_alloc();
  m->data = static_cast<char*>(p);
  m->size = size;
  return m;
}

ScanCache::ScanCache(uint64_t headerLength, uint32_t recordLength)
    : headerLength_(headerLength), recordLength_(std::max<uint32_t>(recordLength, 1)),
      perBlock_(std::max<uint32_t>(1, uint32_t(kBlockBytes / recordLength_))) {}

std::string_view ScanCache::read(const Storage& file, uint32_t recno, uint32_t count) {
  if (recno == 0 || recno > count) return {};
  const size_t blockBytes = size_t(perBlock_) * recordLength_;
  const uint32_t b = (recno - 1) / perBlock_;
  if (b >= blocks_.size()) blocks_.resize(b + 1);
  // A cache past its first memory is being filled by a walk through the whole file: when
  // the file's records fit in the cache, the blocks around this one that it does not hold
  // come in the same read, into slots side by side (of a larger file most would be
  // dropped unused when the cache starts again). A block held in part (the last of a
  // table that has grown) is read alone.
  uint32_t first = b, last = b;
  if (blocks_[b].records == 0 && held_.size() * blockBytes >= kFirstBytes &&
      uint64_t(count) * recordLength_ <= kMaxBytes) {
    const uint32_t groupStart = b - b % kGroupBlocks;
    const uint32_t groupEnd = std::min((count - 1) / perBlock_, groupStart + kGroupBlocks - 1);
    if (groupEnd >= blocks_.size()) blocks_.resize(groupEnd + 1);
    while (first > groupStart && blocks_[first - 1].records == 0) --first;
    while (last < groupEnd && blocks_[last + 1].records == 0) ++last;
  }
  const uint32_t newBlocks = blocks_[b].records == 0 ? last - first + 1 : 0;
  if ((held_.size() + newBlocks) * blockBytes > std::max(kMaxBytes, blockBytes)) clear();
  if (newBlocks) {
    const size_t used = held_.size() * blockBytes;
    if (!bytes_) bytes_ = map(std::max(kFirstBytes, blockBytes));
    if (used + newBlocks * blockBytes > bytes_->size) {  // the slots held move to the largest size
      auto larger = map(std::max(kMaxBytes, newBlocks * blockBytes));
      std::memcpy(larger->data, bytes_->data, used);
      bytes_ = std::move(larger);
    }
    for (uint32_t k = first; k <= last; ++k) {
      blocks_[k].slot = uint32_t(held_.size());
      held_.push_back(k);
    }
  }
  const uint32_t firstRecord = first * perBlock_ + 1;
  const uint32_t records = std::min((last - first + 1) * perBlock_, count - firstRecord + 1);
  char* at = bytes_->data + size_t(blocks_[first].slot) * blockBytes;
  const size_t got = file.readAt(headerLength_ + uint64_t(firstRecord - 1) * recordLength_, at,
                                 size_t(records) * recordLength_);
  // Each block holds what the read gave of its records (none: it is not held).
  const uint32_t gotRecords = uint32_t(got / recordLength_);
  for (uint32_t k = first; k <= last; ++k) {
    const uint32_t before = (k - first) * perBlock_;
    blocks_[k].records = gotRecords > before ? std::min(perBlock_, gotRecords - before) : 0;
  }
  return find(recno);
}

void ScanCache::clear() {
  for (uint32_t b : held_) blocks_[b] = Block{};
  // A cache that grew past its first memory gives it back; a small one keeps its pages.
  if (bytes_ && bytes_->size > std::max(kFirstBytes, size_t(perBlock_) * recordLength_)) bytes_.reset();
  held_.clear();
}

ScanCache::Memory::~Memory() {
  if (data) ::munmap(data, size);
}

}  // namespace xbase
