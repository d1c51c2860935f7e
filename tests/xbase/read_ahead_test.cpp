// The read path's read-ahead: scans that cross its chunk and window edges
// read every record and memo whole, goTop/go/seek show another user's
// replaces (also of memos rewritten in place), a scan reaching the end sees
// another user's appends, and this process's writes through any alias are
// seen at once.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "support/core/temp_dir.h"
#include "xbase/session.h"
#include "xbase/table_file.h"

using namespace xbase;

namespace {

TableSpec plantsTable() { return TableSpec{{{"code", 'N', 8}, {"notes", 'M'}}, {{"code", "code"}}}; }

// Memo lengths that straddle the first read (512 bytes), the window (64 KiB) and empty memos.
std::string notesFor(int code) {
  if (code == 4000) return std::string(70000, 'w');
  if (code % 97 == 0) return {};
  if (code % 7 == 0) return std::string(500 + code % 40, char('a' + code % 26));
  return "notes " + std::to_string(code);
}

constexpr int kRecords = 12000;  // more records than one read-ahead chunk holds

class ReadAhead : public ::testing::Test {
 protected:
  void SetUp() override {
    Session s;
    WorkArea& t = s.create(path, plantsTable());
    for (int code = 1; code <= kRecords; ++code) t.append({{"code", Value(code)}, {"notes", Value(notesFor(code))}});
    for (int code = 3; code <= kRecords; code += 1000) {
      t.go(code);
      t.deleteRecord();
    }
  }
  testsupport::TempDir dir;
  const std::string path = dir.file("plants.dbf");
};

TEST_F(ReadAhead, ScansReadEveryRecordAndMemoWhole) {
  Session s;
  WorkArea& t = s.use(path);
  struct Scan {
    const char* how;
    std::string order;
    bool deleted;
  } scans[] = {{"record order", "", false}, {"record order, DELETED on", "", true}, {"index order", "code", false}};
  for (const auto& scan : scans) {
    SCOPED_TRACE(scan.how);
    s.deleted = scan.deleted;
    t.setOrder(scan.order);
    int expected = 1, seen = 0;
    for (t.goTop(); !t.eof(); t.skip(), ++expected) {
      if (scan.deleted && expected % 1000 == 3) ++expected;
      ASSERT_EQ(t.getNumber("code"), expected);
      ASSERT_EQ(t.getString("notes"), notesFor(expected)) << "record " << expected;
      ++seen;
    }
    EXPECT_EQ(seen, scan.deleted ? kRecords - kRecords / 1000 : kRecords);
  }
  s.deleted = false;
  // A whole walk backwards in index order reads out of record order, through the
  // blocks it keeps for the scan.
  t.setOrder("code");
  int expected = kRecords;
  for (t.goBottom(); !t.bof() && expected > 0; t.skip(-1), --expected) {
    ASSERT_EQ(t.getNumber("code"), expected);
    ASSERT_EQ(t.getString("notes"), notesFor(expected)) << "record " << expected;
  }
  EXPECT_EQ(expected, 0);
  // Backwards and by record number, away from any sequential scan.
  t.setOrder("");
  t.goBottom();
  for (int code = kRecords; code > kRecords - 50; --code, t.skip(-1)) ASSERT_EQ(t.getString("notes"), notesFor(code));
  for (int code : {4000, 7, 5000, 1, kRecords}) {
    t.go(code);
    EXPECT_EQ(t.getString("notes"), notesFor(code));
  }
  // The bulk reader through the memo window.
  TableFile& file = t.file();
  const int notes = t.fieldIndex("notes");
  int n = 0;
  file.forEachRecord([&](uint32_t recno, const std::string& record) {
    EXPECT_EQ(file.decode(record, notes, TableFile::MemoRead::Ahead).character(), notesFor(int(recno)));
    return ++n > 0;
  });
  EXPECT_EQ(n, kRecords);
}

TEST_F(ReadAhead, PositioningShowsAnotherUsersReplacesAndScansSeeTheirAppends) {
  Session mine;
  WorkArea& t = mine.use(path);
  t.goTop();
  for (int i = 0; i < 20; ++i) {
    (void)t.getString("notes");  // fills the record and memo read-ahead
    t.skip();
  }
  t.setOrder("code");
  for (int code : {40, 30, 2}) {  // fills blocks of the scan cache with these records
    t.go(code);
    t.skip(-1);
    t.skip();
    ASSERT_EQ(t.getNumber("code"), code);
  }
  t.setOrder("");
  {
    Session other;  // its own descriptors, as another process has
    WorkArea& o = other.use(path);
    o.go(30);
    o.replace({{"code", Value(-30)}, {"notes", Value(std::string("NOTES 30"))}});  // same length: memo rewritten in place
    o.go(2);
    o.replace("code", Value(-2));
    o.append({{"code", Value(kRecords + 1)}, {"notes", Value(std::string("appended"))}});
  }
  struct Move {
    const char* how;
    std::function<void()> move;
    double code;
    std::string notes;
  } moves[] = {
      {"go", [&] { t.go(30); }, -30, "NOTES 30"},
      {"goTop then skip", [&] { t.goTop(); t.skip(); }, -2, notesFor(2)},
      {"seek", [&] { t.setOrder("code"); t.seek(Value(-30)); t.setOrder(""); }, -30, "NOTES 30"},
  };
  for (const auto& m : moves) {
    SCOPED_TRACE(m.how);
    m.move();
    EXPECT_EQ(t.getNumber("code"), m.code);
    EXPECT_EQ(t.getString("notes"), m.notes);
  }
  // The scan runs on to the record appended after it started.
  t.go(kRecords - 1);
  t.skip();
  t.skip();
  ASSERT_FALSE(t.eof());
  EXPECT_EQ(t.getString("notes"), "appended");
  t.skip();
  EXPECT_TRUE(t.eof());
  EXPECT_EQ(t.recno(), uint32_t(kRecords + 2));
}

TEST_F(ReadAhead, WritesOfThisProcessAreSeenThroughEveryAlias) {
  Session s;
  WorkArea& a = s.use(path, "a");
  WorkArea& b = s.use(path, "b");
  a.go(10);
  b.go(10);
  EXPECT_EQ(a.getString("notes"), notesFor(10));
  b.replace({{"code", Value(-10)}, {"notes", Value(std::string("changed through b"))}});
  EXPECT_EQ(a.getNumber("code"), -10);  // same record, no move
  EXPECT_EQ(a.getString("notes"), "changed through b");
  // A scan in a, with b writing ahead of it.
  a.goTop();
  for (int i = 1; i < 40; ++i) a.skip();
  b.go(41);
  b.replace("notes", Value(std::string("ahead of the scan")));
  a.skip();
  EXPECT_EQ(a.recno(), 41u);
  EXPECT_EQ(a.getString("notes"), "ahead of the scan");
  a.replace("code", Value(-41));
  EXPECT_EQ(a.getNumber("code"), -41);
}

TEST_F(ReadAhead, WritesOfThisProcessAreSeenByAWalkInIndexOrder) {
  Session{}.use(path, "", OpenMode::Exclusive).indexOn({"codedown", "code", "", false, true});
  Session s;
  WorkArea& a = s.use(path, "a");
  WorkArea& b = s.use(path, "b");
  for (bool descending : {false, true}) {
    SCOPED_TRACE(descending ? "descending" : "ascending");
    a.setOrder(descending ? "codedown" : "code");
    const int step = descending ? -1 : 1, start = descending ? kRecords - 100 : 100;
    a.goTop();
    while (a.getNumber("code") != start) a.skip();
    b.go(uint32_t(start + 2 * step));
    b.replace("notes", Value(std::string("ahead of the walk")));
    b.go(uint32_t(start + 4 * step));
    b.replace("code", Value(-start));  // its entry moves behind the walk
    std::vector<double> met;
    for (int i = 0; i < 5; ++i, a.skip()) met.push_back(a.getNumber("code"));
    EXPECT_EQ(met, (std::vector<double>{double(start), double(start + step), double(start + 2 * step),
                                        double(start + 3 * step), double(start + 5 * step)}));
    a.skip(-3);
    EXPECT_EQ(a.getString("notes"), "ahead of the walk");
  }
}

// A walk's entries ahead are its own: a move that lands on a hidden entry goes on from
// that entry, never from where the walk stood.
TEST_F(ReadAhead, MovesOntoAHiddenEntryGoOnFromItNotFromTheWalk) {
  Session other;  // deletes the first record behind this session's back
  WorkArea& o = other.use(path);
  o.go(1);
  o.deleteRecord();
  Session s;
  s.deleted = s.near = true;
  WorkArea& t = s.use(path);
  t.setOrder("code");
  struct Move {
    const char* what;
    std::function<void()> move;
    double lands;
  } moves[] = {{"goTop onto a deleted first record", [&] { t.goTop(); }, 2},
               {"seek near onto a deleted record", [&] { t.seek(Value(1002.5)); }, 1004}};
  for (const auto& m : moves) {
    SCOPED_TRACE(m.what);
    for (t.goTop(); t.getNumber("code") < 990;) t.skip();
    m.move();
    EXPECT_EQ(t.getNumber("code"), m.lands);
  }
}

// The records a walk's run holds are the walk's own too: goTop onto the entry the walk
// stands on shows that another user deleted its record meanwhile.
TEST_F(ReadAhead, GoTopShowsADeleteMadeWhileTheWalkStoodOnTheRecord) {
  Session s;
  s.deleted = true;
  WorkArea& t = s.use(path);
  t.setOrder("code");
  for (t.goTop(); t.getNumber("code") < 5;) t.skip();
  while (t.getNumber("code") > 1) t.skip(-1);  // back onto the first record, by a run
  Session other;
  WorkArea& o = other.use(path);
  o.go(1);
  o.deleteRecord();
  t.goTop();
  EXPECT_EQ(t.getNumber("code"), 2);
}

// A walk in index order over more records than the scan cache first holds: every
// record comes whole and right while its blocks move to the cache's larger memory and
// are read many at a time, also the records another user appends half way, which lie
// in the last block, held in part before they came.
TEST(ReadAheadInIndexOrder, EveryRecordOfALargerTableComesRight) {
  testsupport::TempDir dir;
  const std::string path = dir.file("scattered.dbf");
  constexpr int kCount = 20000;  // about 800 KB of records
  const TableSpec spec{{{"key", 'C', 10}, {"body", 'C', 30}}, {{"key", "key"}}};
  const auto add = [](WorkArea& t, const std::string& key) {
    t.append({{"key", Value(key)}, {"body", Value(key + key + key)}});
  };
  {
    Session s;
    WorkArea& t = s.create(path, spec);
    char key[11];
    for (int i = 0; i < kCount; ++i) {
      std::snprintf(key, sizeof key, "%010d", (i * 7919) % 20011);
      add(t, key);
    }
  }
  Session s;
  WorkArea& t = s.use(path);
  t.setOrder("key");
  int seen = 0;
  std::string last;
  for (t.goTop(); !t.eof(); t.skip(), ++seen) {
    const std::string key = t.getString("key");
    ASSERT_EQ(t.getString("body"), key + key + key) << "record " << t.recno();
    ASSERT_LT(last, key);
    last = key;
    if (seen == kCount / 2) {
      Session other;
      WorkArea& o = other.use(path);
      for (const char* k : {"zz00000001", "zz00000002", "zz00000003"}) add(o, k);
    }
  }
  EXPECT_EQ(seen, kCount + 3);
  EXPECT_EQ(last, "zz00000003");
}

}  // namespace
