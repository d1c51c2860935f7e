// Shared use of one .cdx: the change counter, the index lock, and a second opener (another
// descriptor, another process) seeing changes on its next operation.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <set>

#include "cdx_testing.h"
#include "support/core/temp_dir.h"
#include "support/core/workers.h"
#include "xbase/cdx_pager.h"

namespace xbase {
namespace {

const KeyFormat kFormat{KeyType::Character, 12, false};

std::string key(const std::string& text) {
  std::string k = text;
  k.resize(12, ' ');
  return k;
}

uint32_t counterOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  uint8_t b[12] = {};
  in.read(reinterpret_cast<char*>(b), sizeof b);
  return cdx::get32be(b + 8);
}

class CdxShared : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = dir_.file("shared.cdx");
    CdxIndex::create(path_)->addTag({"NAME", "name", "", false, false}, kFormat, {});
    cdx::Pager::setLockRetryMillis(50);
  }
  void TearDown() override { cdx::Pager::setLockRetryMillis(1000); }
  std::unique_ptr<CdxIndex> open() { return CdxIndex::open(path_, false, cdxtest::characterResolver(12)); }
  // Two openers of the tag NAME, which the writer has filled with 400 entries (about a
  // dozen leaves; entry i has the key nameOf(i) and record i + 1).
  static std::string nameOf(int i) { return key("K" + std::to_string(1000 + i)); }
  struct Openers {
    std::unique_ptr<CdxIndex> writer, reader;
    OrderStore& w() { return *writer->tag("NAME"); }
    OrderStore& r() { return *reader->tag("NAME"); }
  };
  Openers filledOpeners() {
    Openers o{open(), open()};
    for (int i = 0; i < 400; ++i) o.w().insert({nameOf(i), uint32_t(i + 1)});
    return o;
  }

  testsupport::TempDir dir_;
  std::string path_;
};

TEST_F(CdxShared, EveryUpdateAdvancesTheChangeCounterOnce) {
  auto index = open();
  OrderStore& tag = *index->tag("NAME");
  const uint32_t before = counterOf(path_);
  tag.insert({key("ROSE"), 1});
  EXPECT_EQ(counterOf(path_), before + 1);
  index->beginUpdate();
  tag.insert({key("TULIP"), 2});
  tag.remove({key("ROSE"), 1});
  index->endUpdate();
  EXPECT_EQ(counterOf(path_), before + 2);
  tag.first();
  tag.remove({key("ABSENT"), 9});  // changes nothing, writes nothing
  EXPECT_EQ(counterOf(path_), before + 2);
}

TEST_F(CdxShared, ASecondOpenerSeesChangesOnItsNextOperation) {
  auto writer = open();
  auto reader = open();
  OrderStore& w = *writer->tag("NAME");
  OrderStore& r = *reader->tag("NAME");
  std::set<IndexEntry> model;
  std::mt19937 rng(3);
  for (int round = 0; round < 6; ++round) {
    for (int i = 0; i < 300; ++i) {  // enough to split leaves and the root between reads
      IndexEntry e{key("P" + std::to_string(rng() % 5000)), 1 + uint32_t(rng() % 9000)};
      w.insert(e);
      model.insert(e);
    }
    if (round >= 3)
      for (int i = 0; i < 400 && !model.empty(); ++i) {
        auto it = model.begin();
        std::advance(it, long(rng() % model.size()));
        w.remove(*it);
        model.erase(it);
      }
    ASSERT_EQ(cdxtest::walk(r), std::vector<IndexEntry>(model.begin(), model.end())) << "round " << round;
  }
  // And the other way round: the reader's update reaches the writer.
  r.insert({key("AAA"), 1});
  EXPECT_EQ(w.first(), (IndexEntry{key("AAA"), 1}));
  // A tag added by one opener is not known to the other until it reopens the file.
  writer->addTag({"LATER", "name", "", false, false}, kFormat, {{key("X"), 5}});
  EXPECT_EQ(open()->tag("LATER")->first()->recno, 5u);
}

TEST_F(CdxShared, AWalkSeesChangesOnceItLeavesTheLeafItStandsIn) {
  Openers openers = filledOpeners();
  OrderStore& w = openers.w();
  OrderStore& r = openers.r();
  auto e = r.first();
  for (int i = 0; i < 10; ++i) e = r.next(*e);
  // Another opener changes the far end of the tag while the walk stands in the first leaf.
  w.remove({nameOf(399), 400});
  w.insert({key("Z"), 999});
  std::vector<IndexEntry> rest;
  for (; e; e = r.next(*e)) rest.push_back(*e);
  ASSERT_EQ(rest.size(), 390u);
  EXPECT_EQ(rest.back(), (IndexEntry{key("Z"), 999}));
  EXPECT_EQ(rest[rest.size() - 2], (IndexEntry{nameOf(398), 399}));
  // This opener's own change next to where it stands is seen by its next step.
  e = r.first();
  r.insert({e->key, 5000});
  EXPECT_EQ(r.next(*e), (IndexEntry{e->key, 5000}));
  EXPECT_EQ(r.prev(IndexEntry{e->key, 5000}), e);
}

// A built tag's leaves lie in a row, so the walk's first leaf read brings the next ones
// into the cache with it: a change another process makes to them meanwhile is still
// seen once the walk leaves the leaf it stands in.
TEST_F(CdxShared, LeavesReadAheadAreDroppedWhenAnotherProcessChangesThem) {
  const auto name = [](int i) { return key("K" + std::to_string(10000 + i)); };
  std::vector<IndexEntry> sorted;
  for (int i = 0; i < 3000; ++i) sorted.push_back({name(i), uint32_t(i + 1)});
  open()->addTag({"BUILT", "name", "", false, false}, kFormat, sorted);
  auto reader = open();
  OrderStore& r = *reader->tag("BUILT");
  auto e = r.first();
  for (int i = 0; i < 5; ++i) e = r.next(*e);
  const pid_t child = testsupport::startChild([&] {
    auto writer = open();
    writer->tag("BUILT")->remove({name(1000), 1001});
    writer->tag("BUILT")->insert({name(1000), 5000});
  });
  ASSERT_GE(child, 0);
  ASSERT_TRUE(testsupport::exitedWell(testsupport::waitForChild(child)));
  std::vector<IndexEntry> rest;
  for (; e; e = r.next(*e)) rest.push_back(*e);
  ASSERT_EQ(rest.size(), 3000u - 5);
  EXPECT_EQ(rest[1000 - 5], (IndexEntry{name(1000), 5000}));  // leaves away from the first
  EXPECT_TRUE(reader->check().empty());
}

// A whole read of a tag that began on cached leaves and finds that another process
// changed the tag before it reached the next leaf starts again from the first entry.
TEST_F(CdxShared, AWholeReadStartsAgainWhenAnotherProcessChangesTheTagHalfWay) {
  const auto name = [](int i) { return key("K" + std::to_string(100000 + i)); };
  std::vector<IndexEntry> sorted;
  for (int i = 0; i < 20000; ++i) sorted.push_back({name(i), uint32_t(i + 1)});  // far more leaves than one read brings
  open()->addTag({"BUILT", "name", "", false, false}, kFormat, sorted);
  auto reader = open();
  OrderStore& r = *reader->tag("BUILT");
  r.first();  // the first leaf in the cache
  std::vector<IndexEntry> seen;
  int restarts = 0;
  bool changed = false;
  r.forEachEntry(
      [&](const IndexEntry& e) {
        seen.push_back(e);
        if (changed) return;
        changed = true;
        const pid_t child = testsupport::startChild([&] {
          open()->tag("BUILT")->insert({key("A"), 99999});
        });
        ASSERT_GE(child, 0);
        ASSERT_TRUE(testsupport::exitedWell(testsupport::waitForChild(child)));
      },
      [&] {
        ++restarts;
        seen.clear();
      });
  EXPECT_EQ(restarts, 1);
  ASSERT_EQ(seen.size(), 20001u);
  EXPECT_EQ(seen.front(), (IndexEntry{key("A"), 99999}));
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
}

// Everything runs of `max` entries give from the end of the tag in direction `forward`.
std::vector<IndexEntry> byRuns(OrderStore& tag, bool forward, size_t max) {
  std::vector<IndexEntry> out;
  auto e = forward ? tag.first() : tag.last();
  if (!e) return out;
  out.push_back(*e);
  while (tag.nextRun(out.back(), forward, max, out)) {
  }
  return out;
}

// A run crosses leaves in one read of the index and gives what steps one by one give, in
// both directions and for any length; a change another opener makes between two runs is
// seen by the next run, which starts by reading the change counter.
TEST_F(CdxShared, RunsAcrossLeavesGiveWhatStepsGive) {
  Openers openers = filledOpeners();
  OrderStore& w = openers.w();
  OrderStore& r = openers.r();
  const std::vector<IndexEntry> steps = cdxtest::walk(r);
  ASSERT_EQ(steps.size(), 400u);
  for (size_t max : {1, 7, 50, 1000})
    for (bool forward : {true, false}) {
      std::vector<IndexEntry> expected = steps;
      if (!forward) std::reverse(expected.begin(), expected.end());
      EXPECT_EQ(byRuns(r, forward, max), expected) << "runs of " << max << (forward ? " forward" : " backward");
    }
  std::vector<IndexEntry> seen{*r.first()};
  ASSERT_TRUE(r.nextRun(seen.back(), true, 50, seen));
  ASSERT_EQ(seen.size(), 51u);
  w.remove({nameOf(300), 301});
  w.insert({key("Z"), 999});
  while (r.nextRun(seen.back(), true, 50, seen)) {
  }
  ASSERT_EQ(seen.size(), 400u);
  EXPECT_EQ(seen.back(), (IndexEntry{key("Z"), 999}));
  EXPECT_EQ(std::count(seen.begin(), seen.end(), IndexEntry{nameOf(300), 301}), 0);
}

// Runs walk the whole tag while another process keeps changing it beyond the walk's
// keys: a run that meets the change half way starts its read again and keeps only what
// came before it, so every entry comes once and in order.
TEST_F(CdxShared, RunsMeetingAnotherProcessesChangesGiveEachEntryOnce) {
  cdx::Pager::setLockRetryMillis(5000);
  const auto name = [](int i) { return key("K" + std::to_string(100000 + i)); };
  std::vector<IndexEntry> sorted;
  for (int i = 0; i < 20000; ++i) sorted.push_back({name(i), uint32_t(i + 1)});
  open()->addTag({"BUILT", "name", "", false, false}, kFormat, sorted);
  int stop[2];
  ASSERT_EQ(::pipe(stop), 0);
  const pid_t child = testsupport::startChild([&] {
    ::close(stop[1]);
    ::fcntl(stop[0], F_SETFL, O_NONBLOCK);
    auto writer = open();
    OrderStore& tag = *writer->tag("BUILT");
    char byte;
    for (uint32_t i = 0; ::read(stop[0], &byte, 1) < 0; ++i) {
      tag.insert({key("Z" + std::to_string(i % 50)), 30000 + i});
      if (i >= 50) tag.remove({key("Z" + std::to_string(i % 50)), 30000 + i - 50});
    }
  });
  ASSERT_GE(child, 0);
  ::close(stop[0]);
  auto reader = open();
  OrderStore& r = *reader->tag("BUILT");
  for (int walk = 0; walk < 20; ++walk) {
    std::vector<IndexEntry> seen = byRuns(r, walk % 2 == 0, 1000);
    std::erase_if(seen, [](const IndexEntry& e) { return e.key[0] == 'Z'; });
    if (walk % 2) std::reverse(seen.begin(), seen.end());
    ASSERT_EQ(seen, sorted) << "walk " << walk;
  }
  ::close(stop[1]);
  EXPECT_TRUE(testsupport::exitedWell(testsupport::waitForChild(child)));
}

TEST_F(CdxShared, AHeldIndexLockRefusesOthersWithError108) {
  auto holder = open();
  auto other = open();
  holder->beginUpdate();
  holder->tag("NAME")->insert({key("HELD"), 1});
  // Reads inside the update (as a UNIQUE check does) keep the lock held.
  EXPECT_TRUE(holder->tag("NAME")->containsKey(key("HELD")));
  cdxtest::expectError(kFileInUseByAnother, "shared.cdx", [&] { other->tag("NAME")->insert({key("WAIT"), 2}); });
  cdxtest::expectError(kFileInUseByAnother, "shared.cdx", [&] { other->tag("NAME")->first(); });
  holder->endUpdate();
  other->tag("NAME")->insert({key("WAIT"), 2});
  EXPECT_EQ(cdxtest::walk(*holder->tag("NAME")).size(), 2u);
}

TEST_F(CdxShared, AReadOnlyOpenRefusesUpdates) {
  auto index = CdxIndex::open(path_, true, cdxtest::characterResolver(12));
  OrderStore& tag = *index->tag("NAME");
  EXPECT_FALSE(tag.writable());
  cdxtest::expectError(kTableReadOnly, "NAME", [&] { tag.insert({key("NO"), 1}); });
  cdxtest::expectError(kAccessDenied, "shared.cdx",
                       [&] { index->addTag({"NEW", "x", "", false, false}, kFormat, {}); });
  auto unsupported = CdxIndex::open(path_, false, [](const TagSpec&, bool& ok) {
    ok = false;
    return kFormat;
  });
  EXPECT_FALSE(unsupported->tag("NAME")->writable());
  EXPECT_FALSE(unsupported->tag("NAME")->first().has_value());  // still readable
}

TEST_F(CdxShared, TwoProcessesUpdatingTogetherLoseNothing) {
  cdx::Pager::setLockRetryMillis(5000);
  auto work = [this](uint32_t base) {
    auto index = open();
    OrderStore& tag = *index->tag("NAME");
    std::mt19937 rng(base);
    for (uint32_t i = 0; i < 1500; ++i) {
      index->beginUpdate();
      tag.insert({key("K" + std::to_string(rng() % 700)), base + i});
      index->endUpdate();
      if (i % 5 == 4) tag.remove({key("absent"), 1});
    }
  };
  const pid_t child = testsupport::startChild([&] { work(100000); });
  ASSERT_GE(child, 0);
  work(1);
  EXPECT_TRUE(testsupport::exitedWell(testsupport::waitForChild(child)));
  auto index = open();
  std::set<uint32_t> recnos;
  for (const auto& e : cdxtest::walk(*index->tag("NAME"))) recnos.insert(e.recno);
  EXPECT_EQ(recnos.size(), 3000u);
  EXPECT_EQ(*recnos.begin(), 1u);
  EXPECT_EQ(*recnos.rbegin(), 100000u + 1499u);
  const auto problems = index->check();
  EXPECT_TRUE(problems.empty()) << (problems.empty() ? "" : problems.front());
}

}  // namespace
}  // namespace xbase
