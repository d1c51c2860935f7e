// Two workstations adding gardener profiles at once: separate processes
// (fork), each with its own run-time and open files, released together, add
// profiles through addGardener. Every profile number must be taken once only.
#include <cstdio>
#include <set>

#include <gtest/gtest.h>

#include "containers/gardener_profile.h"
#include "containers/gardener_rows.h"
#include "runtime/scripted_messages.h"
#include "support/core/workers.h"

namespace {

constexpr int kWorkers = 3;
constexpr int kAddsEach = 30;

int addProfiles(const std::string& fipath, int worker) {
  try {
    runtime::Runtime rt(std::make_unique<runtime::ScriptedMessages>());
    rt.vars().set("fipath", xbase::Value(fipath));
    rt.data().use(schema::tablePath(fipath, "gardener"), "gardener");
    rt.data().deleted = true;
    for (int i = 0; i < kAddsEach; ++i)
      containers::addGardener(rt, "P", {.firstname = "Worker " + std::to_string(worker) + " " + std::to_string(i)});
  } catch (const std::exception& e) {
    std::fprintf(stderr, "worker %d: %s\n", worker, e.what());
    return 1;
  }
  return 0;
}

TEST(GardenerConcurrency, ProcessesAddingAtOnceNeverShareANumber) {
  testsupport::GardenerFixture f;
  const std::string fipath = f.db.path() + "/";
  f.addProfile({.grno = 1, .code = "G", .first = "Ann", .surname = "Lee"});
  f.rt->data().closeAll();

  for (int status : testsupport::runWorkersTogether(kWorkers, [&](int w) { return addProfiles(fipath, w); }))
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "worker exit status " << status;
  std::set<long long> numbers;
  xbase::WorkArea& g = f.area("gardener");
  for (g.goTop(); !g.eof(); g.skip()) numbers.insert(g.get("grno").asInt());
  const size_t total = 1 + kWorkers * kAddsEach;
  EXPECT_EQ(g.reccount(), total);
  EXPECT_EQ(numbers.size(), total);
  EXPECT_EQ(*numbers.rbegin(), static_cast<long long>(20 + kWorkers * kAddsEach - 1));
}

}  // namespace
