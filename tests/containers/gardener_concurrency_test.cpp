// Two workstations adding gardener profiles at once: separate processes
// (fork), each with its own run-time and open files, released together, add
// profiles through addGardener. Every profile number must be taken once only.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <set>

#include <gtest/gtest.h>

#include "containers/gardener_profile.h"
#include "containers/gardener_rows.h"
#include "runtime/scripted_messages.h"

namespace {

constexpr int kWorkers = 3;
constexpr int kAddsEach = 30;

int addProfiles(const std::string& fipath, int worker, int startPipe) {
  char go;
  if (::read(startPipe, &go, 1) != 0) return 3;   // released when the parent closes its end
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

  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  std::vector<pid_t> workers;
  for (int w = 0; w < kWorkers; ++w) {
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(pipeEnds[1]);
      ::_exit(addProfiles(fipath, w, pipeEnds[0]));
    }
    workers.push_back(pid);
  }
  ::close(pipeEnds[0]);
  ::close(pipeEnds[1]);
  for (pid_t pid : workers) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "worker exit status " << status;
  }
  std::set<long long> numbers;
  xbase::WorkArea& g = f.area("gardener");
  for (g.goTop(); !g.eof(); g.skip()) numbers.insert(g.get("grno").asInt());
  const size_t total = 1 + kWorkers * kAddsEach;
  EXPECT_EQ(g.reccount(), total);
  EXPECT_EQ(numbers.size(), total);
  EXPECT_EQ(*numbers.rbegin(), static_cast<long long>(20 + kWorkers * kAddsEach - 1));
}

}  // namespace
