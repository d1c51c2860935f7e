// Damaged CDX files: every fault is error 114 naming the tag, found by check(), and never
// followed outside the file; and the node parser refuses malformed pages on its own.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>

#include "cdx_testing.h"
#include "xbase/cdx_file_check.h"
#include "support/core/temp_dir.h"

namespace xbase {
namespace {

// Builds one small index file, breaks copies of it at byte offsets found in the intact version,
// and checks how the index reports each break. Two tests share the damage table: one drives an
// open index through walks, lookups, an insert, its check and a rebuild, the other compares
// checkIndexFile with that check. Further tests cover faults only the check notices, and faults
// that stop the open. The last feeds random pages straight to the node parser. Offsets must come
// from the undamaged bytes, since finding them means decoding nodes.
constexpr int kKeyLength = 100;  // four entries per interior node: a deep tree from few keys
constexpr const char* kFile = "damaged.cdx";

// Pages of the tag "PLANTS": its header, its root (interior) and its first two leaves.
struct Pages {
  uint32_t header, root, leaf0, leaf1;
};

// Follows the root pointer at the start of the tag header, then the first child of each interior
// node down to the leftmost leaf, whose right link gives the second leaf. Needs intact bytes and a
// tree of at least two leaves; the damages also count on the root being interior.
Pages pagesOf(const std::string& bytes) {
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  Pages p{};
  p.header = cdxtest::tagHeaderOffset(bytes, "PLANTS");
  p.root = cdx::get32(data + p.header);
  uint32_t off = p.root;
  cdx::Node n = cdx::decodeNode(data + off, kKeyLength, ' ');
  while (!n.isLeaf()) {
    off = n.children.front();
    n = cdx::decodeNode(data + off, kKeyLength, ' ');
  }
  p.leaf0 = off;
  p.leaf1 = n.right;
  return p;
}

// The length returned has to match the one each tag was made with: 10 for OTHER, kKeyLength for
// anything else.
CdxIndex::FormatResolver resolver() {
  return [](const TagSpec& spec, bool& supported) {
    supported = true;
    return KeyFormat{KeyType::Character, spec.name == "OTHER" ? 10 : kKeyLength, false};
  };
}

// Adding 100000 keeps each number at six digits, so text order equals record order and the list is
// already sorted: r = 7 gives "PLANT 100007" and 88 blanks.
std::vector<IndexEntry> plantEntries() {
  std::vector<IndexEntry> entries;
  for (uint32_t r = 1; r <= 400; ++r) {
    std::string key = "PLANT " + std::to_string(100000 + r);
    key.resize(kKeyLength, ' ');
    entries.push_back({key, r});
  }
  return entries;
}

// PLANTS is the tag that gets damaged; OTHER, with a single entry, is the control that must stay
// readable whatever happens to its neighbour.
std::string makeFile(const testsupport::TempDir& dir) {
  const std::string path = dir.file(kFile);
  auto index = CdxIndex::create(path);
  index->addTag({"PLANTS", "name", "", false, false}, {KeyType::Character, kKeyLength, false}, plantEntries());
  index->addTag({"OTHER", "name", "", false, false}, {KeyType::Character, 10, false}, {{"SOUND     ", 1}});
  return path;
}

// These take an offset into the file's bytes and do not check it. Child pointers in interior
// entries are big-endian and need put32be; the root pointer and sibling links go through put32.
void put16(std::string& b, uint32_t at, uint16_t v) { cdx::put16(reinterpret_cast<uint8_t*>(&b[at]), v); }
void put32(std::string& b, uint32_t at, uint32_t v) { cdx::put32(reinterpret_cast<uint8_t*>(&b[at]), v); }
void put32be(std::string& b, uint32_t at, uint32_t v) { cdx::put32be(reinterpret_cast<uint8_t*>(&b[at]), v); }

// Re-packs a leaf with its first two entries swapped, or its second entry made a copy of
// the first.
void rewriteLeaf(std::string& b, uint32_t at, bool duplicate) {
  auto* page = reinterpret_cast<uint8_t*>(&b[at]);
  cdx::Node n = cdx::decodeNode(page, kKeyLength, ' ');
  // Both entries are copied out before either slot is written; otherwise set(1, first) would lose
  // the second one. With 100001 and 100002 the leaf becomes 100001, 100001 as a duplicate, or
  // 100002, 100001 as a swap.
  const IndexEntry first = n.entry(0), second = n.entry(1);
  n.set(1, first);
  if (!duplicate) n.set(0, second);
  const cdx::Page again = cdx::encodeLeaf(n, kKeyLength, ' ');
  std::copy(again.begin(), again.end(), page);
}

// The function changes a fresh copy of the good bytes, so damages never add up; the name only
// labels a failing case.
struct Damage {
  const char* name;
  std::function<void(std::string&, const Pages&)> apply;
};

// In a node, +2 is the key count, +4 the left link and +8 the right link. A leaf has its free
// bytes at +12, its masks and bit widths from +14 to +23, then its entries. Interior entries start
// at +12 with key, record number and child, so the first child pointer is at 12 + 100 + 4 = 116. A
// count of 60 would need 60 * 108 = 6480 bytes in a 512-byte page. The child value 0x7FFFFE00 is a
// multiple of 512, so only its range is wrong.
const Damage kDamages[] = {
    {"leaf key count beyond the page", [](std::string& b, const Pages& p) { put16(b, p.leaf0 + 2, 400); }},
    {"record-number mask not matching its bits", [](std::string& b, const Pages& p) { put32(b, p.leaf0 + 14, 0x7); }},
    {"duplicate mask not matching its bits", [](std::string& b, const Pages& p) { b[p.leaf0 + 18] = 0x3; }},
    {"entry counts beyond the key length",
     [](std::string& b, const Pages& p) { std::fill(b.begin() + p.leaf0 + 24, b.begin() + p.leaf0 + 40, '\xff'); }},
    {"geometry bits not filling the entry bytes", [](std::string& b, const Pages& p) { b[p.leaf0 + 23] = 7; }},
    {"interior node without keys", [](std::string& b, const Pages& p) { put16(b, p.root + 2, 0); }},
    {"interior key count beyond the page", [](std::string& b, const Pages& p) { put16(b, p.root + 2, 60); }},
    {"child pointer outside the file",
     [](std::string& b, const Pages& p) { put32be(b, p.root + 12 + kKeyLength + 4, 0x7FFFFE00); }},
    {"child pointer not on a page boundary",
     [](std::string& b, const Pages& p) { put32be(b, p.root + 12 + kKeyLength + 4, p.leaf0 + 3); }},
    {"child pointer into the file header",
     [](std::string& b, const Pages& p) { put32be(b, p.root + 12 + kKeyLength + 4, 0); }},
    {"root pointer outside the file", [](std::string& b, const Pages& p) { put32(b, p.header, 0x10000000); }},
    {"sibling pointer outside the file", [](std::string& b, const Pages& p) { put32(b, p.leaf0 + 8, 0x40000000); }},
    {"keys out of order inside a leaf", [](std::string& b, const Pages& p) { rewriteLeaf(b, p.leaf0, false); }},
    {"one entry twice in a leaf", [](std::string& b, const Pages& p) { rewriteLeaf(b, p.leaf1, true); }},
    {"sibling links that disagree", [](std::string& b, const Pages& p) { put32(b, p.leaf1 + 4, p.leaf1); }},
    {"sibling cycle between two leaves",
     [](std::string& b, const Pages& p) {
       put32(b, p.leaf1 + 8, p.leaf0);  // leaf1 -> leaf0 -> leaf1 ..., both directions agreeing
       // With this link changed too, each leaf names the other as its neighbour on both sides, so
       // comparing a link with its counterpart shows nothing wrong, while simply following the
       // links would never end.
       put32(b, p.leaf0 + 4, p.leaf1);
     }},
};

TEST(CdxCorrupt, EveryDamageIsError114NamingTheTag) {
  testsupport::TempDir dir;
  const std::string path = makeFile(dir);
  const std::string good = dir.read(kFile);
  const Pages pages = pagesOf(good);
  for (const auto& d : kDamages) {
    SCOPED_TRACE(d.name);
    std::string bytes = good;
    d.apply(bytes, pages);
    dir.write(kFile, bytes);
    auto index = CdxIndex::open(path, false, resolver());
    OrderStore* tag = index->tag("PLANTS");
    ASSERT_NE(tag, nullptr);
    // A full walk both ways, then an update: each meets the damage.
    cdxtest::expectError(kIndexMismatch, "tag PLANTS", [&] {
      // The first call that throws ends the lambda, so each later step runs only if those before
      // it got past the damage.
      cdxtest::walk(*tag);
      cdxtest::walkBack(*tag);
      // Steps of 7 give 58 lookups, from record 1 to exactly record 400, spread over the whole key
      // range.
      for (uint32_t r = 1; r <= 400; r += 7) {
        std::string key = "PLANT " + std::to_string(100000 + r);
        tag->lowerBound(key, r);
      }
      // A key of Zs sorts after every PLANT key, so this insert belongs at the far right end of
      // the tree.
      tag->insert({std::string(kKeyLength, 'Z'), 999});
    });
    const auto problems = index->check();
    ASSERT_FALSE(problems.empty());
    // rfind from position 0 can match only at the start, making this a prefix test; a problem
    // reported for any other tag fails it.
    for (const auto& p : problems) EXPECT_EQ(p.rfind("tag PLANTS: ", 0), 0u) << p;
    // The other tag of the file is still served.
    EXPECT_EQ(index->tag("OTHER")->first()->recno, 1u);
    // Building the tag again (a reindex) mends the file.
    const OrderStore& mended = index->addTag(tag->spec(), tag->format(), plantEntries());
    EXPECT_TRUE(index->check().empty());
    EXPECT_EQ(cdxtest::walk(*index->tag("PLANTS")), plantEntries());
    // The store returned by addTag must be the one the index now serves under that name. The
    // earlier `tag` pointer is not used once the tag has been replaced.
    EXPECT_EQ(&mended, index->tag("PLANTS"));
  }
  // Control: the last round left a mended file, so the original bytes go back to show that
  // makeFile's own output checks clean.
  dir.write(kFile, good);
  EXPECT_TRUE(CdxIndex::open(path, true, resolver())->check().empty());
}

// The check of the whole file in one read (what `xbase check` uses) says what the index's
// own check says, damage by damage, and gives every entry of each tag it finds sound.
TEST(CdxCorrupt, TheOneReadCheckAgreesWithTheIndexCheckAndGivesEverySoundEntry) {
  testsupport::TempDir dir;
  const std::string path = makeFile(dir);
  const std::string good = dir.read(kFile);
  const Pages pages = pagesOf(good);
  std::vector<Damage> damages(std::begin(kDamages), std::end(kDamages));
  // The undamaged case goes first, so the branch that compares all the entries of PLANTS is sure
  // to have a file to run on.
  damages.insert(damages.begin(), {"none", [](std::string&, const Pages&) {}});
  for (const auto& d : damages) {
    SCOPED_TRACE(d.name);
    std::string bytes = good;
    d.apply(bytes, pages);
    dir.write(kFile, bytes);
    std::map<std::string, std::vector<IndexEntry>> seen;
    std::map<std::string, TagWalk> walks;
    for (const char* name : {"PLANTS", "OTHER"}) {
      // `name` is captured by value because the loop variable is gone when the callback runs;
      // `seen` is captured by reference and outlives the check.
      walks[name].leaf = [&seen, name](const std::vector<IndexEntry>& leaf) {
        seen[name].insert(seen[name].end(), leaf.begin(), leaf.end());
      };
      // Entries already collected are dropped on a restart, or those delivered again would be
      // counted twice.
      walks[name].restart = [&seen, name] { seen[name].clear(); };
    }
    const std::vector<std::string> problems = checkIndexFile(path, walks);
    // Compares the full lists, so wording and order of the problems must match, not just their
    // number.
    EXPECT_EQ(problems, CdxIndex::open(path, true, resolver())->check());
    // All damages hit PLANTS alone, so this tag is sound exactly when there are no problems at
    // all.
    EXPECT_EQ(walks["PLANTS"].sound, problems.empty());
    if (problems.empty()) {
      EXPECT_EQ(seen["PLANTS"], plantEntries());
    }
    EXPECT_TRUE(walks["OTHER"].sound);
    EXPECT_EQ(seen["OTHER"], (std::vector<IndexEntry>{{"SOUND     ", 1}}));
  }
}

TEST(CdxCorrupt, CheckFindsWhatNavigationDoesNotNeed) {
  testsupport::TempDir dir;
  const std::string path = makeFile(dir);
  const std::string good = dir.read(kFile);
  const Pages pages = pagesOf(good);
  // Each case pairs a fault with a phrase its message must contain. The last one changes the
  // fourth letter of the root's first key, turning "PLANT" into "PLAAT", which sorts below the
  // keys of the child it stands for.
  const std::pair<const char*, std::function<void(std::string&)>> cases[] = {
      {"free bytes", [&](std::string& b) { put16(b, pages.leaf1 + 12, 3); }},
      {"record number 0", [&](std::string& b) {
         cdx::Node n = cdx::decodeNode(reinterpret_cast<const uint8_t*>(&b[pages.leaf0]), kKeyLength, ' ');
         // The keys all differ, so giving the third entry record number 0 leaves the leaf in order
         // and the zero is its only fault.
         n.setRecno(2, 0);
         const cdx::Page again = cdx::encodeLeaf(n, kKeyLength, ' ');
         std::copy(again.begin(), again.end(), b.begin() + pages.leaf0);
       }},
      {"not the greatest key of its child", [&](std::string& b) { b[pages.root + 12 + 3] = 'A'; }},
  };
  for (const auto& [part, apply] : cases) {
    SCOPED_TRACE(part);
    std::string bytes = good;
    apply(bytes);
    dir.write(kFile, bytes);
    const auto problems = CdxIndex::open(path, true, resolver())->check();
    // Exactly one problem: a single fault must not set off further messages.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].rfind("tag PLANTS: ", 0), 0u) << problems[0];
    EXPECT_NE(problems[0].find(part), std::string::npos) << problems[0];
  }
}

TEST(CdxCorrupt, ABrokenDirectoryOrHeaderFailsTheOpen) {
  testsupport::TempDir dir;
  const std::string path = makeFile(dir);
  const std::string good = dir.read(kFile);
  const Pages pages = pagesOf(good);
  // Unlike the damages above, these must be refused by open itself, before any tag is used. The
  // text is what the error has to mention.
  const std::pair<const char*, std::function<void(std::string&)>> cases[] = {
      {"tag PLANTS", [&](std::string& b) { put16(b, pages.header + 12, 0); }},        // key length 0
      {"tag PLANTS", [&](std::string& b) { put16(b, pages.header + 12, 241); }},      // key length 241
      {"tag PLANTS", [&](std::string& b) { put32(b, pages.header, 700); }},           // unaligned root
      {"tag directory", [&](std::string& b) { put32(b, 0, 0x7FFFF000); }},           // directory root outside
      {"tag directory", [&](std::string& b) { put16(b, 12, 8); }},                   // not a compound index
      {"too short", [&](std::string& b) { b.resize(1024); }},
  };
  for (const auto& [part, apply] : cases) {
    std::string bytes = good;
    apply(bytes);
    dir.write(kFile, bytes);
    cdxtest::expectError(kIndexMismatch, part, [&] { CdxIndex::open(path, true, resolver()); });
  }
  cdxtest::expectError(kStructuralCdxNotFound, "missing.cdx",
                       [&] { CdxIndex::open(dir.file("missing.cdx"), true, {}); });
  // The loop left the file cut to 1024 bytes; the intact one is put back so that create meets an
  // existing, valid index and must refuse to replace it.
  dir.write(kFile, good);
  cdxtest::expectError(kFileExists, "damaged.cdx", [&] { CdxIndex::create(path); });
}

TEST(CdxCorrupt, NodeParserStaysInsideThePageOnRandomBytes) {
  // Whatever the bytes, decodeNode returns keys of the stated length or throws Corrupt.
  std::mt19937 rng(5);
  // Counts the pages that decode, so the test cannot pass merely because every page was rejected.
  int parsed = 0;
  for (int round = 0; round < 20000; ++round) {
    cdx::Page page{};
    for (auto& b : page) b = uint8_t(rng());
    if (round % 2) {  // plausible leaf headers reach the entry decoder
      page[0] = 2;
      page[1] = 0;
      cdx::put16(page.data() + 2, uint16_t(rng() % 80));
      // Record numbers below 5000 keep recnoBits under 32, which the mask's shift needs: shifting
      // a 32-bit value by 32 is undefined.
      const auto g = cdx::leafGeometry(20, rng() % 5000);
      cdx::put32(page.data() + 14, (1u << g.recnoBits) - 1);
      // One mask serves both counts because leafGeometry gives the duplicate and trailing counts
      // the same width.
      page[18] = page[19] = uint8_t((1u << g.dupBits) - 1);
      page[20] = uint8_t(g.recnoBits);
      page[21] = page[22] = uint8_t(g.dupBits);
      page[23] = uint8_t(g.bytes);
    }
    try {
      // The parser gets a bare pointer with no size, so keeping within the page is up to it. Only
      // Corrupt is caught below; any other exception fails the test.
      const cdx::Node n = cdx::decodeNode(page.data(), 20, ' ');
      for (const auto& e : n.entries()) ASSERT_EQ(e.key.size(), 20u);
      ++parsed;
    } catch (const cdx::Corrupt&) {
    }
  }
  EXPECT_GT(parsed, 0);
}

}  // namespace
}  // namespace xbase
