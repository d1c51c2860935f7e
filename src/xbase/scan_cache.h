// The records a scan out of record order (a walk in index order) has read, in
// blocks of whole records of about 4 KiB, so that the walk meets a block's other
// records without reading again. Once a walk has filled the first memory, the blocks
// around the one asked for come in the same read (of a table that fits in the cache).
// At most 32 MiB are held; a cache that is full starts again empty. When the cache may
// serve a record is TableFile's rule (table_file.h): from when a block is read until
// the read-ahead is dropped.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace xbase {

class Storage;

class ScanCache {
 public:
  // Records start at `headerLength` and are `recordLength` bytes long.
  ScanCache(uint64_t headerLength, uint32_t recordLength);

  // Record `recno` when a block held has it; an empty view otherwise.
  std::string_view find(uint32_t recno) const {
    const size_t b = (recno - 1) / perBlock_;
    if (recno == 0 || b >= blocks_.size() || (recno - 1) % perBlock_ >= blocks_[b].records) return {};
    return std::string_view(bytes_->data + (size_t(blocks_[b].slot) * perBlock_ + (recno - 1) % perBlock_) *
                                                recordLength_,
                            recordLength_);
  }
  // Reads the block of `recno` (records past `count` left out) and returns the record;
  // an empty view when the file does not hold it whole.
  std::string_view read(const Storage& file, uint32_t recno, uint32_t count);
  // Forgets every block (and gives back the memory of a large cache).
  void clear();

 private:
  struct Block {
    uint32_t slot = 0;     // the block's place in bytes_
    uint32_t records = 0;  // records held; 0 = not held
  };
  uint64_t headerLength_;
  uint32_t recordLength_, perBlock_;
  std::vector<Block> blocks_;      // by block number: records (b * perBlock_, (b + 1) * perBlock_]
  std::vector<uint32_t> held_;     // the block numbers held, in slot order
  // The slots: memory mapped small at first, then once at the largest size (pages are
  // made as slots are first used).
  struct Memory {
    char* data = nullptr;
    size_t size = 0;
    ~Memory();
  };
  static std::unique_ptr<Memory> map(size_t size);
  std::unique_ptr<Memory> bytes_;
};

}  // namespace xbase
