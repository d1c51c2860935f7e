// Byte storage under the table engine's files: a disk file (pread/pwrite and
// open-file-description byte-range locks) or a block of memory (temporary
// cursors, which have no files and never contend for locks).
//
// Locks are OFD locks (F_OFD_SETLK): they belong to the open file
// description, so two opens of one file conflict even inside one process, and
// closing one descriptor never drops another's locks. Locked bytes may lie far
// beyond the end of the file.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace xbase {

class Storage {
 public:
  virtual ~Storage() = default;
  // The file name used in messages ("" for memory).
  virtual const std::string& path() const = 0;
  virtual bool readOnly() const = 0;
  virtual uint64_t size() const = 0;
  // Reads up to n bytes at offset; returns how many were read (short at the end).
  virtual size_t readAt(uint64_t offset, void* buffer, size_t n) const = 0;
  // Writes n bytes at offset (extending the file). Error 1105 on failure, 111 when read-only.
  virtual void writeAt(uint64_t offset, const void* buffer, size_t n) = 0;
  virtual void truncate(uint64_t size) = 0;
  // One attempt at a byte-range lock; true when granted.
  virtual bool tryLock(uint64_t offset, uint64_t length, bool exclusive) = 0;
  virtual void unlock(uint64_t offset, uint64_t length) = 0;

  // Reads exactly n bytes or returns false.
  bool readExact(uint64_t offset, void* buffer, size_t n) const { return readAt(offset, buffer, n) == n; }
  // Takes a lock, retrying for about `millis` milliseconds; false when it could not be had.
  bool lockWithRetry(uint64_t offset, uint64_t length, bool exclusive, int millis = 1000);
};

enum class DiskAccess { ReadWrite, ReadOnly, Create };

// Opens a disk file. ReadWrite falls back to read-only when the file cannot be
// written (readOnly() then says so). Errors: 1 missing, 1705 no access,
// 7 exists (Create), 1102 cannot create.
std::unique_ptr<Storage> openDiskFile(const std::string& path, DiskAccess access);
std::unique_ptr<Storage> makeMemoryStorage();

// Fault injection for tests: when set, the hook is asked before every disk write;
// returning true makes that write fail with Error 1105 before any byte is written.
using WriteFaultHook = std::function<bool(const std::string& path, uint64_t offset, size_t length)>;
void setWriteFaultHook(WriteFaultHook hook);  // an empty hook switches injection off

}  // namespace xbase
