// One record's changes to several tags as one update: kept whole or undone whole, whether
// a tag's write fails, the caller aborts, or the change counter cannot be written. And an
// insert cut off at any write as by kill -9 (a child process that ends there): every entry
// can still be found, and one rebuild mends whatever the check reports.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include "cdx_testing.h"
#include "support/core/temp_dir.h"
#include "xbase/storage.h"

namespace xbase {
namespace {

const KeyFormat kFormat{KeyType::Character, 16, false};

std::string key(const std::string& text) {
  std::string k = text;
  k.resize(16, ' ');
  return k;
}

std::vector<IndexEntry> entries(const std::string& prefix) {
  std::vector<IndexEntry> out;
  for (uint32_t r = 1; r <= 300; ++r) out.push_back({key(prefix + std::to_string(1000 + r)), r});
  return out;
}

// The caller's guard: ends the update when it goes out of scope, as a record write does.
struct UpdateGuard {
  explicit UpdateGuard(CdxIndex& x) : index(x) { index.beginUpdate(); }
  ~UpdateGuard() { index.endUpdate(); }
  CdxIndex& index;
};

TEST(CdxUpdate, ChangesToEveryTagStayWholeOrGoWhole) {
  enum class Outcome { Kept, Undone };
  const auto none = [](uint64_t, int) { return false; };
  const auto counter = [](uint64_t offset, int) { return offset == 8; };
  struct Case {
    const char* name;
    std::function<bool(uint64_t offset, int write)> fails;  // which write fails
    std::function<void(CdxIndex&)> finish;
    Outcome outcome;
    int error;
  } cases[] = {
      {"ended normally", none, [](CdxIndex&) {}, Outcome::Kept, 0},
      {"committed", none, [](CdxIndex& x) { x.commitUpdate(); }, Outcome::Kept, 0},
      {"aborted by the caller", none, [](CdxIndex& x) { x.abortUpdate(); }, Outcome::Undone, 0},
      {"a later tag's write fails", [](uint64_t, int n) { return n == 3; }, [](CdxIndex&) {}, Outcome::Undone, kWriteError},
      {"change counter write fails at commit", counter, [](CdxIndex& x) { x.commitUpdate(); }, Outcome::Undone,
       kWriteError},
      // A guard's end cannot report the failure: the changes stay.
      {"change counter write fails at the end", counter, [](CdxIndex&) {}, Outcome::Kept, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    const std::string path = dir.file("t.cdx");
    {
      auto index = CdxIndex::create(path);
      for (const char* name : {"A", "B", "C"}) index->addTag({name, "x", "", false, false}, kFormat, entries(name));
    }
    const std::string before = dir.read("t.cdx");
    {
      auto index = CdxIndex::open(path, false, cdxtest::characterResolver(16));
      int writes = 0;
      setWriteFaultHook([&](const std::string&, uint64_t offset, size_t) { return c.fails(offset, ++writes); });
      try {
        UpdateGuard update(*index);
        for (const char* name : {"A", "B", "C"}) index->tag(name)->insert({key(std::string(name) + "1150x"), 999});
        c.finish(*index);
        EXPECT_EQ(c.error, 0);
      } catch (const Error& e) {
        EXPECT_EQ(e.number(), c.error) << e.what();
      }
      setWriteFaultHook({});
    }
    auto index = CdxIndex::open(path, false, cdxtest::characterResolver(16));
    EXPECT_TRUE(index->check().empty());
    for (const char* name : {"A", "B", "C"}) {
      auto want = entries(name);
      if (c.outcome == Outcome::Kept) want.insert(want.begin() + 150, {key(std::string(name) + "1150x"), 999});
      EXPECT_EQ(cdxtest::walk(*index->tag(name)), want) << name;
    }
    if (c.outcome == Outcome::Undone) {
      EXPECT_EQ(dir.read("t.cdx"), before);
    }
  }
}

TEST(CdxUpdate, AnInsertCutOffAtAnyWriteStillReadsAndOneRebuildMendsIt) {
  const std::vector<IndexEntry> start = entries("K");
  struct Case {
    const char* name;
    std::vector<IndexEntry> added;
    int cuts;  // the process dies before write 1, 2, ... cuts (0: at every write of the run)
  };
  std::vector<Case> cases(2);
  // Keys that sort into one full leaf after another, so inserts split leaves and the root.
  cases[0].name = "keys between others";
  for (uint32_t r = 1; r <= 40; ++r) cases[0].added.push_back({key("K" + std::to_string(1000 + r * 7) + "x"), 500 + r});
  cases[0].cuts = 12;
  // Keys past the greatest that share few bytes, so leaves hold few: the last leaf splits
  // again and again, the root too, and the last node of each level moves to pages side by
  // side when the tree grows a level. Cut at every write of the inserts that split.
  cases[1].name = "rising keys";
  for (uint32_t r = 1; r <= 700; ++r) {
    std::string k = "K" + std::to_string(20000 + r);
    for (uint32_t j = 0; j < 10; ++j) k += char('a' + (r * 31 + j * 17) % 26);
    cases[1].added.push_back({key(k), 500 + r});
  }
  cases[1].cuts = 0;
  const auto run = [&](const std::string& path, const std::vector<IndexEntry>& added, const WriteFaultHook& hook,
                       std::vector<int>* writesAfter) {
    auto index = CdxIndex::open(path, false, cdxtest::characterResolver(16));
    int writes = 0;
    setWriteFaultHook([&](const std::string& p, uint64_t offset, size_t length) {
      ++writes;
      return hook && hook(p, offset, length);
    });
    for (const auto& e : added) {
      index->tag("A")->insert(e);
      if (writesAfter) writesAfter->push_back(writes);
    }
    setWriteFaultHook({});
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int> writesAfter;  // per insert, the writes made when it was done
    {
      testsupport::TempDir dir;
      const std::string path = dir.file("t.cdx");
      CdxIndex::create(path)->addTag({"A", "x", "", false, false}, kFormat, start);
      run(path, c.added, {}, &writesAfter);
    }
    std::vector<int> cuts;
    for (int n = 1; n <= c.cuts; ++n) cuts.push_back(n);
    for (size_t k = 1; !c.cuts && k < writesAfter.size(); ++k)
      if (writesAfter[k] - writesAfter[k - 1] > 2)
        for (int n = writesAfter[k - 1] + 1; n <= writesAfter[k]; ++n) cuts.push_back(n);
    for (const int n : cuts) {
      SCOPED_TRACE("cut off at write " + std::to_string(n));
      testsupport::TempDir dir;
      const std::string path = dir.file("t.cdx");
      CdxIndex::create(path)->addTag({"A", "x", "", false, false}, kFormat, start);
      const pid_t child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        int writes = 0;
        run(path, c.added, [&](const std::string&, uint64_t, size_t) {
          if (++writes == n) ::_exit(0);  // the process dies before this write
          return false;
        }, nullptr);
        ::_exit(1);
      }
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      ASSERT_TRUE(WIFEXITED(status));
      auto index = CdxIndex::open(path, false, cdxtest::characterResolver(16));
      OrderStore& tag = *index->tag("A");
      std::vector<IndexEntry> found = start;  // every insert done before the cut is found too
      for (size_t k = 0; k < c.added.size() && writesAfter[k] < n; ++k) found.push_back(c.added[k]);
      for (const auto& e : found) EXPECT_EQ(tag.lowerBound(e.key, e.recno), e);
      std::vector<IndexEntry> all = start;
      all.insert(all.end(), c.added.begin(), c.added.end());
      std::sort(all.begin(), all.end());
      tag.rebuild(all);
      EXPECT_TRUE(index->check().empty());
      EXPECT_EQ(cdxtest::walk(tag), all);
    }
  }
}

}  // namespace
}  // namespace xbase
