// The tally of a tag's entries against the keys its records call for: every kind of
// disagreement is reported, whatever the order the entries come in and wherever they
// stand in it (the first and the last entries included), and a read that starts again
// leaves nothing of its first part behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

#include "xbase/key_tally.h"

namespace xbase {
namespace {

constexpr uint32_t kRecords = 1000;
constexpr size_t kKeyLength = 6;
constexpr uint32_t kWantsNone = 5;    // left out by the tag's FOR
constexpr uint32_t kWantsOddKey = 6;  // its key has another length than the tag's

std::string keyOf(uint32_t recno) {
  std::string k = "K" + std::to_string(100000 + recno).substr(1);
  k.resize(kKeyLength, ' ');
  return k;
}

// The entries of a sound tag, in an order that is not the records' order.
std::vector<IndexEntry> soundEntries() {
  std::vector<IndexEntry> entries;
  for (uint32_t r = 1; r <= kRecords; ++r)
    if (r != kWantsNone && r != kWantsOddKey) entries.push_back({keyOf(r), r});
  std::shuffle(entries.begin(), entries.end(), std::mt19937(7));
  return entries;
}

struct Outcome {
  std::vector<uint32_t> unticked;
  std::vector<IndexEntry> unmatched;
};

Outcome tally(const std::vector<IndexEntry>& entries, bool readTwice) {
  KeyTally t(kRecords, kKeyLength);
  for (uint32_t r = 1; r <= kRecords; ++r)
    if (r == kWantsOddKey) t.want(r, "TOO LONG A KEY");
    else if (r != kWantsNone) t.want(r, keyOf(r));
  if (readTwice) {  // a first read of the sound tag, with a wrong entry, stopped near its end
    t.add({"WRONG ", 1});
    const std::vector<IndexEntry> before = soundEntries();
    for (size_t i = 0; i + 3 < before.size(); ++i) t.add(before[i]);
    t.restart();
  }
  for (const auto& e : entries) t.add(e);
  t.finish();
  return {t.unticked(), t.unmatched()};
}

struct Case {
  const char* name;
  std::function<void(std::vector<IndexEntry>&)> change;
  std::vector<uint32_t> unticked;  // besides kWantsOddKey, which no entry can tick
  std::vector<IndexEntry> unmatched;
};

TEST(KeyTally, ReportsEveryDisagreementWhereverItsEntryComes) {
  const Case cases[] = {
      {"a sound tag", [](auto&) {}, {}, {}},
      {"a record without its entry",
       [](auto& es) { std::erase_if(es, [](const IndexEntry& e) { return e.recno == 500; }); },
       {500},
       {}},
      {"an entry under a key its record does not have",
       [](auto& es) {
         for (auto& e : es)
           if (e.recno == 700) e.key = "OLDKEY";
       },
       {700},
       {{"OLDKEY", 700}}},
      {"a second entry for a record", [](auto& es) { es.insert(es.begin() + 300, {keyOf(4), 3}); }, {}, {{keyOf(4), 3}}},
      {"entries for no record, or not of the tag's length",
       [](auto& es) {
         es.push_back({keyOf(1), 0});
         es.insert(es.begin(), {keyOf(kWantsNone), kWantsNone});
         es.insert(es.begin() + 10, {keyOf(1), kRecords + 1});
         es.insert(es.begin() + 20, {"SHORT", 9});
       },
       {},
       {{keyOf(1), 0}, {keyOf(kWantsNone), kWantsNone}, {"SHORT", 9}, {keyOf(1), kRecords + 1}}},
      {"wrong keys in the first and the last entries",
       [](auto& es) {
         for (auto [recno, at] : {std::pair{11u, size_t(0)}, {12u, es.size() - 2}, {13u, es.size() - 1}}) {
           std::iter_swap(es.begin() + long(at), std::find_if(es.begin(), es.end(), [&](auto& e) { return e.recno == recno; }));
           es[at].key = "ZZZZZZ";
         }
       },
       {11, 12, 13},
       {{"ZZZZZZ", 11}, {"ZZZZZZ", 12}, {"ZZZZZZ", 13}}},
  };
  for (const bool readTwice : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (readTwice ? ", read twice" : ""));
      std::vector<IndexEntry> entries = soundEntries();
      c.change(entries);
      std::vector<uint32_t> unticked = c.unticked;
      unticked.push_back(kWantsOddKey);
      std::sort(unticked.begin(), unticked.end());
      const Outcome got = tally(entries, readTwice);
      EXPECT_EQ(got.unticked, unticked);
      EXPECT_EQ(got.unmatched, c.unmatched);
    }
  }
}

TEST(KeyTally, GivesBackTheKeyEachRecordCallsFor) {
  KeyTally t(3, kKeyLength);
  t.want(1, keyOf(1));
  t.want(3, "ODD");
  EXPECT_EQ(t.keyOf(1), keyOf(1));
  EXPECT_EQ(t.keyOf(2), std::nullopt);
  EXPECT_EQ(t.keyOf(3), std::nullopt);
  t.add({keyOf(1), 1});
  t.finish();
  EXPECT_EQ(t.keyOf(1), keyOf(1));  // ticked off, still known
  EXPECT_EQ(t.unticked(), std::vector<uint32_t>{3});
}

}  // namespace
}  // namespace xbase
