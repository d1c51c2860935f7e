// MemoryOrder: an OrderStore over std::set.
#include "xbase/memory_order.h"

namespace xbase {

namespace {
std::optional<IndexEntry> at(const std::set<IndexEntry>& s, std::set<IndexEntry>::const_iterator it) {
  if (it == s.end()) return std::nullopt;
  return *it;
}
}  // namespace

std::optional<IndexEntry> MemoryOrder::first() { return at(entries_, entries_.begin()); }

std::optional<IndexEntry> MemoryOrder::last() {
  if (entries_.empty()) return std::nullopt;
  return *entries_.rbegin();
}

std::optional<IndexEntry> MemoryOrder::lowerBound(const std::string& key, uint32_t recno) {
  return at(entries_, entries_.lower_bound(IndexEntry{key, recno}));
}

std::optional<IndexEntry> MemoryOrder::before(const std::string& key, uint32_t recno) {
  auto it = entries_.lower_bound(IndexEntry{key, recno});
  if (it == entries_.begin()) return std::nullopt;
  return *std::prev(it);
}

std::optional<IndexEntry> MemoryOrder::next(const IndexEntry& entry) {
  return at(entries_, entries_.upper_bound(entry));
}

std::optional<IndexEntry> MemoryOrder::prev(const IndexEntry& entry) { return before(entry.key, entry.recno); }

bool MemoryOrder::containsKey(const std::string& key) {
  auto it = entries_.lower_bound(IndexEntry{key, 0});
  return it != entries_.end() && it->key == key;
}

void MemoryOrder::rebuild(std::vector<IndexEntry> entries, const ProgressFn& progress) {
  entries_.clear();
  uint64_t done = 0, total = entries.size();
  for (auto& e : entries) {
    entries_.insert(entries_.end(), std::move(e));
    if (progress && (++done % 4096 == 0 || done == total)) progress(done, total);
  }
}

}  // namespace xbase
