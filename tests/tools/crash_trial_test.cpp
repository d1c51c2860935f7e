// Crash trials: the xbase program importing into a table, reindexing it or
// re-making one of its tags is killed with SIGKILL at a random moment; afterwards the table must open and
// check clean, at most after one `xbase repair`, keep every record it counted
// before, and keep its tags.
//
// The suite runs a few trials (seconds); XBASE_CRASH_TRIALS=N runs N, and
// XBASE_CRASH_SEED=S repeats a sequence of moments, XBASE_CRASH_SHOW=1 prints
// what check found before each repair.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <sstream>
#include <thread>

#include "support/core/temp_dir.h"
#include "xbase/session.h"
#include "xbase_cli/commands.h"

#ifdef XBASE_TOOL
namespace xbase_cli {
namespace {

using Clock = std::chrono::steady_clock;

struct Outcome {
  int code;
  std::string out;
};

Outcome xbase(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  int code = runXbase(args, out, err);
  return {code, out.str() + err.str()};
}

pid_t start(const std::vector<std::string>& args) {
  std::fflush(nullptr);  // a child must not write out the parent's buffered output again
  pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> argv{const_cast<char*>(XBASE_TOOL)};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    freopen("/dev/null", "w", stdout);
    freopen("/dev/null", "w", stderr);
    execv(XBASE_TOOL, argv.data());
    _exit(127);
  }
  return pid;
}

// How long a whole run of the command takes, to place the kills inside it.
Clock::duration timeOf(const std::vector<std::string>& args) {
  const auto t0 = Clock::now();
  int status = 0;
  waitpid(start(args), &status, 0);
  return Clock::now() - t0;
}

std::string csvRows(int first, int count) {
  std::string csv = "NAME,CODE,NOTES\n";
  for (int i = first; i < first + count; ++i)
    csv += "n" + std::to_string(i * 7919 % 1000) + "," + std::to_string(i) + "," + std::string(size_t(i % 90), 'm') + "\n";
  return csv;
}

int trials() {
  const char* n = std::getenv("XBASE_CRASH_TRIALS");
  return n ? std::atoi(n) : 16;
}

TEST(CrashTrial, AKilledImportReindexOrIndexLeavesATableThatChecksCleanAfterOneMend) {
  testsupport::TempDir dir;
  const std::string t = dir.file("t.dbf"), big = dir.write("big.csv", csvRows(1000, 3000));
  ASSERT_EQ(xbase({"create", t, "name:C:10", "code:N:6:0", "notes:M"}).code, kExitOk);
  ASSERT_EQ(xbase({"import", t, dir.write("seed.csv", csvRows(0, 300))}).code, kExitOk);
  ASSERT_EQ(xbase({"index", t, "name", "UPPER(NAME)"}).code, kExitOk);
  ASSERT_EQ(xbase({"index", t, "code", "CODE", "--for", "CODE % 3 = 0"}).code, kExitOk);
  // The table's files as seeded (300 records) and grown by the big import (3,300).
  struct Files {
    std::string dbf, fpt, cdx;
  };
  auto save = [&] { return Files{dir.read("t.dbf"), dir.read("t.fpt"), dir.read("t.cdx")}; };
  const Files seeded = save();
  ASSERT_EQ(xbase({"import", t, big}).code, kExitOk);
  const Files grown = save();
  auto restore = [&](const Files& f) {
    dir.write("t.dbf", f.dbf);
    dir.write("t.fpt", f.fpt);
    dir.write("t.cdx", f.cdx);
  };
  // The kinds of run that are killed, in turn, with the files each starts from and how
  // long a whole run takes.
  struct Run {
    const char* name;
    std::vector<std::string> args;
    const Files& from;
    Clock::duration time{};
  };
  std::vector<Run> runs = {{"import", {"import", t, big}, seeded},
                           {"reindex", {"reindex", t}, seeded},
                           {"index re-making a tag", {"index", t, "name", "UPPER(NAME)"}, grown}};
  for (Run& run : runs) {
    restore(run.from);
    run.time = timeOf(run.args);
  }

  const char* seedText = std::getenv("XBASE_CRASH_SEED");
  const unsigned seed = seedText ? unsigned(std::atol(seedText)) : std::random_device{}();
  std::mt19937 random(seed);
  int mended = 0, killedRunning = 0;
  for (int trial = 0; trial < trials(); ++trial) {
    const Run& run = runs[size_t(trial) % runs.size()];
    SCOPED_TRACE("seed " + std::to_string(seed) + ", trial " + std::to_string(trial) + " (" + run.name + ")");
    restore(run.from);
    const auto at = std::chrono::duration_cast<std::chrono::microseconds>(run.time) * (random() % 1000) / 1000;
    const pid_t pid = start(run.args);
    std::this_thread::sleep_for(at);
    killedRunning += waitpid(pid, nullptr, WNOHANG) == 0;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);

    Outcome check = xbase({"check", t});
    if (check.code != kExitOk) {
      ++mended;
      if (std::getenv("XBASE_CRASH_SHOW")) std::printf("%s", check.out.c_str());
      Outcome repair = xbase({"repair", t});
      ASSERT_EQ(repair.code, kExitOk) << check.out << repair.out;
      Outcome again = xbase({"check", t});
      ASSERT_EQ(again.code, kExitOk) << check.out << repair.out << again.out;
    }
    xbase::Session s;
    xbase::WorkArea& area = s.use(t);
    EXPECT_GE(area.reccount(), 300u);
    EXPECT_EQ(area.tags().size(), 2u);
  }
  std::printf("%d trials (seed %u): %d killed while running, %d needed a repair\n", trials(), seed, killedRunning,
              mended);
}

}  // namespace
}  // namespace xbase_cli
#endif
