// Child processes started together, for tests of what several workstations
// do at the same moment: each child waits until every one is forked, then
// runs its part and exits with its return value.
//
//   for (int status : runWorkersTogether(3, [&](int worker) { return addRows(worker); }))
//     EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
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

}  // namespace testsupport
