// CDX tags written by the engine: random inserts and removals against a model multiset,
// splits and merges at every level, bulk builds, and the Perl XBase module as a reader.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <set>

#include "cdx_testing.h"
#include "support/core/temp_dir.h"
#include "xbase/cdx_format.h"
#include "xbase/cdx_leaf.h"
#include "xbase/storage.h"

namespace xbase {
namespace {

using Model = std::set<IndexEntry>;

// Reads through a stream of its own, so the tests see what the engine has put in the file and not
// what it holds in memory. A file that cannot be opened gives an empty string.
std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Levels of a tag's tree and its leaves in sibling order, read from the file bytes.
struct Shape {
  // Counts the leaf level too, so a tree whose root is a leaf has depth 1.
  int depth = 0;
  std::vector<cdx::Node> leaves;
};

// Goes down the first child of each node to the leftmost leaf, counting levels, then follows the
// right-hand links until kNone. The leaves therefore come from the sibling chain and not from the
// parents. keyLength and pad must match the tag, or the nodes decode wrongly.
Shape shapeOf(const std::string& path, const std::string& tagName, int keyLength, char pad) {
  const std::string bytes = fileBytes(path);
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  const uint32_t header = cdxtest::tagHeaderOffset(bytes, tagName);
  EXPECT_NE(header, 0u) << tagName;
  Shape shape;
  uint32_t off = cdx::parseTagHeader(data + header).root;
  for (;;) {
    ++shape.depth;
    cdx::Node n = cdx::decodeNode(data + off, keyLength, pad);
    if (n.isLeaf()) break;
    off = n.children.front();
  }
  for (;;) {
    shape.leaves.push_back(cdx::decodeNode(data + off, keyLength, pad));
    if (shape.leaves.back().right == cdx::kNone) break;
    off = shape.leaves.back().right;
  }
  return shape;
}

// The set's order, by key and then by record number, is the order the tag must walk in. A set also
// keeps a repeated key and record number once, so inserting the same entry twice must leave the
// tag with one.
std::vector<IndexEntry> asVector(const Model& m) { return {m.begin(), m.end()}; }

// Probes lowerBound/before with needles around the model's keys and random ones.
void probe(OrderStore& tag, const Model& model, std::mt19937& rng, int keyLength) {
  // Each picked entry gives three needles: itself, the place just behind it, and a prefix of its
  // key. Record numbers in the model start at 1, so 0 sorts in front of every entry with the same
  // key.
  std::vector<IndexEntry> needles;
  for (int i = 0; i < 40 && !model.empty(); ++i) {
    auto it = model.begin();
    std::advance(it, long(rng() % model.size()));
    needles.push_back(*it);
    needles.push_back({it->key, it->recno + 1});
    needles.push_back({it->key.substr(0, size_t(1 + rng() % size_t(keyLength))), 0});
  }
  // The two ends of the range: a needle of the highest bytes, and an empty key with nothing before
  // it.
  needles.push_back({std::string(size_t(keyLength), '\xff'), 0});
  needles.push_back({"", 0});
  for (const auto& n : needles) {
    // lowerBound must give the first entry not less than the needle, and before the last entry
    // less than it. An empty optional stands for running off the end or the start, which also
    // covers an empty model.
    auto lb = model.lower_bound(n);
    std::optional<IndexEntry> want = lb == model.end() ? std::nullopt : std::optional(*lb);
    EXPECT_EQ(tag.lowerBound(n.key, n.recno), want);
    std::optional<IndexEntry> wantBefore = lb == model.begin() ? std::nullopt : std::optional(*std::prev(lb));
    EXPECT_EQ(tag.before(n.key, n.recno), wantBefore);
  }
}

struct Workload {
  const char* name;
  int keyLength;
  KeyType type;
  int alphabet;        // distinct byte values used in keys (from 'A')
  int maxFill;         // keys use 0..maxFill leading bytes, the rest is padding
  // Record numbers are drawn from 1 to this value, so maxRecno + 1 is sure to be absent from the
  // tag.
  uint32_t maxRecno;
  int operations;
  int minDepth;        // depth the tree must reach at its fullest
};

// The rows differ in what strains the tree. With an alphabet of 2 and a fill of at most 1 there
// are just three keys (all padding, A and B), so thousands of entries are told apart by record
// number alone.
const Workload kWorkloads[] = {
    {"short names", 10, KeyType::Character, 26, 10, 5000, 6000, 3},
    {"longest keys", 240, KeyType::Character, 3, 240, 100000, 2500, 4},
    {"keys of every fill up to 240", 240, KeyType::Character, 2, 240, 3000, 2500, 3},
    {"long runs of equal keys", 20, KeyType::Character, 2, 1, 200000, 8000, 3},
    {"integer keys, wide record numbers", 4, KeyType::Integer, 256, 4, 4000000, 8000, 2},
    {"numeric keys with shared prefixes", 8, KeyType::Numeric, 4, 8, 70000, 6000, 3},
};

// GoogleTest finds this by its name and argument type, and prints the workload's name in place of
// its raw bytes.
void PrintTo(const Workload& w, std::ostream* os) { *os << w.name; }

class CdxRandomTest : public ::testing::TestWithParam<Workload> {};

TEST_P(CdxRandomTest, MatchesAModelThroughInsertsAndRemovals) {
  const Workload w = GetParam();
  testsupport::TempDir dir;
  const std::string path = dir.file("random.cdx");
  const KeyFormat format{w.type, w.keyLength, false};
  const char pad = format.padByte();
  // The seed depends only on the workload, so a failing run repeats exactly.
  std::mt19937 rng(uint32_t(w.keyLength * 7919 + w.operations));
  auto index = CdxIndex::create(path);
  OrderStore* tag = &index->addTag({"T", "k", "", false, false}, format, {});
  Model model;
  auto randomKey = [&] {
    // A fill of 0 is possible and gives a key made of padding only. With an alphabet of 256 the
    // sum below passes 255 and wraps when cast to char, so every byte value can occur.
    const int fill = int(rng() % uint32_t(w.maxFill + 1));
    std::string key(size_t(w.keyLength), pad);
    for (int i = 0; i < fill; ++i) key[size_t(i)] = char('A' + int(rng() % uint32_t(w.alphabet)));
    return key;
  };
  int deepest = 0;
  for (int op = 0; op < w.operations; ++op) {
    // Grow for the first 60 %, then shrink to a few entries, so merges run at every level.
    const bool grow = op < w.operations * 6 / 10 ? rng() % 5 != 0 : rng() % 10 == 0;
    // An empty model forces an insert, since there is nothing to pick for removal. With 6000
    // operations, the first 3600 add about 2880 entries and remove 720, leaving some 2160; the
    // other 2400 take away about 1920 net, leaving a few hundred.
    if (grow || model.empty()) {
      IndexEntry e{randomKey(), 1 + uint32_t(rng() % w.maxRecno)};
      tag->insert(e);
      model.insert(e);
    } else {
      auto it = model.begin();
      std::advance(it, long(rng() % model.size()));
      // The tag goes first because the iterator, and the entry it refers to, are gone once the
      // model erases it.
      tag->remove(*it);
      model.erase(it);
    }
    if (op == w.operations * 6 / 10) probe(*tag, model, rng, w.keyLength);
    // Full comparisons are costly, so they run every 500 operations and once at the turning point,
    // where the tree is near its fullest. The shape is read from the file while the index is still
    // open, which relies on each update having been written by then.
    if (op % 500 == 499 || op == w.operations * 6 / 10) {
      deepest = std::max(deepest, shapeOf(path, "T", w.keyLength, pad).depth);
      ASSERT_EQ(cdxtest::walk(*tag), asVector(model)) << "after operation " << op;
      const auto problems = index->check();
      ASSERT_TRUE(problems.empty()) << problems.front();
    }
  }
  EXPECT_GE(deepest, w.minDepth);
  EXPECT_LT(shapeOf(path, "T", w.keyLength, pad).depth, deepest) << "removals did not shrink the tree";
  EXPECT_EQ(cdxtest::walkBack(*tag), asVector(model));
  probe(*tag, model, rng, w.keyLength);
  tag->remove({randomKey(), w.maxRecno + 1});  // not there: nothing changes
  // Everything is on disk: a fresh open sees the same entries.
  index.reset();
  // The resolver must return the workload's own format: characterResolver would type the integer
  // and numeric keys as characters.
  auto again = CdxIndex::open(path, true, [&](const TagSpec&, bool& ok) { ok = true; return format; });
  EXPECT_EQ(cdxtest::walk(*again->tag("T")), asVector(model));
  EXPECT_TRUE(again->check().empty());
}

INSTANTIATE_TEST_SUITE_P(Workloads, CdxRandomTest, ::testing::ValuesIn(kWorkloads),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so other
                           // characters are replaced: "integer keys, wide record numbers" becomes
                           // integer_keys__wide_record_numbers. The results must stay different
                           // from one another.
                           std::string n;
                           for (const char* p = info.param.name; *p; ++p) n += std::isalnum(*p) ? *p : '_';
                           return n;
                         });

TEST(CdxTree, EveryKeyLengthSurvivesSplitsAndMerges) {
  testsupport::TempDir dir;
  std::mt19937 rng(42);
  for (int length = 1; length <= cdx::kMaxKeyLength; ++length) {
    SCOPED_TRACE("key length " + std::to_string(length));
    const std::string path = dir.file("len" + std::to_string(length) + ".cdx");
    auto index = CdxIndex::create(path);
    OrderStore& tag = index->addTag({"K", "k", "", false, false}, {KeyType::Character, length, false}, {});
    Model model;
    // The first 300 operations insert and the last 100 remove. At length 1 only four keys exist
    // (a, b, c and blank), so there the record numbers do most of the work of telling entries
    // apart.
    for (int op = 0; op < 400; ++op) {
      if (op < 300 || model.empty()) {
        std::string key(size_t(length), ' ');
        for (auto& c : key) c = char('a' + rng() % 3);
        // Cutting the key to a random length from 0 to the full one and filling it up again gives
        // every amount of trailing blanks, including a wholly blank key.
        key.resize(size_t(rng() % size_t(length + 1)));
        key.resize(size_t(length), ' ');
        IndexEntry e{key, 1 + uint32_t(rng() % 1000)};
        tag.insert(e);
        model.insert(e);
      } else {
        auto it = model.begin();
        std::advance(it, long(rng() % model.size()));
        tag.remove(*it);
        model.erase(it);
      }
    }
    ASSERT_EQ(cdxtest::walk(tag), asVector(model));
    const auto problems = index->check();
    ASSERT_TRUE(problems.empty()) << problems.front();
  }
}

TEST(CdxTree, KeysThatFillALeafExactlySplitOnlyWhenOneMoreArrives) {
  // Key length 58 with recnos below 4096: B = 3, so 8 distinct full keys use 8 * 61 = 488 bytes.
  testsupport::TempDir dir;
  const std::string path = dir.file("exact.cdx");
  const KeyFormat format{KeyType::Character, 58, false};
  std::vector<IndexEntry> entries;
  // The keys start with different letters and end without blanks, so neither a shared prefix nor
  // trailing padding saves space and each one costs its full 58 bytes.
  for (int i = 0; i < 8; ++i) entries.push_back({std::string(58, char('A' + i)), uint32_t(100 + i)});
  auto index = CdxIndex::create(path);
  OrderStore& tag = index->addTag({"EXACT", "k", "", false, false}, format, entries);
  Shape shape = shapeOf(path, "EXACT", 58, ' ');
  ASSERT_EQ(shape.depth, 1);
  const std::string bytes = fileBytes(path);
  EXPECT_EQ(shape.leaves.size(), 1u);
  EXPECT_EQ(shape.leaves[0].size(), 8u);

  // Nine entries would need 9 * 61 = 549 bytes where 488 are available, so the leaf splits and a
  // new root appears above the two halves.
  const IndexEntry ninth{std::string(58, 'Z'), 200};
  tag.insert(ninth);
  shape = shapeOf(path, "EXACT", 58, ' ');
  EXPECT_EQ(shape.depth, 2);
  EXPECT_EQ(shape.leaves.size(), 2u);
  // Emptying the right leaf below a third of a page merges it into its sibling, and the
  // root with a single child gives way to that child.
  for (const auto& e : {ninth, entries[7], entries[6]}) tag.remove(e);
  entries.resize(6);
  shape = shapeOf(path, "EXACT", 58, ' ');
  EXPECT_EQ(shape.depth, 1);
  EXPECT_EQ(cdxtest::walk(tag), entries);
  EXPECT_TRUE(index->check().empty());
}

TEST(CdxTree, RisingKeysFillEveryLeafButTheLast) {
  testsupport::TempDir dir;
  const std::string path = dir.file("rising.cdx");
  const int keyLength = 12;
  auto index = CdxIndex::create(path);
  OrderStore& tag = index->addTag({"RISING", "k", "", false, false}, {KeyType::Character, keyLength, false}, {});
  std::vector<IndexEntry> entries;
  for (uint32_t r = 1; r <= 4000; ++r) {
    // For r up to 4001 the number stays at six digits (100007 to 128007), so text order is numeric
    // order. The step of 7 leaves room for the keys inserted between these later on.
    std::string key = "R" + std::to_string(100000 + r * 7);
    key.resize(size_t(keyLength), ' ');
    entries.push_back({key, r});
    tag.insert(entries.back());
  }
  Shape shape = shapeOf(path, "RISING", keyLength, ' ');
  ASSERT_GE(shape.leaves.size(), 3u);
  EXPECT_GE(shape.depth, 2);
  // A leaf counts as full when the first entry of the next leaf would no longer fit in it. The
  // last leaf has no successor and may be partly empty.
  for (size_t k = 0; k + 1 < shape.leaves.size(); ++k) {
    cdx::Node withNext = shape.leaves[k];
    withNext.push_back(shape.leaves[k + 1].entry(0));
    EXPECT_FALSE(cdx::leafFits(withNext, 0, withNext.size(), ' ')) << "leaf " << k << " has room left";
  }
  // The next rising key changes the last leaf and the last entry of every parent: pages that
  // lie side by side, written at once, then the change counter.
  {
    std::vector<std::pair<uint64_t, size_t>> writes;
    // The hook records the offset and length of each write, and returning false lets the write go
    // ahead.
    setWriteFaultHook([&](const std::string&, uint64_t offset, size_t length) {
      writes.push_back({offset, length});
      return false;
    });
    std::string key = "R" + std::to_string(100000 + 4001 * 7);
    key.resize(size_t(keyLength), ' ');
    entries.push_back({key, 4001});
    tag.insert(entries.back());
    // The hook refers to the local vector, so it must be removed before that vector goes out of
    // scope and before further inserts.
    setWriteFaultHook({});
    ASSERT_EQ(writes.size(), 2u) << "depth " << shape.depth;
    EXPECT_EQ(writes[0].second, size_t(shape.depth) * cdx::kPageSize);
    EXPECT_EQ(writes[1].first, 8u);  // the change counter
  }
  // Keys arriving between others still split a full leaf in halves, both of which then take more.
  for (uint32_t r = 1; r <= 200; ++r) {
    // Each key falls between two neighbours, as 100010 does between 100007 and 100014. Record
    // numbers from 5001 on do not collide with those already used.
    std::string key = "R" + std::to_string(100000 + r * 7 + 3);
    key.resize(size_t(keyLength), ' ');
    entries.push_back({key, 5000 + r});
    tag.insert(entries.back());
  }
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(cdxtest::walk(tag), entries);
  EXPECT_TRUE(index->check().empty());
}

TEST(CdxTree, BulkBuildFillsLeavesGreedilyAndBuildsInteriorLevels) {
  testsupport::TempDir dir;
  const std::string path = dir.file("bulk.cdx");
  const int keyLength = 100;  // interior capacity 4: many levels from few leaves
  std::vector<IndexEntry> entries;
  std::mt19937 rng(7);
  // Some 5000 distinct keys for 20000 records give about four records a key, so runs of equal keys
  // cross leaf boundaries as well. The sort below puts them in tag order before the build.
  for (uint32_t r = 1; r <= 20000; ++r) {
    std::string key = "PLANT " + std::to_string(rng() % 5000);
    key.resize(size_t(keyLength), ' ');
    entries.push_back({key, r});
  }
  std::sort(entries.begin(), entries.end());
  uint64_t lastDone = 0, calls = 0;
  auto index = CdxIndex::create(path);
  OrderStore& tag = index->addTag({"BULK", "k", "", false, false}, {KeyType::Character, keyLength, false}, entries,
                                  [&](uint64_t done, uint64_t total) {
                                    EXPECT_EQ(total, entries.size());
                                    EXPECT_GE(done, lastDone);
                                    lastDone = done;
                                    ++calls;
                                  });
  EXPECT_EQ(lastDone, entries.size());
  EXPECT_GT(calls, 1u);
  EXPECT_EQ(cdxtest::walk(tag), entries);
  EXPECT_TRUE(index->check().empty());
  const Shape shape = shapeOf(path, "BULK", keyLength, ' ');
  EXPECT_GE(shape.depth, 4);
  for (size_t i = 0; i + 1 < shape.leaves.size(); ++i) {
    cdx::Node more = shape.leaves[i];
    more.push_back(shape.leaves[i + 1].entry(0));
    EXPECT_FALSE(cdx::leafFits(more, 0, more.size(), ' ')) << "leaf " << i << " could take one more";
  }
  // A rebuild replaces every entry.
  std::vector<IndexEntry> fewer(entries.begin(), entries.begin() + 10);
  tag.rebuild(fewer);
  EXPECT_EQ(cdxtest::walk(tag), fewer);
  // Rebuilding from nothing leaves a tag that is empty but still valid, not a missing one.
  tag.rebuild({});
  EXPECT_FALSE(tag.first().has_value());
  EXPECT_TRUE(index->check().empty());
}

TEST(CdxTree, ShortKeysArePaddedAndContainsKeyMatchesWholeKeys) {
  testsupport::TempDir dir;
  auto index = CdxIndex::create(dir.file("pad.cdx"));
  OrderStore& chars = index->addTag({"NAME", "name", "", false, false}, {KeyType::Character, 6, false}, {});
  chars.insert({"ROSE", 3});
  chars.insert({"ROSEHI", 4});
  EXPECT_EQ(chars.first(), (IndexEntry{"ROSE  ", 3}));
  EXPECT_TRUE(chars.containsKey("ROSE"));
  EXPECT_TRUE(chars.containsKey("ROSE  "));
  // containsKey pads its argument to the full length, so "ROS" is looked up as "ROS" with three
  // blanks and does not match "ROSE". Only lowerBound treats a short key as a prefix.
  EXPECT_FALSE(chars.containsKey("ROS"));
  EXPECT_EQ(chars.lowerBound("ROSEH")->recno, 4u);  // a prefix seeks the first key it starts
  // A key longer than the tag's six bytes is refused with an error naming the tag, and is not cut
  // to fit.
  cdxtest::expectError(kInvalidArgument, "NAME", [&] { chars.insert({"SUNFLOWER", 5}); });
  OrderStore& nums = index->addTag({"NUM", "n", "", false, false}, {KeyType::Numeric, 8, false}, {});
  nums.insert({std::string("\x80", 1), 9});
  // Numeric keys are filled up with zero bytes where character keys get blanks. The explicit
  // length is needed because the literal contains NUL bytes.
  EXPECT_EQ(nums.first()->key, std::string("\x80\0\0\0\0\0\0\0", 8));
}

TEST(CdxTree, PerlReadsTheTagsTheEngineWrote) {
  ASSERT_TRUE(cdxtest::haveIndexDump());
  testsupport::TempDir dir;
  const std::string path = dir.file("written.cdx");
  std::mt19937 rng(11);
  Model model;
  auto index = CdxIndex::create(path);
  // One tag bulk-built, one grown entry by entry (splits), both three levels deep.
  std::vector<IndexEntry> sorted;
  for (uint32_t r = 1; r <= 3000; ++r) {
    std::string key = "K" + std::to_string(rng() % 900);
    key.resize(40, ' ');
    sorted.push_back({key, r});
  }
  std::sort(sorted.begin(), sorted.end());
  index->addTag({"BUILT", "name", "", false, false}, {KeyType::Character, 40, false}, sorted);
  // This tag is marked descending, yet the dump below is expected in ascending order: the flag
  // does not change how entries are stored.
  OrderStore& grown = index->addTag({"GROWN", "UPPER(name)", "", false, true}, {KeyType::Character, 40, false}, {});
  for (int i = 0; i < 3000; ++i) {
    std::string key = "G" + std::to_string(rng() % 700) + "X";
    key.resize(40, ' ');
    IndexEntry e{key, 1 + uint32_t(rng() % 60000)};
    grown.insert(e);
    model.insert(e);
  }
  for (int i = 0; i < 800; ++i) {
    auto it = model.begin();
    std::advance(it, long(rng() % model.size()));
    grown.remove(*it);
    model.erase(it);
  }
  EXPECT_GE(shapeOf(path, "GROWN", 40, ' ').depth, 3);
  for (const auto& [name, want] : {std::pair{"BUILT", sorted}, std::pair{"GROWN", asVector(model)}}) {
    SCOPED_TRACE(name);
    std::vector<cdxtest::DumpLine> expected;
    for (const auto& e : want) expected.push_back({cdxtest::trimRight(e.key), e.recno});
    // The index is still open here, so the outside reader sees only what has already been written
    // to the file.
    EXPECT_EQ(cdxtest::indexDump(path, name, "char"), expected);
  }
}

}  // namespace
}  // namespace xbase

namespace xbase {
namespace {

TEST(CdxDirectory, TwoHundredTagsSplitTheDirectoryAndKeepCreationOrder) {
  testsupport::TempDir dir;
  const std::string path = dir.file("many.cdx");
  std::vector<std::string> names;
  {
    auto index = CdxIndex::create(path);
    for (int i = 0; i < 200; ++i) {
      // Names not in alphabetical order, so creation order and directory order differ.
      const std::string name = "T" + std::to_string((i * 7919) % 1000);
      // 7919 has no factor in common with 1000, so the 200 names are all different; they begin T0,
      // T919, T838.
      names.push_back(name);
      // The options vary with i so that they can be checked after reopening. Tag 6 has a FOR
      // expression and is descending but not unique; tag 10 is unique and holds record 11.
      index->addTag({name, "f" + std::to_string(i), i % 3 ? "" : "ok", i % 5 == 0, i % 2 == 0},
                    {KeyType::Character, 8, false}, {{std::string(8, char('a' + i % 26)), uint32_t(i + 1)}});
    }
    // Replacing a tag (named in another case) moves it to the end; removing one drops it.
    std::string lower = names[5];
    lower[0] = 't';
    index->addTag({lower, "again", "", false, false}, {KeyType::Character, 8, false}, {});
    index->removeTag(names[1]);
    cdxtest::expectError(kTagNotFound, "NOSUCH", [&] { index->removeTag("NOSUCH"); });
    EXPECT_TRUE(index->check().empty());
  }
  std::vector<std::string> expected = names;
  // Position 5 has to be erased before position 1, or the later index would have shifted. The
  // replaced tag is expected under its upper-case name although it was given in another case.
  expected.erase(expected.begin() + 5);
  expected.push_back(names[5]);
  expected.erase(expected.begin() + 1);
  auto index = CdxIndex::open(path, true, cdxtest::characterResolver(8));
  std::vector<std::string> got;
  for (OrderStore* t : index->tags()) got.push_back(t->spec().name);
  EXPECT_EQ(got, expected);
  const TagSpec& sixth = index->tag(names[6])->spec();  // created with FOR "ok", descending
  EXPECT_EQ(sixth.expression, "f6");
  EXPECT_EQ(sixth.forExpression, "ok");
  EXPECT_TRUE(sixth.descending);
  EXPECT_FALSE(sixth.unique);
  EXPECT_TRUE(index->tag(names[10])->spec().unique);
  EXPECT_EQ(index->tag(names[5])->spec().expression, "again");
  EXPECT_FALSE(index->tag(names[5])->first().has_value());
  EXPECT_EQ(index->tag(names[10])->first()->recno, 11u);
  ASSERT_TRUE(cdxtest::haveIndexDump());
  const auto lines = cdxtest::indexDump(path, names[10], "char");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].recno, 11u);
}

}  // namespace
}  // namespace xbase
