// Leaves packed by another xBase engine, whose shared prefix may run into the previous
// key's trailing blanks: packed full (488 bytes) that way they need more room under this
// engine's packing. Inserts and removals at every position must split such a leaf instead
// of failing, leave the leaves they do not change byte for byte as they were (a sibling
// pointer patched in place), and an insert failing at any write must leave the tag as it
// was before or after it.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "cdx_testing.h"
#include "support/core/temp_dir.h"
#include "xbase/storage.h"

namespace xbase {
namespace {

using cdx::Page;

constexpr int kKeyLength = 12;
const KeyFormat kFormat{KeyType::Character, kKeyLength, false};

std::string plain(int i) {
  std::string k = "K" + std::to_string(1000 + i).substr(1);
  k.resize(kKeyLength, ' ');
  return k;
}

// The same base, two blanks, then `x` letters: its prefix with plain(i) runs two bytes into
// plain(i)'s trailing blanks.
std::string tail(int i, int x) {
  std::string k = plain(i);
  for (int j = 0; j < x; ++j) k[size_t(6 + j)] = 'X';
  return k;
}

// The other engine's packing: dup capped by the current key's trailing blanks only.
int loosePrefix(const std::string& previous, const std::string& key) {
  const int cap = kKeyLength - cdx::trailCount(key, ' ');
  int n = 0;
  while (n < cap && previous[size_t(n)] == key[size_t(n)]) ++n;
  return n;
}

int looseSize(const std::vector<IndexEntry>& entries) {
  uint32_t maxRecno = 0;
  int bytes = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    maxRecno = std::max(maxRecno, entries[i].recno);
    const int dup = i == 0 ? 0 : loosePrefix(entries[i - 1].key, entries[i].key);
    bytes += kKeyLength - dup - cdx::trailCount(entries[i].key, ' ');
  }
  return bytes + int(entries.size()) * cdx::leafGeometry(kKeyLength, maxRecno).bytes;
}

Page packLoosely(const std::vector<IndexEntry>& entries, uint32_t left, uint32_t right) {
  uint32_t maxRecno = 0;
  for (const auto& e : entries) maxRecno = std::max(maxRecno, e.recno);
  const cdx::LeafGeometry g = cdx::leafGeometry(kKeyLength, maxRecno);
  Page page{};
  cdx::put16(page.data(), cdx::attr::kLeaf);
  cdx::put16(page.data() + 2, uint16_t(entries.size()));
  cdx::put32(page.data() + 4, left);
  cdx::put32(page.data() + 8, right);
  cdx::put32(page.data() + 14, (1u << g.recnoBits) - 1);
  page[18] = uint8_t((1 << g.dupBits) - 1);
  page[19] = uint8_t((1 << g.trailBits) - 1);
  page[20] = uint8_t(g.recnoBits);
  page[21] = uint8_t(g.dupBits);
  page[22] = uint8_t(g.trailBits);
  page[23] = uint8_t(g.bytes);
  size_t cursor = cdx::kPageSize;
  for (size_t i = 0; i < entries.size(); ++i) {
    const std::string& key = entries[i].key;
    const int trail = cdx::trailCount(key, ' ');
    const int dup = i == 0 ? 0 : loosePrefix(entries[i - 1].key, key);
    const int fresh = kKeyLength - dup - trail;
    cursor -= size_t(fresh);
    std::copy(key.begin() + dup, key.begin() + dup + fresh, page.begin() + long(cursor));
    const uint64_t v = uint64_t(entries[i].recno) | uint64_t(dup) << g.recnoBits |
                       uint64_t(trail) << (g.recnoBits + g.dupBits);
    for (int k = 0; k < g.bytes; ++k) page[cdx::kLeafInfoOffset + i * size_t(g.bytes) + size_t(k)] = uint8_t(v >> (8 * k));
  }
  cdx::put16(page.data() + 12, uint16_t(cdx::kLeafSpace - looseSize(entries)));
  return page;
}

// Four leaves, each packed to exactly 488 bytes: pairs plain(i), tail(i, 1), the last
// tail widened and repeated (same key, fresh 0) to take up the remaining bytes. Record
// numbers go in steps of 2 so an insert can take the number just below any entry.
std::vector<std::vector<IndexEntry>> foreignLeaves() {
  std::vector<std::vector<IndexEntry>> leaves(4);
  int i = 0;
  uint32_t recno = 1000;
  for (auto& leaf : leaves) {
    for (;;) {
      std::vector<IndexEntry> more = leaf;
      more.push_back({plain(i), recno});
      more.push_back({tail(i, 1), recno + 2});
      if (looseSize(more) > cdx::kLeafSpace) break;
      leaf = std::move(more);
      ++i;
      recno += 4;
    }
    const int remaining = cdx::kLeafSpace - looseSize(leaf);
    const int entryBytes = cdx::leafGeometry(kKeyLength, recno).bytes;
    leaf.back().key = tail(i - 1, 1 + remaining % entryBytes);
    for (int d = 0; d < remaining / entryBytes; ++d, recno += 2) leaf.push_back({leaf.back().key, recno});
  }
  return leaves;
}

class CdxForeignLeaves : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = dir_.file("foreign.cdx");
    CdxIndex::create(path_)->addTag({"NAMES", "name", "", false, false}, kFormat, {});
    std::string bytes = dir_.read("foreign.cdx");
    const uint32_t header = cdxtest::tagHeaderOffset(bytes, "NAMES");
    const auto leaves = foreignLeaves();
    const uint32_t first = uint32_t(bytes.size());
    cdx::Node root(kKeyLength, cdx::attr::kRoot);
    for (size_t k = 0; k < leaves.size(); ++k) {
      const uint32_t at = first + uint32_t(k) * cdx::kPageSize;
      offsets_.push_back(at);
      const Page page = packLoosely(leaves[k], k == 0 ? cdx::kNone : at - cdx::kPageSize,
                                    k + 1 == leaves.size() ? cdx::kNone : at + cdx::kPageSize);
      bytes.append(page.begin(), page.end());
      root.push_back(leaves[k].back());
      root.children.push_back(at);
      // The fault this file is made for: packed this engine's way the leaf would not fit.
      EXPECT_EQ(looseSize(leaves[k]), cdx::kLeafSpace);
      EXPECT_FALSE(cdx::leafFits(cdx::Node::of(leaves[k], kKeyLength), 0, leaves[k].size(), ' '));
      for (const auto& e : leaves[k]) {
        model_.insert(e);
        leafOf_[e] = k;
      }
    }
    const Page top = cdx::encodeInterior(root, kKeyLength);
    const uint32_t rootAt = uint32_t(bytes.size());
    bytes.append(top.begin(), top.end());
    cdx::put32(reinterpret_cast<uint8_t*>(&bytes[header]), rootAt);
    dir_.write("foreign.cdx", bytes);
    pristine_ = bytes;
    ASSERT_TRUE(open()->check().empty());
    ASSERT_EQ(cdxtest::walk(*open()->tag("NAMES")), std::vector<IndexEntry>(model_.begin(), model_.end()));
  }
  std::unique_ptr<CdxIndex> open() { return CdxIndex::open(path_, false, cdxtest::characterResolver(kKeyLength)); }

  // After a change that touched only leaf `changed`: the tag holds `want`, checks clean,
  // and every other original leaf keeps its bytes after the node header.
  void expectOnly(size_t changed, const std::set<IndexEntry>& want) {
    auto index = open();
    const auto problems = index->check();
    EXPECT_TRUE(problems.empty()) << problems.front();
    EXPECT_EQ(cdxtest::walk(*index->tag("NAMES")), std::vector<IndexEntry>(want.begin(), want.end()));
    const std::string bytes = dir_.read("foreign.cdx");
    for (size_t k = 0; k < offsets_.size(); ++k) {
      if (k == changed) continue;
      EXPECT_EQ(bytes.substr(offsets_[k] + 12, cdx::kPageSize - 12), pristine_.substr(offsets_[k] + 12, cdx::kPageSize - 12))
            << "leaf " << k << " was re-encoded";
    }
  }

  testsupport::TempDir dir_;
  std::string path_, pristine_;
  std::vector<uint32_t> offsets_;
  std::set<IndexEntry> model_;
  std::map<IndexEntry, size_t> leafOf_;
};

TEST_F(CdxForeignLeaves, TakeAnInsertAtEveryPosition) {
  const std::vector<IndexEntry> all(model_.begin(), model_.end());
  for (size_t p = 0; p <= all.size(); ++p) {
    SCOPED_TRACE("insert before entry " + std::to_string(p));
    dir_.write("foreign.cdx", pristine_);
    const IndexEntry added = p < all.size() ? IndexEntry{all[p].key, all[p].recno - 1}
                                            : IndexEntry{all.back().key, all.back().recno + 1};
    open()->tag("NAMES")->insert(added);
    std::set<IndexEntry> want = model_;
    want.insert(added);
    expectOnly(leafOf_[all[std::min(p, all.size() - 1)]], want);
  }
}

TEST_F(CdxForeignLeaves, GiveUpAnEntryAtEveryPosition) {
  for (const auto& gone : std::vector<IndexEntry>(model_.begin(), model_.end())) {
    SCOPED_TRACE(gone.key + " " + std::to_string(gone.recno));
    dir_.write("foreign.cdx", pristine_);
    open()->tag("NAMES")->remove(gone);
    std::set<IndexEntry> want = model_;
    want.erase(gone);
    expectOnly(leafOf_[gone], want);
  }
}

TEST_F(CdxForeignLeaves, AnInsertFailingAtAnyWriteLeavesTheTagBeforeOrAfterIt) {
  const std::vector<IndexEntry> all(model_.begin(), model_.end());
  for (size_t p : {size_t(0), all.size() / 2, all.size() - 1}) {
    const IndexEntry added{all[p].key, all[p].recno - 1};
    std::set<IndexEntry> after = model_;
    after.insert(added);
    bool completed = false;
    for (int n = 1; !completed; ++n) {
      SCOPED_TRACE("insert before entry " + std::to_string(p) + ", fault at write " + std::to_string(n));
      ASSERT_LT(n, 50);
      dir_.write("foreign.cdx", pristine_);
      {
        auto index = open();
        int writes = 0;
        setWriteFaultHook([&](const std::string&, uint64_t, size_t) { return ++writes == n; });
        try {
          index->tag("NAMES")->insert(added);
          completed = writes < n;
        } catch (const Error& e) {
          EXPECT_EQ(e.number(), kWriteError) << e.what();
        }
        setWriteFaultHook({});
      }
      auto index = open();
      const auto problems = index->check();
      EXPECT_TRUE(problems.empty()) << problems.front();
      const auto now = cdxtest::walk(*index->tag("NAMES"));
      EXPECT_EQ(now, completed ? std::vector<IndexEntry>(after.begin(), after.end())
                               : std::vector<IndexEntry>(model_.begin(), model_.end()));
    }
  }
}

}  // namespace
}  // namespace xbase
