// Write faults injected at the 1st, 2nd, ... disk write of an append and of a
// replace: after each, the table opens, its earlier records are intact, the
// structure check finds nothing worse than records beyond the header count,
// and the table takes new writes.
#include <gtest/gtest.h>

#include "support/core/temp_dir.h"
#include "xbase/error.h"
#include "xbase/session.h"
#include "xbase/storage.h"
#include "xbase/table_file.h"

using namespace xbase;

namespace {

struct FaultAt {
  explicit FaultAt(int n) {
    setWriteFaultHook([this, n](const std::string&, uint64_t, size_t) { return ++writes == n; });
  }
  ~FaultAt() { setWriteFaultHook({}); }
  int writes = 0;
};

void expectSound(WorkArea& t, const std::string& what) {
  for (const auto& problem : t.file().check())
    EXPECT_NE(problem.find("whole records but the header counts"), std::string::npos) << what << ": " << problem;
}

TEST(WriteFaults, EveryWriteOfAnAppendOrReplaceCanFailSafely) {
  struct Operation {
    const char* name;
    std::function<void(WorkArea&)> run;
  } operations[] = {
      {"append with memo", [](WorkArea& t) { t.append({{"code", Value(4)}, {"notes", Value(std::string(150, 'n'))}}); }},
      {"replace growing the memo", [](WorkArea& t) { t.go(2); t.replace({{"code", Value(20)}, {"notes", Value(std::string(300, 'g'))}}); }},
      {"replace in place", [](WorkArea& t) { t.go(3); t.replace("notes", Value("short")); }},
  };
  for (const auto& op : operations) {
    bool completed = false;
    for (int n = 1; !completed && n < 20; ++n) {
      SCOPED_TRACE(std::string(op.name) + ", fault at write " + std::to_string(n));
      testsupport::TempDir dir;
      {
        Session s;
        WorkArea& t = s.create(dir.file("t"), TableSpec{{{"code", 'N', 5}, {"notes", 'M'}}, {}});
        for (int i = 1; i <= 3; ++i) t.append({{"code", Value(i)}, {"notes", Value("memo " + std::to_string(i))}});
      }
      {
        Session s;
        WorkArea& t = s.use(dir.file("t"));
        FaultAt fault(n);
        try {
          op.run(t);
          completed = fault.writes < n;  // the operation needed fewer writes: every fault point was tried
        } catch (const Error& e) {
          EXPECT_EQ(e.number(), kWriteError) << e.what();
        }
      }
      Session s;
      WorkArea& t = s.use(dir.file("t"));
      ASSERT_GE(t.reccount(), 3u);
      for (uint32_t r = 1; r <= 3; ++r) {
        t.go(r);
        const double code = t.getNumber("code");
        const std::string notes = t.getString("notes");
        // Each record holds its old or its new values, never a mixture of broken bytes.
        EXPECT_TRUE(code == r || (r == 2 && code == 20)) << code;
        EXPECT_TRUE(notes == "memo " + std::to_string(r) || (r == 2 && notes == std::string(300, 'g')) ||
                    (r == 3 && notes == "short"))
            << notes;
      }
      expectSound(t, op.name);
      t.append({{"code", Value(9)}, {"notes", Value(std::string(200, 'z'))}});
      t.goBottom();
      EXPECT_EQ(t.getString("notes"), std::string(200, 'z'));
      EXPECT_TRUE(t.file().check().empty());
    }
    EXPECT_TRUE(completed) << op.name;
  }
}

}  // namespace
