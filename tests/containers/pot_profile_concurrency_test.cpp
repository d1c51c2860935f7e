// Two workstations adding containers at once: separate processes (fork), each
// with its own run-time and its own open files, released together, append
// profiles through addPot. Every container code must be taken once only.
#include <cstdio>
#include <set>

#include <gtest/gtest.h>

#include "containers/field_text.h"
#include "containers/pot_profile.h"
#include "support/qt/pots_fixture.h"
#include "runtime/scripted_messages.h"
#include "xbase/text_case.h"
#include "support/core/workers.h"

namespace {

constexpr int kWorkers = 3;
constexpr int kAddsEach = 40;

// The body of one worker process; returns its exit code.
int addContainers(const std::string& fipath, int worker) {
  try {
    runtime::Runtime rt(std::make_unique<runtime::ScriptedMessages>());
    rt.vars().set("fipath", xbase::Value(fipath));
    rt.data().use(schema::tablePath(fipath, "pots"), "pots");
    rt.data().deleted = true;
    for (int i = 0; i < kAddsEach; ++i) {
      containers::PotValues v;
      v.potTypeNo = 1;
      v.qty = 1;
      v.potde = "Worker " + std::to_string(worker) + " pot " + std::to_string(i);
      containers::addPot(rt, v);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "worker %d: %s\n", worker, e.what());
    return 1;
  }
  return 0;
}

TEST(PotProfileConcurrency, ProcessesAddingAtOnceNeverShareACode) {
  testsupport::PotsFixture db;
  const std::string fipath = db.db.path() + "/";
  db.addPot({.potcd = 1, .potTypeNo = 1, .potde = "Already there"});
  db.rt->data().closeAll();

  for (int status : testsupport::runWorkersTogether(kWorkers, [&](int w) { return addContainers(fipath, w); }))
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "worker exit status " << status;

  xbase::WorkArea& pots = db.area("pots");
  std::set<long long> codes;
  std::set<std::string> descriptions;
  for (pots.goTop(); !pots.eof(); pots.skip()) {
    codes.insert(pots.get("potcd").asInt());
    descriptions.insert(xbase::trimRight(pots.getString("potde")));
  }
  const size_t total = 1 + kWorkers * kAddsEach;
  EXPECT_EQ(pots.reccount(), total);
  EXPECT_EQ(descriptions.size(), total);
  ASSERT_EQ(codes.size(), total) << "a code was taken twice";
  EXPECT_EQ(*codes.begin(), 1);
  EXPECT_EQ(*codes.rbegin(), static_cast<long long>(total));   // 1..total, none skipped
}

}  // namespace
