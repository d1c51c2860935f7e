// Ending the session: the ordinary way through the shutdown handler, a
// session ended only once, and the handler taken away by the fatal path.
#include <gtest/gtest.h>

#include <vector>

#include "runtime/session_end.h"

namespace {

struct Recorder {
  runtime::SessionEnd end;
  std::vector<int> quits;
  Recorder() {
    end.setQuit([this](int status) { quits.push_back(status); });
  }
};

TEST(SessionEnd, LeavingTheHostRunsTheShutdownHandlerWhichEndsTheSession) {
  Recorder r;
  int handlerRuns = 0;
  r.end.setShutdownHandler([&] {
    ++handlerRuns;
    r.end.end(0);
  });
  r.end.userLeaves();
  EXPECT_EQ(handlerRuns, 1);
  EXPECT_EQ(r.quits, std::vector<int>{0});
  r.end.end(runtime::kFatalExitStatus);   // a second end changes nothing
  EXPECT_EQ(r.quits, std::vector<int>{0});
  EXPECT_EQ(r.end.status(), 0);
}

TEST(SessionEnd, WithoutAHandlerOrWithAHandlerThatDoesNotQuitTheSessionStillEnds) {
  for (bool withHandler : {false, true}) {
    Recorder r;
    if (withHandler) r.end.setShutdownHandler([] {});   // a MYshutdown that finds pudoshutcode false
    r.end.userLeaves();
    EXPECT_EQ(r.quits, std::vector<int>{0}) << withHandler;
    EXPECT_TRUE(r.end.ended());
  }
}

TEST(SessionEnd, TheFatalPathRemovesTheHandlerAndEndsWithANonZeroStatus) {
  Recorder r;
  int handlerRuns = 0;
  r.end.setShutdownHandler([&] { ++handlerRuns; });
  r.end.removeShutdownHandler();
  EXPECT_FALSE(r.end.hasShutdownHandler());
  r.end.end(runtime::kFatalExitStatus);
  EXPECT_EQ(handlerRuns, 0);
  EXPECT_EQ(r.quits, std::vector<int>{runtime::kFatalExitStatus});
}

}  // namespace
