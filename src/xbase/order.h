// An index order's storage: a sorted multiset of (key bytes, record number).
//
// Entries are ordered by key bytes (unsigned), then by ascending record
// number. Storage is always ascending; a descending tag is the same entries
// walked backwards by the work area. Which records enter (FOR, UNIQUE) and
// what their keys are is decided by the table, not by the storage.
// Served in memory (temporary cursors, indexes made in a session) and by the
// tags of a structural CDX file.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "xbase/keys.h"
#include "xbase/structure.h"

namespace xbase {

struct IndexEntry {
  std::string key;
  uint32_t recno = 0;
  friend bool operator==(const IndexEntry&, const IndexEntry&) = default;
  friend auto operator<=>(const IndexEntry&, const IndexEntry&) = default;
};

// Called during long builds: done and total entries.
using ProgressFn = std::function<void(uint64_t done, uint64_t total)>;

class OrderStore {
 public:
  virtual ~OrderStore() = default;

  virtual const TagSpec& spec() const = 0;
  virtual const KeyFormat& format() const = 0;
  // False when the engine can read but must not maintain this tag (a named
  // collation, an expression it cannot evaluate).
  virtual bool writable() const { return true; }

  virtual std::optional<IndexEntry> first() = 0;
  virtual std::optional<IndexEntry> last() = 0;
  // The first entry >= (key, recno); with recno 0 the first entry whose key >= key.
  virtual std::optional<IndexEntry> lowerBound(const std::string& key, uint32_t recno = 0) = 0;
  // The last entry < (key, recno); with recno 0 the last entry whose key < key.
  virtual std::optional<IndexEntry> before(const std::string& key, uint32_t recno = 0) = 0;
  // The neighbours of an entry that is in the store.
  virtual std::optional<IndexEntry> next(const IndexEntry& entry) = 0;
  virtual std::optional<IndexEntry> prev(const IndexEntry& entry) = 0;
  // The entries that follow `entry` (the entry the last call returned) in direction
  // `forward`, appended to `out`: what next or prev would give one by one, as far as one
  // read of the store gives them (at most `max`, at least one). False, with nothing
  // appended, when no entry follows.
  virtual bool nextRun(const IndexEntry& entry, bool forward, size_t max, std::vector<IndexEntry>& out) {
    auto e = forward ? next(entry) : prev(entry);
    if (!e || max == 0) return false;
    out.push_back(std::move(*e));
    return true;
  }
  // True when some entry has exactly this key (UNIQUE tags test before inserting).
  virtual bool containsKey(const std::string& key) = 0;
  // Every entry in order, read as one consistent view (a check compares them at once).
  virtual std::vector<IndexEntry> entries() {
    std::vector<IndexEntry> out;
    for (auto e = first(); e; e = next(*e)) out.push_back(*e);
    return out;
  }
  // The same entries given to `visit` one by one, without a copy of them all. When the
  // view must be read again (another process changed the index half way), `restart` is
  // called and the entries come again from the first.
  virtual void forEachEntry(const std::function<void(const IndexEntry&)>& visit,
                            const std::function<void()>& /*restart*/) {
    for (const IndexEntry& e : entries()) visit(e);
  }

  virtual void insert(const IndexEntry& entry) = 0;
  // Removing an entry that is not there is a no-op.
  virtual void remove(const IndexEntry& entry) = 0;
  // Replaces every entry; `entries` are already sorted.
  virtual void rebuild(std::vector<IndexEntry> entries, const ProgressFn& progress = {}) = 0;
};

}  // namespace xbase
