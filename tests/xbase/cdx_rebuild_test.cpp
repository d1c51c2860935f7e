// Rebuilding and replacing tags: a rebuild failing at any page write (one failed write, or
// every write from then on as on a full disk) leaves the old tag or the new one, never
// neither, with a clean check; an invalid replacement fails before the file changes; and
// repeated rebuilds reuse the pages of the trees they replace.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "cdx_testing.h"
#include "support/core/temp_dir.h"
#include "xbase/storage.h"

namespace xbase {
namespace {

constexpr int kKeyLength = 30;
const KeyFormat kFormat{KeyType::Character, kKeyLength, false};
const TagSpec kPlants{"PLANTS", "name", "", false, false};

std::vector<IndexEntry> entries(const std::string& prefix, uint32_t count) {
  std::vector<IndexEntry> out;
  for (uint32_t r = 1; r <= count; ++r) {
    std::string key = prefix + std::to_string(100000 + (r * 7919) % 100000);
    key.resize(kKeyLength, ' ');
    out.push_back({key, r});
  }
  std::sort(out.begin(), out.end());
  return out;
}

// Fails the write numbered `n` to the index file, and with `fromThenOn` every later one too.
struct IndexWriteFault {
  IndexWriteFault(int n, bool fromThenOn) {
    setWriteFaultHook([this, n, fromThenOn](const std::string& path, uint64_t, size_t) {
      if (path.size() < 4 || path.compare(path.size() - 4, 4, ".cdx") != 0) return false;
      ++writes;
      return fromThenOn ? writes >= n : writes == n;
    });
  }
  ~IndexWriteFault() { setWriteFaultHook({}); }
  int writes = 0;
};

struct Rebuild {
  const char* name;
  std::function<void(CdxIndex&)> run;
  TagSpec after;  // the tag's spec once the rebuild is through
};

const std::vector<IndexEntry> kOld = entries("ROSE ", 600);
const std::vector<IndexEntry> kNew = entries("TULIP ", 900);

const Rebuild kRebuilds[] = {
    {"reindex of the tag", [](CdxIndex& x) { x.tag("PLANTS")->rebuild(kNew); }, kPlants},
    {"index re-making the tag alike", [](CdxIndex& x) { x.addTag(kPlants, kFormat, kNew); }, kPlants},
    {"index re-making the tag on another expression",
     [](CdxIndex& x) { x.addTag({"PLANTS", "UPPER(name)", "", false, false}, kFormat, kNew); },
     {"PLANTS", "UPPER(name)", "", false, false}},
};

class CdxRebuild : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = dir_.file("plants.cdx");
    auto index = CdxIndex::create(path_);
    index->addTag(kPlants, kFormat, kOld);
    index->addTag({"OTHER", "code", "", false, false}, kFormat, entries("CODE ", 50));
    pristine_ = dir_.read("plants.cdx");
  }
  std::unique_ptr<CdxIndex> open() { return CdxIndex::open(path_, false, cdxtest::characterResolver(kKeyLength)); }

  testsupport::TempDir dir_;
  std::string path_;
  std::string pristine_;
};

TEST_F(CdxRebuild, AFailureAtAnyWriteLeavesTheOldTagOrTheNew) {
  for (const auto& rebuild : kRebuilds) {
    for (bool fullDisk : {false, true}) {
      bool completed = false;
      int sawNew = 0, sawOld = 0;
      for (int n = 1; !completed; ++n) {
        SCOPED_TRACE(std::string(rebuild.name) + (fullDisk ? ", disk full from write " : ", fault at write ") +
                     std::to_string(n));
        ASSERT_LT(n, 200);
        dir_.write("plants.cdx", pristine_);
        {
          auto index = open();
          IndexWriteFault fault(n, fullDisk);
          try {
            rebuild.run(*index);
            completed = fault.writes < n;
          } catch (const Error& e) {
            EXPECT_EQ(e.number(), kWriteError) << e.what();
          }
        }
        auto index = open();
        OrderStore* tag = index->tag("PLANTS");
        ASSERT_NE(tag, nullptr) << "the tag is gone";
        const auto problems = index->check();
        EXPECT_TRUE(problems.empty()) << problems.front();
        const auto now = cdxtest::walk(*tag);
        if (now == kNew) {
          ++sawNew;
          EXPECT_EQ(tag->spec().expression, rebuild.after.expression);
        } else {
          ++sawOld;
          EXPECT_EQ(now, kOld);
          EXPECT_EQ(tag->spec().expression, kPlants.expression);
        }
        EXPECT_EQ(cdxtest::walk(*index->tag("OTHER")), entries("CODE ", 50));
      }
      EXPECT_GT(sawOld, 1) << rebuild.name;  // faults before the switch were tried
      EXPECT_GE(sawNew, 1) << rebuild.name;
    }
  }
}

TEST_F(CdxRebuild, AnInvalidReplacementFailsBeforeTheFileChanges) {
  std::string longKey(kKeyLength + 1, 'K');
  const std::pair<const char*, std::function<void(CdxIndex&)>> cases[] = {
      {"key length 241", [](CdxIndex& x) { x.addTag(kPlants, {KeyType::Character, 241, false}, {}); }},
      {"a key longer than the key length", [&](CdxIndex& x) { x.addTag(kPlants, kFormat, {{longKey, 1}}); }},
      {"a rebuild with a key longer than the key length", [&](CdxIndex& x) { x.tag("PLANTS")->rebuild({{longKey, 1}}); }},
      {"expressions beyond the pool",
       [](CdxIndex& x) { x.addTag({"PLANTS", std::string(300, 'a'), std::string(300, 'b'), false, false}, kFormat, {}); }},
  };
  for (const auto& [name, run] : cases) {
    SCOPED_TRACE(name);
    {
      auto index = open();
      cdxtest::expectError(kInvalidArgument, "", [&] { run(*index); });
      EXPECT_EQ(cdxtest::walk(*index->tag("PLANTS")), kOld);
    }
    EXPECT_EQ(dir_.read("plants.cdx"), pristine_);
  }
}

TEST_F(CdxRebuild, RepeatedRebuildsOfUnchangedEntriesDoNotGrowTheFile) {
  const std::pair<const char*, std::function<void(CdxIndex&, int)>> cases[] = {
      {"reindex", [](CdxIndex& x, int) { x.tag("PLANTS")->rebuild(kOld); }},
      // Alternating the expression makes every round replace the tag header as well.
      {"index on another expression",
       [](CdxIndex& x, int round) {
         x.addTag({"PLANTS", round % 2 ? "name" : "UPPER(name)", "", false, false}, kFormat, kOld);
       }},
  };
  for (const auto& [name, run] : cases) {
    SCOPED_TRACE(name);
    dir_.write("plants.cdx", pristine_);
    std::vector<uintmax_t> sizes;
    for (int round = 0; round < 5; ++round) {
      auto index = open();
      run(*index, round);
      EXPECT_TRUE(index->check().empty());
      EXPECT_EQ(cdxtest::walk(*index->tag("PLANTS")), kOld);
      sizes.push_back(std::filesystem::file_size(path_));
    }
    // The first rebuild needs room beside the old tree; from then on the replaced pages serve.
    EXPECT_GT(sizes[0], pristine_.size());
    for (size_t i = 1; i < sizes.size(); ++i) EXPECT_EQ(sizes[i], sizes[0]) << "rebuild " << i + 1;
  }
}

}  // namespace
}  // namespace xbase
