// Leaf packing: the geometry the run-time chooses, and entries that survive encoding.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "xbase/cdx_leaf.h"

namespace xbase::cdx {
namespace {

TEST(CdxLeaf, GeometryFollowsTheRunTimeRule) {
  struct Case {
    int keyLength;
    uint32_t maxRecno;
    int r, dc, b;
  };
  // Geometries seen in files the run-time wrote.
  const Case cases[] = {
      {4, 2, 2, 3, 1},     {4, 16, 10, 3, 2},   {10, 1536, 16, 4, 3}, {50, 3, 4, 6, 2},
      {148, 58, 8, 8, 3},  {40, 100, 12, 6, 3}, {40, 5000, 20, 6, 4}, {10, 0xFFF, 16, 4, 3},
      {1, 1, 6, 1, 1},     {240, 0xFFFFFFFF, 32, 8, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("key " + std::to_string(c.keyLength) + ", recno " + std::to_string(c.maxRecno));
    const LeafGeometry g = leafGeometry(c.keyLength, c.maxRecno);
    EXPECT_EQ(g.recnoBits, c.r);
    EXPECT_EQ(g.dupBits, c.dc);
    EXPECT_EQ(g.trailBits, c.dc);
    EXPECT_EQ(g.bytes, c.b);
  }
  // Record numbers beyond 2^26 with 4-byte keys: the counts widen instead of the recno.
  const LeafGeometry wide = leafGeometry(4, 0x80000000u);
  EXPECT_EQ(wide.recnoBits, 32);
  EXPECT_EQ((wide.recnoBits + wide.dupBits + wide.trailBits) % 8, 0);
}

TEST(CdxLeaf, PackedEntriesDecodeToTheSameKeys) {
  const int len = 12;
  const std::vector<std::vector<IndexEntry>> leaves = {
      {},                                                               // empty root leaf
      {{std::string(len, ' '), 1}, {std::string(len, ' '), 2}},         // blank keys: no fresh bytes
      {{"AB  " + std::string(8, ' '), 3}, {"AB X" + std::string(8, ' '), 4}},  // prefix runs into the pad
      {{"ROSE        ", 7}, {"ROSE        ", 9}, {"ROSEHIP     ", 1}, {"ZZZZZZZZZZZZ", 0xFFFFF}},
  };
  for (const auto& entries : leaves) {
    const Node n = Node::of(entries, len, attr::kRoot | attr::kLeaf);
    ASSERT_TRUE(leafFits(n, 0, n.size(), ' '));
    const Page page = encodeLeaf(n, len, ' ');
    const Node back = decodeNode(page.data(), len, ' ');
    EXPECT_EQ(back.entries(), entries);
    EXPECT_EQ(back.attributes, n.attributes);
    EXPECT_EQ(back.left, kNone);
  }
  // Two identical blank keys: the second shares nothing and is all trail.
  const Page page = encodeLeaf(Node::of(leaves[1], len), len, ' ');
  uint64_t second = 0;
  for (int k = page[23] - 1; k >= 0; --k) second = second << 8 | page[kLeafInfoOffset + page[23] + size_t(k)];
  EXPECT_EQ((second >> page[20]) & page[18], 0u);                   // dup
  EXPECT_EQ(second >> (page[20] + page[21]), uint64_t(len));        // trail
  EXPECT_EQ(get16(page.data() + 12), kLeafSpace - 2 * page[23]);
}

TEST(CdxLeaf, RandomLeavesRoundTripAtTheirFill) {
  std::mt19937 rng(9);
  for (int round = 0; round < 300; ++round) {
    const int len = 1 + int(rng() % 240);
    const char pad = round % 2 ? ' ' : '\0';
    std::vector<IndexEntry> entries;
    for (;;) {
      const std::vector<IndexEntry> fitting = entries;
      std::string key(size_t(len), pad);
      const size_t fill = rng() % size_t(len + 1);
      for (size_t i = 0; i < fill; ++i) key[i] = char('a' + rng() % 2);
      const IndexEntry e{key, uint32_t(rng() % (1u << (rng() % 32)))};
      if (std::find(entries.begin(), entries.end(), e) != entries.end()) continue;  // a leaf holds each entry once
      entries.push_back(e);
      std::sort(entries.begin(), entries.end());
      if (!leafFits(Node::of(entries, len), 0, entries.size(), pad)) {
        entries = fitting;
        break;
      }
    }
    EXPECT_EQ(decodeNode(encodeLeaf(Node::of(entries, len), len, pad).data(), len, pad).entries(), entries)
        << "key length " << len;
  }
}

// An insert patched into a page of this engine's packing gives the page a full encoding
// of the new entries gives; it declines exactly when that would not fit or needs wider
// record numbers. What the patch is told of the page's key bytes does not change that:
// nothing (a node built here), the decoded total, a total gone stale, or the decoded
// total of a page whose free-bytes field lies.
TEST(CdxLeaf, AnInsertPatchedIntoThePageEqualsTheWholeEncoding) {
  std::mt19937 rng(17);
  for (int round = 0; round < 2000; ++round) {
    const int len = 1 + int(rng() % 40);
    const char pad = round % 2 ? ' ' : '\0';
    const auto randomEntry = [&] {
      std::string key(size_t(len), pad);
      const size_t fill = rng() % size_t(len + 1);
      for (size_t i = 0; i < fill; ++i) key[i] = char('a' + rng() % 3);
      return IndexEntry{key, 1 + uint32_t(rng() % (1u << (1 + rng() % 20)))};
    };
    std::set<IndexEntry> model;
    for (size_t n = rng() % 60; model.size() < n;) model.insert(randomEntry());
    const Node before = Node::of({model.begin(), model.end()}, len);
    if (!leafFits(before, 0, before.size(), pad)) continue;
    Page page = encodeLeaf(before, len, pad);
    Node told = before;
    switch (round % 4) {
      case 1: told = decodeNode(page.data(), len, pad); break;
      case 2:
        told = decodeNode(page.data(), len, pad);
        told.setKeyBytes(told.keyBytes() + 1);
        break;
      case 3:
        put16(page.data() + 12, uint16_t(get16(page.data() + 12) + 1));
        told = decodeNode(page.data(), len, pad);
        break;
    }
    const IndexEntry added = randomEntry();
    if (model.count(added)) continue;
    const auto at = size_t(std::distance(model.begin(), model.lower_bound(added)));
    Node after = before;
    after.insert(at, added);
    Page patched = page;
    const bool fits = insertIntoLeaf(page, told, at, added, len, pad, patched);
    uint32_t maxRecno = 0;
    for (size_t i = 0; i < after.size(); ++i) maxRecno = std::max(maxRecno, after.recno(i));
    const bool sameGeometry = leafGeometry(len, maxRecno).recnoBits == page[20];
    SCOPED_TRACE("round " + std::to_string(round));
    if (sameGeometry && leafFits(after, 0, after.size(), pad)) {
      ASSERT_TRUE(fits);
      EXPECT_EQ(patched, encodeLeaf(after, len, pad));
    } else {
      EXPECT_FALSE(fits);
      EXPECT_EQ(patched, page);
    }
  }
}

}  // namespace
}  // namespace xbase::cdx
