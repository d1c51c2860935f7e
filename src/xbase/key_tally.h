// The keys a table's records call for in one tag, by record number, and the tally of
// the tag's entries against them, for checks of a whole table: which records have no
// entry under their key, and which entries match no record. The keys lie side by side
// in one buffer, each after its record's state. Entries come in key order, so their records are at random places in
// it: each entry's place is fetched into the cache as the entry comes, and the entry is
// compared a few entries later, so that the cache misses of those entries overlap.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "xbase/order.h"

namespace xbase {

class KeyTally {
 public:
  // For records 1..records of a tag whose keys are keyLength bytes.
  KeyTally(uint32_t records, size_t keyLength);

  // Record `recno` calls for `key` (a key of another length than the tag's matches no entry).
  void want(uint32_t recno, std::string_view key);
  // The key record `recno` calls for; nothing when it calls for none or for one of
  // another length.
  std::optional<std::string> keyOf(uint32_t recno) const {
    const uint8_t s = state(recno);
    if (s != kWanted && s != kFound) return std::nullopt;
    return std::string(slot(recno) + 1, keyLength_);
  }

  // An entry of the tag for a record 1..records (or 0), in any order.
  void add(const IndexEntry& entry) { add(entry.key, entry.recno); }
  void add(std::string_view key, uint32_t recno);
  // Forgets the entries added so far (a read of the tag that starts again).
  void restart();
  // Compares the entries still waiting; call once all are added.
  void finish();
  // After finish(): the records that call for a key no entry gave them, ascending, and
  // the entries that match no record, by record number.
  std::vector<uint32_t> unticked() const;
  const std::vector<IndexEntry>& unmatched() const { return unmatched_; }

 private:
  enum : uint8_t { kNone, kWanted, kOddKey, kFound };
  static constexpr size_t kLag = 32;
  // Zeroed memory that is given back on destruction, in large pages where the system
  // gives them: the entries reach it at random places, and with small pages almost every
  // one would miss the address cache as well as the data cache.
  class Slots {
   public:
    explicit Slots(size_t bytes);
    ~Slots();
    Slots(const Slots&) = delete;
    Slots& operator=(const Slots&) = delete;
    char* data() const { return data_; }

   private:
    char* data_;
    size_t bytes_;
  };
  // Record r's state byte, then its key, in one slot: one cache line to reach for both.
  char* slot(uint32_t recno) const { return slots_.data() + size_t(recno - 1) * (keyLength_ + 1); }
  uint8_t& state(uint32_t recno) const { return *reinterpret_cast<uint8_t*>(slot(recno)); }
  void compare(size_t lagSlot);
  uint32_t records_;
  size_t keyLength_;
  Slots slots_;
  // The last kLag entries added, not compared yet: entry i in lag slot i % kLag.
  uint32_t lagRecnos_[kLag];
  std::string lagKeys_;         // lag slot s's key at s * keyLength_
  size_t added_ = 0;            // entries added since the last restart or finish
  std::vector<IndexEntry> unmatched_;
};

}  // namespace xbase
