// Page cache, locking and change counter of an open .cdx (rules in cdx_pager.h).
#include "xbase/cdx_pager.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "xbase/error.h"

namespace xbase::cdx {
namespace {

int lockRetryMillis = 1000;
constexpr size_t kMaxCachedPages = 1024;    // header pages
constexpr size_t kMaxCachedNodes = 32768;   // decoded nodes: at most about 50 MB for short keys

}  // namespace

void Pager::setLockRetryMillis(int millis) { lockRetryMillis = millis; }

Pager::Pager(std::string path, int fd, bool readOnly)
    : path_(std::move(path)), fd_(fd), readOnly_(readOnly) {
  struct stat st {};
  if (::fstat(fd_, &st) == 0) size_ = uint32_t(st.st_size);
  reserved_ = size_;
}

Pager::~Pager() {
  if (fd_ >= 0) ::close(fd_);
}

void Pager::lock(short type) {
  struct flock fl {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = kLockByte;
  fl.l_len = 1;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(lockRetryMillis);
  for (;;) {
    if (::fcntl(fd_, F_OFD_SETLK, &fl) == 0) return;
    if (errno != EAGAIN && errno != EACCES && errno != EINTR)
      throw Error(kWriteError, "Cannot lock the index " + path_ + ": " + std::strerror(errno));
    if (std::chrono::steady_clock::now() >= deadline)
      throw Error(kFileInUseByAnother, "File is in use by another user: " + path_);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

void Pager::unlock() {
  struct flock fl {};
  fl.l_type = F_UNLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = kLockByte;
  fl.l_len = 1;
  ::fcntl(fd_, F_OFD_SETLK, &fl);
}

void Pager::dropCaches() {
  pages_.clear();
  nodes_.clear();
}

void Pager::refresh(bool forWrite) {
  uint8_t head[16];
  if (forWrite) {  // another process may have appended pages: allocation needs the true end
    struct stat st {};
    if (::fstat(fd_, &st) != 0) throw Error(kReadError, "Error reading file " + path_);
    size_ = uint32_t(st.st_size);
    reserved_ = size_;
  }
  if (size_ < 3 * kPageSize)
    throw Error(kIndexMismatch, "Index does not match the table: " + path_ + " is shorter than its header");
  readAt(0, head, sizeof head);
  const uint32_t c = get32be(head + hdr::kCounter);
  if (c != counter_) {
    dropCaches();
    counter_ = c;
  }
}

void Pager::beginRead() {
  if (readDepth_ == 0 && writeDepth_ == 0) {
    lock(F_RDLCK);
    try {
      refresh(false);
    } catch (...) {
      unlock();
      throw;
    }
  }
  ++readDepth_;
}

void Pager::endRead() {
  if (readDepth_ == 0) return;
  if (--readDepth_ == 0 && writeDepth_ == 0) unlock();
}

void Pager::beginWrite() {
  if (readOnly_) throw Error(kAccessDenied, "File access is denied: " + path_ + " is open read-only");
  if (writeDepth_ == 0) {
    lock(F_WRLCK);  // upgrades a read lock held by this description
    try {
      refresh(true);
    } catch (...) {
      if (readDepth_ > 0) lock(F_RDLCK); else unlock();
      throw;
    }
    dirty_ = false;
  }
  ++writeDepth_;
}

void Pager::endWrite() {
  if (writeDepth_ == 0) return;  // an unbalanced end: nothing is held
  if (--writeDepth_ > 0) return;
  if (dirty_) {
    try {
      Page head = page(0);
      counter_ += 1;
      put32be(head.data() + hdr::kCounter, counter_);
      write(0, head);
    } catch (...) {
      // The pages are written; a failed counter write leaves other processes with stale
      // caches until the next update. Nothing better can be done from here.
    }
    dirty_ = false;
  }
  if (readDepth_ > 0) {
    struct flock fl {};
    fl.l_type = F_RDLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = kLockByte;
    fl.l_len = 1;
    ::fcntl(fd_, F_OFD_SETLK, &fl);
  } else {
    unlock();
  }
}

void Pager::readAt(uint32_t offset, uint8_t* out, size_t size) {
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pread(fd_, out + done, size - done, off_t(offset) + off_t(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw Error(kReadError, "Error reading file " + path_);
    done += size_t(n);
  }
}

void Pager::checkBounds(uint32_t offset) {
  if (offset % kPageSize != 0) throw Corrupt("page pointer " + std::to_string(offset) + " is not aligned");
  if (uint64_t(offset) + kPageSize > size_) {
    struct stat st {};
    if (::fstat(fd_, &st) == 0) size_ = uint32_t(st.st_size);
    if (uint64_t(offset) + kPageSize > size_)
      throw Corrupt("page pointer " + std::to_string(offset) + " is outside the file");
  }
}

uint32_t Pager::fileSize() { return std::max(size_, reserved_); }

const Page& Pager::page(uint32_t offset) {
  if (auto it = pages_.find(offset); it != pages_.end()) return it->second;
  checkBounds(offset);
  if (pages_.size() >= kMaxCachedPages) pages_.clear();
  Page p;
  readAt(offset, p.data(), p.size());
  return pages_.emplace(offset, p).first->second;
}

std::shared_ptr<const Node> Pager::node(uint32_t offset, int keyLength, char pad) {
  if (auto it = nodes_.find(offset); it != nodes_.end()) return it->second;
  if (offset < 2 * kPageSize) throw Corrupt("node pointer " + std::to_string(offset) + " points into the file header");
  Page p;
  if (auto it = pages_.find(offset); it != pages_.end()) {
    p = it->second;
  } else {
    checkBounds(offset);
    readAt(offset, p.data(), p.size());
  }
  auto decoded = std::make_shared<const Node>(decodeNode(p.data(), keyLength, pad));
  if (nodes_.size() >= kMaxCachedNodes) nodes_.clear();
  nodes_[offset] = decoded;
  return decoded;
}

// Writes size bytes at offset, all of them or error 1105; the file now reaches at least their end.
void Pager::writeAt(uint32_t offset, const uint8_t* data, size_t size) {
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pwrite(fd_, data + done, size - done, off_t(offset) + off_t(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw Error(kWriteError, "Error writing to file " + path_);
    done += size_t(n);
  }
  dirty_ = true;
  size_ = std::max(size_, uint32_t(offset + size));
}

void Pager::write(uint32_t offset, const Page& p) {
  writeAt(offset, p.data(), p.size());
  nodes_.erase(offset);
  if (auto it = pages_.find(offset); it != pages_.end()) it->second = p;  // header pages
}

void Pager::writeNode(uint32_t offset, const Node& n, int keyLength, char pad) {
  if (offset < 2 * kPageSize) throw Corrupt("node pointer points into the file header");
  write(offset, n.isLeaf() ? encodeLeaf(n, keyLength, pad) : encodeInterior(n, keyLength));
  nodes_[offset] = std::make_shared<const Node>(n);
}

void Pager::writeRun(uint32_t offset, const std::vector<uint8_t>& bytes) {
  writeAt(offset, bytes.data(), bytes.size());
  for (uint32_t o = offset; o < offset + bytes.size(); o += kPageSize) {
    pages_.erase(o);
    nodes_.erase(o);
  }
}

uint32_t Pager::allocate(uint32_t count) {
  uint32_t end = std::max(size_, reserved_);
  end = (end + kPageSize - 1) / kPageSize * kPageSize;
  if (uint64_t(end) + uint64_t(count) * kPageSize >= kLockByte)
    throw Error(kWriteError, "Error writing to file " + path_ + ": the index is full");
  reserved_ = end + count * kPageSize;
  return end;
}

}  // namespace xbase::cdx
