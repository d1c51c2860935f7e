// Writes that fail in a tag update leave the table as it was: an append, a
// replace (with a memo rewritten in its blocks) and a delete on a table with
// three tags, failing in the third tag (disk full, damaged index) or unable to
// take the index lock, and an append failing at each of its disk writes. After the failure the file's bytes,
// record count and every tag are what they were, check finds nothing, and the
// same write then succeeds once (no duplicate for the retry).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>

#include "support/core/temp_dir.h"
#include "xbase/cdx_pager.h"
#include "xbase/error.h"
#include "xbase/session.h"
#include "xbase/storage.h"
#include "xbase/table_file.h"

using namespace xbase;

namespace {

// A tag's storage that refuses every change with the given error, as a full
// disk or a damaged page would; reads go to the real storage.
class RefusingStore final : public OrderStore {
 public:
  RefusingStore(OrderStore& real, int error) : real_(real), error_(error) {}
  const TagSpec& spec() const override { return real_.spec(); }
  const KeyFormat& format() const override { return real_.format(); }
  std::optional<IndexEntry> first() override { return real_.first(); }
  std::optional<IndexEntry> last() override { return real_.last(); }
  std::optional<IndexEntry> lowerBound(const std::string& k, uint32_t r) override { return real_.lowerBound(k, r); }
  std::optional<IndexEntry> before(const std::string& k, uint32_t r) override { return real_.before(k, r); }
  std::optional<IndexEntry> next(const IndexEntry& e) override { return real_.next(e); }
  std::optional<IndexEntry> prev(const IndexEntry& e) override { return real_.prev(e); }
  bool containsKey(const std::string& k) override { return real_.containsKey(k); }
  void insert(const IndexEntry&) override { refuse(); }
  void remove(const IndexEntry&) override { refuse(); }
  void rebuild(std::vector<IndexEntry>, const ProgressFn&) override { refuse(); }

 private:
  [[noreturn]] void refuse() const { throw Error(error_, "injected failure of tag " + real_.spec().name); }
  OrderStore& real_;
  int error_;
};

// Another program's hold on the index lock (byte 0x7FFFFFFE of the .cdx).
class IndexLockHolder {
 public:
  explicit IndexLockHolder(const std::string& cdxPath) : fd_(::open(cdxPath.c_str(), O_RDWR | O_CLOEXEC)) {
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0x7FFFFFFE;
    fl.l_len = 1;
    EXPECT_EQ(::fcntl(fd_, F_OFD_SETLK, &fl), 0);
    cdx::Pager::setLockRetryMillis(30);
  }
  ~IndexLockHolder() {
    cdx::Pager::setLockRetryMillis(1000);
    ::close(fd_);
  }

 private:
  int fd_;
};

struct FaultAt {
  explicit FaultAt(int n) {
    setWriteFaultHook([this, n](const std::string&, uint64_t, size_t) { return ++writes == n; });
  }
  ~FaultAt() { setWriteFaultHook({}); }
  int writes = 0;
};

// Five records with a memo each, three tags; the third leaves deleted records out.
// Record 4's memo takes several blocks.
void makeTable(const std::string& path) {
  Session s;
  WorkArea& t = s.create(path, TableSpec{{{"code", 'N', 5}, {"name", 'C', 10}, {"born", 'D'}, {"notes", 'M'}},
                                         {TagSpec{"code", "code"}, TagSpec{"name", "UPPER(name)"},
                                          TagSpec{"born", "DTOS(born)", "!DELETED()"}}});
  for (int i = 1; i <= 5; ++i)
    t.append({{"code", Value(i)}, {"name", Value("plant " + std::to_string(i))},
              {"born", Value(Date::fromDtos("2020010" + std::to_string(i)))},
              {"notes", Value(i == 4 ? std::string(300, 'n') : "notes of plant " + std::to_string(i))}});
}

// Everything a failed write must leave as it was.
struct State {
  std::string dbf, fpt;
  uint32_t count = 0;
  std::vector<std::string> notes;
  std::vector<std::vector<IndexEntry>> tags;
  std::vector<std::string> problems;
  bool operator==(const State&) const = default;
};

State stateOf(const testsupport::TempDir& dir) {
  State st;
  st.dbf = dir.read("t.dbf");
  st.fpt = dir.read("t.fpt");
  Session s;
  WorkArea& t = s.use(dir.file("t.dbf"));
  st.count = t.reccount();
  for (t.goTop(); !t.eof(); t.skip()) st.notes.push_back(t.getString("notes"));
  for (TableTag* tag : t.file().tags()) {
    auto& entries = st.tags.emplace_back();
    for (auto e = tag->store->first(); e; e = tag->store->next(*e)) entries.push_back(*e);
  }
  st.problems = t.file().check();
  return st;
}

const struct Write {
  const char* name;
  std::function<void(WorkArea&)> run;
  uint32_t countAfter;
} kWrites[] = {
    {"append", [](WorkArea& t) {
       t.append({{"code", Value(6)}, {"name", Value("plant 6")}, {"born", Value(Date::fromDtos("20200106"))}});
     }, 6},
    {"replace", [](WorkArea& t) {  // the memo is rewritten in its own block
       t.go(2);
       t.replace({{"code", Value(20)}, {"name", Value("renamed")}, {"born", Value(Date::fromDtos("19990101"))},
                  {"notes", Value("new")}});
     }, 5},
    {"delete", [](WorkArea& t) { t.go(3); t.deleteRecord(); }, 5},
};

TEST(AtomicWrite, AWriteWhoseTagUpdateFailsLeavesTheTableAsItWas) {
  const struct Failure {
    const char* name;
    int error;
    bool lockHeld;  // another program holds the index lock; otherwise the third tag refuses
  } failures[] = {
      {"index lock held by another program", kFileInUseByAnother, true},
      {"disk full in the third tag", kWriteError, false},
      {"damaged third tag", kIndexMismatch, false},
  };
  for (const auto& f : failures) {
    for (const auto& w : kWrites) {
      SCOPED_TRACE(std::string(w.name) + ", " + f.name);
      testsupport::TempDir dir;
      makeTable(dir.file("t.dbf"));
      const State before = stateOf(dir);
      ASSERT_TRUE(before.problems.empty());
      {
        Session s;
        WorkArea& t = s.use(dir.file("t.dbf"));
        TableTag& third = *t.file().tags().at(2);
        RefusingStore refusing(*third.store, f.error);
        OrderStore* real = third.store;
        if (!f.lockHeld) third.store = &refusing;
        {
          std::optional<IndexLockHolder> holder;
          if (f.lockHeld) holder.emplace(t.file().indexPath());
          try {
            w.run(t);
            ADD_FAILURE() << "the write did not fail";
          } catch (const Error& e) {
            EXPECT_EQ(e.number(), f.error) << e.what();
          }
        }
        third.store = real;
        EXPECT_EQ(t.reccount(), before.count);
      }
      EXPECT_EQ(stateOf(dir), before);
      // The user's retry makes one record, not two.
      {
        Session s;
        w.run(s.use(dir.file("t.dbf")));
      }
      const State after = stateOf(dir);
      EXPECT_EQ(after.count, w.countAfter);
      EXPECT_NE(after.tags, before.tags);
      EXPECT_TRUE(after.problems.empty()) << after.problems.front();
    }
  }
}

TEST(AtomicWrite, AFailedReplaceGivesAMemoRewrittenInItsBlocksItsOldText) {
  testsupport::TempDir dir;
  makeTable(dir.file("t.dbf"));
  const State before = stateOf(dir);
  {
    Session s;
    WorkArea& t = s.use(dir.file("t.dbf"));
    TableTag& third = *t.file().tags().at(2);
    RefusingStore refusing(*third.store, kWriteError);
    OrderStore* real = third.store;
    third.store = &refusing;
    t.go(4);  // its memo of several blocks becomes one of a single block, then must come back
    EXPECT_THROW(t.replace({{"notes", Value("short")}, {"born", Value(Date::fromDtos("19990101"))}}), Error);
    third.store = real;
    EXPECT_EQ(t.getString("notes"), std::string(300, 'n'));
  }
  const State after = stateOf(dir);
  EXPECT_EQ(after.notes, before.notes);
  EXPECT_EQ(after.tags, before.tags);
  EXPECT_TRUE(after.problems.empty()) << after.problems.front();
}

TEST(AtomicWrite, AnAppendFailingAtAnyDiskWriteLeavesTheTableAsItWas) {
  bool completed = false;
  for (int n = 1; !completed && n < 40; ++n) {
    SCOPED_TRACE("fault at write " + std::to_string(n));
    testsupport::TempDir dir;
    makeTable(dir.file("t.dbf"));
    const State before = stateOf(dir);
    {
      Session s;
      WorkArea& t = s.use(dir.file("t.dbf"));
      FaultAt fault(n);
      try {
        kWrites[0].run(t);
        completed = fault.writes < n;
      } catch (const Error& e) {
        EXPECT_EQ(e.number(), kWriteError) << e.what();
      }
    }
    const State after = stateOf(dir);
    if (completed) {
      EXPECT_EQ(after.count, before.count + 1);
      EXPECT_TRUE(after.problems.empty()) << after.problems.front();
    } else {
      EXPECT_EQ(after, before);
    }
  }
  EXPECT_TRUE(completed);
}

}  // namespace
