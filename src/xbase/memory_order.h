// An order kept in memory: a sorted set of (key, recno) entries. Serves the
// tags of temporary cursors and of tables opened without their index.
#pragma once

#include <set>

#include "xbase/order.h"

namespace xbase {

class MemoryOrder final : public OrderStore {
 public:
  MemoryOrder(TagSpec spec, KeyFormat format) : spec_(std::move(spec)), format_(format) {}

  const TagSpec& spec() const override { return spec_; }
  const KeyFormat& format() const override { return format_; }

  std::optional<IndexEntry> first() override;
  std::optional<IndexEntry> last() override;
  std::optional<IndexEntry> lowerBound(const std::string& key, uint32_t recno = 0) override;
  std::optional<IndexEntry> before(const std::string& key, uint32_t recno = 0) override;
  std::optional<IndexEntry> next(const IndexEntry& entry) override;
  std::optional<IndexEntry> prev(const IndexEntry& entry) override;
  bool containsKey(const std::string& key) override;

  void insert(const IndexEntry& entry) override { entries_.insert(entry); }
  void remove(const IndexEntry& entry) override { entries_.erase(entry); }
  void rebuild(std::vector<IndexEntry> entries, const ProgressFn& progress = {}) override;

  size_t size() const { return entries_.size(); }

 private:
  TagSpec spec_;
  KeyFormat format_;
  std::set<IndexEntry> entries_;
};

}  // namespace xbase
