// The tally of a tag's entries against its records' keys (key_tally.h).
#include "xbase/key_tally.h"

#include <algorithm>
#include <cstring>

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

KeyTally::KeyTally(uint32_t records, size_t keyLength)
    : records_(records), keyLength_(keyLength), keys_(size_t(records) * keyLength, '\0'), state_(records, kNone),
      lagKeys_(kLag * keyLength, '\0') {}

void KeyTally::want(uint32_t recno, std::string_view key) {
  if (key.size() != keyLength_) {
    state_[recno - 1] = kOddKey;
    return;
  }
  state_[recno - 1] = kWanted;
  key.copy(keys_.data() + (recno - 1) * keyLength_, keyLength_);
}

void KeyTally::add(std::string_view key, uint32_t recno) {
  if (recno == 0 || recno > records_ || key.size() != keyLength_) {
    unmatched_.push_back(IndexEntry{std::string(key), recno});
    return;
  }
  // The entry kLag places back has had the time of kLag entries to arrive in the cache.
  const size_t slot = added_ % kLag;
  if (added_ >= kLag) compare(slot);
  __builtin_prefetch(&state_[recno - 1]);
  __builtin_prefetch(keys_.data() + (recno - 1) * keyLength_);
  lagRecnos_[slot] = recno;
  key.copy(lagKeys_.data() + slot * keyLength_, keyLength_);
  ++added_;
}

void KeyTally::compare(size_t slot) {
  const uint32_t recno = lagRecnos_[slot];
  const char* key = lagKeys_.data() + slot * keyLength_;
  uint8_t& state = state_[recno - 1];
  if (state == kWanted && sameBytes(key, keys_.data() + (recno - 1) * keyLength_, keyLength_))
    state = kFound;
  else
    unmatched_.push_back(IndexEntry{std::string(key, keyLength_), recno});
}

void KeyTally::restart() {
  added_ = 0;
  unmatched_.clear();
  for (uint8_t& s : state_)
    if (s == kFound) s = kWanted;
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
    if (state_[r - 1] == kWanted || state_[r - 1] == kOddKey) out.push_back(r);
  return out;
}

}  // namespace xbase
