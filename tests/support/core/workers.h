// Child processes for tests of what other workstations do to the same files:
// several started together, each waiting until every one is forked, then
// running its part and exiting with its return value; or one child whose work
// runs while the test goes on.
//
//   for (int status : runWorkersTogether(3, [&](int worker) { return addRows(worker); }))
//     EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
//   const pid_t writer = startChild([&] { addRow(); });
//   ...
//   EXPECT_TRUE(exitedWell(waitForChild(writer)));
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <vector>

namespace testsupport {

// The wait status of each child, as waitpid gives it; -1 for a child that
// could not be forked or waited for.
inline std::vector<int> runWorkersTogether(int count, const std::function<int(int worker)>& work) {
  int start[2];
  if (::pipe(start) != 0) return std::vector<int>(static_cast<size_t>(count), -1);
  std::vector<pid_t> children;
  for (int w = 0; w < count; ++w) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(start[1]);
      char go;
      // Released when the parent closes its end: read sees the end of the pipe.
      ::_exit(::read(start[0], &go, 1) == 0 ? work(w) : 3);
    }
    children.push_back(pid);
  }
  ::close(start[0]);
  ::close(start[1]);   // release every worker at once
  std::vector<int> statuses;
  for (pid_t pid : children) {
    int status = -1;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) status = -1;
    statuses.push_back(status);
  }
  return statuses;
}

// One child running `work`: it exits 0 when work returns and 1 when it throws.
// -1 when no child could be forked.
inline pid_t startChild(const std::function<void()>& work) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    int status = 0;
    try {
      work();
    } catch (...) {
      status = 1;
    }
    ::_exit(status);
  }
  return pid;
}

// The wait status of a child, as waitpid gives it; -1 when it cannot be waited for.
inline int waitForChild(pid_t pid) {
  int status = -1;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
  return status;
}

inline bool exitedWell(int status) { return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0; }

}  // namespace testsupport
