// A map from 64-bit keys to small values for the lookups of one list build
// (a specimen by its two numbers, a date by its day number), filled once and
// asked many times: open addressing with linear probing in a power-of-two
// table, so no allocation per entry, no pointer to follow, and no erase.
//
//   FlatKeyMap<uint32_t> at(expected);
//   auto [value, added] = at.tryEmplace(key);   // *value = ... when added
//   if (const uint32_t* v = at.find(key)) ...
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace containers {

template <class V>
class FlatKeyMap {
 public:
  // `expected`: about how many keys the map will hold (it grows beyond).
  explicit FlatKeyMap(size_t expected = 0) {
    size_t capacity = kMinCapacity;
    while (full(expected, capacity)) capacity *= 2;
    slots_.resize(capacity);
  }

  // The value under `key`, value-initialised when the key was absent; `added`
  // says which. The pointer is valid until the next tryEmplace.
  std::pair<V*, bool> tryEmplace(uint64_t key) {
    if (full(size_ + 1, slots_.size())) grow();
    Slot& slot = probe(slots_, key);
    const bool added = !slot.used;
    if (added) {
      slot = Slot{key, V{}, true};
      ++size_;
    }
    return {&slot.value, added};
  }

  const V* find(uint64_t key) const {
    const Slot& slot = probe(slots_, key);
    return slot.used ? &slot.value : nullptr;
  }
  V* find(uint64_t key) {
    Slot& slot = probe(slots_, key);
    return slot.used ? &slot.value : nullptr;
  }

  size_t size() const { return size_; }

 private:
  static constexpr size_t kMinCapacity = 16;
  // At most three quarters of the slots are used: short walks, a small table.
  static bool full(size_t size, size_t capacity) { return 4 * size > 3 * capacity; }
  struct Slot {
    uint64_t key = 0;
    V value{};
    bool used = false;
  };

  // The slot holding `key`, or the empty slot where it would go: the walk
  // starts at the top bits of the key times the golden ratio (all of the
  // key's bits count) and ends, as the table always has empty slots.
  template <class Table>
  static auto& probe(Table& table, uint64_t key) {
    const size_t mask = table.size() - 1;
    size_t i = static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 40) & mask;
    while (table[i].used && table[i].key != key) i = (i + 1) & mask;
    return table[i];
  }

  void grow() {
    std::vector<Slot> larger(slots_.size() * 2);
    for (Slot& s : slots_)
      if (s.used) probe(larger, s.key) = std::move(s);
    slots_ = std::move(larger);
  }

  std::vector<Slot> slots_;
  size_t size_ = 0;
};

}  // namespace containers
