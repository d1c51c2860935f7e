// Disk and memory storage for the engine's files; OFD byte-range locks.
#include "xbase/storage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "xbase/error.h"

namespace xbase {

// Gives the table engine one byte-addressed interface over two backings: a descriptor used with
// pread, pwrite and fcntl locks, or a string in memory whose locks are granted at once.
// openDiskFile turns a path and an access mode into a descriptor, maps errno to the engine's
// errors and settles whether the file is read-only; later writes and truncations obey that
// decision. Reads and writes carry their own offset, so calls share no file position. The retry
// loop here tries the lock before it looks at the deadline, so zero milliseconds still gives one
// attempt; its waits run 1, 2, 4, 8, then 10.
bool Storage::lockWithRetry(uint64_t offset, uint64_t length, bool exclusive, int millis) {
  using namespace std::chrono;
  const auto deadline = steady_clock::now() + milliseconds(millis);
  // Short waits first (an index update holds its lock for well under a millisecond).
  for (int wait = 1;; wait = std::min(wait * 2, 10)) {
    if (tryLock(offset, length, exclusive)) return true;
    if (steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(milliseconds(wait));
  }
}

namespace {

// The function-local static is built on first use, so a hook can be set even while other files'
// statics are still being initialized.
WriteFaultHook& faultHook() {
  static WriteFaultHook hook;
  return hook;
}

class DiskFile final : public Storage {
 public:
  DiskFile(std::string path, int fd, bool readOnly) : path_(std::move(path)), fd_(fd), readOnly_(readOnly) {}
  ~DiskFile() override { ::close(fd_); }
  // The object owns its descriptor; a copy would close the same number a second time and drop the
  // locks held through it.
  DiskFile(const DiskFile&) = delete;
  DiskFile& operator=(const DiskFile&) = delete;

  const std::string& path() const override { return path_; }
  bool readOnly() const override { return readOnly_; }
  uint64_t size() const override {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) throw Error(kReadError, "Error reading file " + path_ + ": " + std::strerror(errno));
    return static_cast<uint64_t>(st.st_size);
  }
  size_t readAt(uint64_t offset, void* buffer, size_t n) const override {
    size_t done = 0;
    auto* out = static_cast<char*>(buffer);
    // pread may return fewer bytes than asked, so the loop continues from what has arrived.
    while (done < n) {
      ssize_t r = ::pread(fd_, out + done, n - done, static_cast<off_t>(offset + done));
      if (r < 0) {
        if (errno == EINTR) continue;
        throw Error(kReadError, "Error reading file " + path_ + ": " + std::strerror(errno));
      }
      // Zero means the end of the file. That is not an error here: the short count goes back, and
      // readExact turns it into false.
      if (r == 0) break;
      done += static_cast<size_t>(r);
    }
    return done;
  }
  void writeAt(uint64_t offset, const void* buffer, size_t n) override {
    if (readOnly_) throw Error(kTableReadOnly, "File " + path_ + " is read-only");
    // The hook is asked once per call, not once per pwrite, so an injected fault never leaves half
    // a write behind.
    if (faultHook() && faultHook()(path_, offset, n))
      throw Error(kWriteError, "Error writing to file " + path_ + ": injected fault");
    size_t done = 0;
    const auto* in = static_cast<const char*>(buffer);
    while (done < n) {
      ssize_t w = ::pwrite(fd_, in + done, n - done, static_cast<off_t>(offset + done));
      if (w < 0) {
        if (errno == EINTR) continue;
        throw Error(kWriteError, "Error writing to file " + path_ + ": " + std::strerror(errno));
      }
      done += static_cast<size_t>(w);
    }
  }
  void truncate(uint64_t size) override {
    if (readOnly_) throw Error(kTableReadOnly, "File " + path_ + " is read-only");
    if (::ftruncate(fd_, static_cast<off_t>(size)) != 0)
      throw Error(kWriteError, "Error writing to file " + path_ + ": " + std::strerror(errno));
  }
  bool tryLock(uint64_t offset, uint64_t length, bool exclusive) override {
    // Zeroing the struct also clears l_pid, which the OFD lock commands require to be 0.
    struct flock fl {};
    // A read-only descriptor cannot take a write lock; a shared lock still excludes writers.
    fl.l_type = static_cast<short>(exclusive && !readOnly_ ? F_WRLCK : F_RDLCK);
    fl.l_whence = SEEK_SET;
    fl.l_start = static_cast<off_t>(offset);
    fl.l_len = static_cast<off_t>(length);
    if (::fcntl(fd_, F_OFD_SETLK, &fl) == 0) return true;
    // These errors mean "not now", so the caller may try again; anything else is a real failure
    // and throws, which also ends lockWithRetry's loop.
    if (errno == EAGAIN || errno == EACCES || errno == EINTR) return false;
    throw Error(kWriteError, "Cannot lock file " + path_ + ": " + std::strerror(errno));
  }
  void unlock(uint64_t offset, uint64_t length) override {
    struct flock fl {};
    fl.l_type = F_UNLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = static_cast<off_t>(offset);
    fl.l_len = static_cast<off_t>(length);
    ::fcntl(fd_, F_OFD_SETLK, &fl);
  }

 private:
  std::string path_;
  int fd_;
  bool readOnly_;
};

class MemoryStorage final : public Storage {
 public:
  const std::string& path() const override { return path_; }
  bool readOnly() const override { return false; }
  uint64_t size() const override { return bytes_.size(); }
  size_t readAt(uint64_t offset, void* buffer, size_t n) const override {
    // This test also keeps the subtraction below from wrapping around when the offset lies past
    // the end.
    if (offset >= bytes_.size()) return 0;
    // With 10 bytes held, offset 8 and n 5, k is 2: a short read, as at the end of a disk file.
    size_t k = std::min<uint64_t>(n, bytes_.size() - offset);
    std::memcpy(buffer, bytes_.data() + offset, k);
    return k;
  }
  void writeAt(uint64_t offset, const void* buffer, size_t n) override {
    // A write beyond the end fills the gap with zero bytes, as a disk file would; a write inside
    // the block never shrinks it.
    if (offset + n > bytes_.size()) bytes_.resize(offset + n, '\0');
    std::memcpy(bytes_.data() + offset, buffer, n);
  }
  void truncate(uint64_t size) override { bytes_.resize(size, '\0'); }
  bool tryLock(uint64_t, uint64_t, bool) override { return true; }
  void unlock(uint64_t, uint64_t) override {}

 private:
  std::string path_;
  std::string bytes_;
};

// Looks only at the mode bits, not at who is asking, so a file with no write bit counts as
// read-only even for a user the system would let write.
bool hasWriteBit(const struct stat& st) { return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0; }

}  // namespace

std::unique_ptr<Storage> openDiskFile(const std::string& path, DiskAccess access) {
  if (access == DiskAccess::Create) {
    // O_EXCL makes the existence test and the creation one step, so two programs cannot both
    // create the file.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) throw Error(kFileExists, "File " + path + " already exists");
      if (errno == EACCES || errno == EROFS) throw Error(kAccessDenied, "File access is denied: " + path);
      if (errno == ENOENT || errno == ENOTDIR) throw Error(kInvalidPath, "Invalid path or file name: " + path);
      throw Error(kCannotCreateFile, "Cannot create file " + path + ": " + std::strerror(errno));
    }
    return std::make_unique<DiskFile>(path, fd, false);
  }
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    if (errno == EACCES) throw Error(kAccessDenied, "File access is denied: " + path);
    throw Error(kFileNotFound, "File " + path + " does not exist");
  }
  if (S_ISDIR(st.st_mode)) throw Error(kInvalidPath, "Invalid path or file name: " + path + " is a folder");
  bool readOnly = access == DiskAccess::ReadOnly || !hasWriteBit(st);
  int fd = -1;
  if (!readOnly) {
    fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    // The mode bits may allow what the mount or the file's owner refuses. Only these refusals fall
    // back to reading; other errors leave readOnly false and reach the mapping below.
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) readOnly = true;
  }
  if (readOnly) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  // errno here belongs to whichever open ran last.
  if (fd < 0) {
    if (errno == EACCES || errno == EPERM) throw Error(kAccessDenied, "File access is denied: " + path);
    if (errno == ENOENT) throw Error(kFileNotFound, "File " + path + " does not exist");
    throw Error(kReadError, "Error reading file " + path + ": " + std::strerror(errno));
  }
  return std::make_unique<DiskFile>(path, fd, readOnly);
}

std::unique_ptr<Storage> makeMemoryStorage() { return std::make_unique<MemoryStorage>(); }

void setWriteFaultHook(WriteFaultHook hook) { faultHook() = std::move(hook); }

}  // namespace xbase
