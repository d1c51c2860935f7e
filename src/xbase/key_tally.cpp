// The tally of a tag's entries against its records' keys (key_tally.h).
#include "xbase/key_tally.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace xbase {
namespace {

// Equal bytes, read eight at a time and never past `n` (the library's comparison reads
// a masked 32-byte window, which stalls on the random places of the keys buffer).
bool sameBytes(const char* a, const char* b, size_t n) {
  for (; n >= 8; n -= 8, a += 8, b += 8) {
    uint64_t x, y;
    std::memcpy(&x, a, 8);
    std::memcpy(&y, b, 8);
    if (x != y) return false;
  }
  for (; n > 0; --n, ++a, ++b)
    if (*a != *b) return false;
  return true;
}

}  // namespace

KeyTally::Slots::Slots(size_t bytes) : bytes_(std::max<size_t>(bytes, 1)) {
  void* p = mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) throw std::bad_alloc();
  madvise(p, bytes_, MADV_HUGEPAGE);  // advice only: small pages work as well, slower
  data_ = static_cast<char*>(p);
}

KeyTally::Slots::~Slots() { munmap(data_, bytes_); }

KeyTally::KeyTally(uint32_t records, size_t keyLength)
    : records_(records), keyLength_(keyLength), slots_(size_t(records) * (keyLength + 1)),
      lagKeys_(kLag * keyLength, '\0') {
  static_assert(kNone == 0, "fresh slots are zero");
}

void KeyTally::want(uint32_t recno, std::string_view key) {
  if (key.size() != keyLength_) {
    state(recno) = kOddKey;
    return;
  }
  state(recno) = kWanted;
  key.copy(slot(recno) + 1, keyLength_);
}

void KeyTally::add(std::string_view key, uint32_t recno) {
  if (recno == 0 || recno > records_ || key.size() != keyLength_) {
    unmatched_.push_back(IndexEntry{std::string(key), recno});
    return;
  }
  // The entry kLag places back has had the time of kLag entries to arrive in the cache.
  const size_t lagSlot = added_ % kLag;
  if (added_ >= kLag) compare(lagSlot);
  __builtin_prefetch(slot(recno));
  __builtin_prefetch(slot(recno) + keyLength_);
  lagRecnos_[lagSlot] = recno;
  key.copy(lagKeys_.data() + lagSlot * keyLength_, keyLength_);
  ++added_;
}

void KeyTally::compare(size_t lagSlot) {
  const uint32_t recno = lagRecnos_[lagSlot];
  const char* key = lagKeys_.data() + lagSlot * keyLength_;
  uint8_t& s = state(recno);
  if (s == kWanted && sameBytes(key, slot(recno) + 1, keyLength_))
    s = kFound;
  else
    unmatched_.push_back(IndexEntry{std::string(key, keyLength_), recno});
}

void KeyTally::restart() {
  added_ = 0;
  unmatched_.clear();
  for (uint32_t r = 1; r <= records_; ++r)
    if (state(r) == kFound) state(r) = kWanted;
}

void KeyTally::finish() {
  for (size_t i = added_ > kLag ? added_ - kLag : 0; i < added_; ++i) compare(i % kLag);
  added_ = 0;
  std::stable_sort(unmatched_.begin(), unmatched_.end(),
                   [](const IndexEntry& a, const IndexEntry& b) { return a.recno < b.recno; });
}

std::vector<uint32_t> KeyTally::unticked() const {
  std::vector<uint32_t> out;
  for (uint32_t r = 1; r <= records_; ++r)
    if (state(r) == kWanted || state(r) == kOddKey) out.push_back(r);
  return out;
}

}  // namespace xbase
