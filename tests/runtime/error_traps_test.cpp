// The error guard: what a trap receives, the default trap, shutdown, and
// replacing the trap for one operation.
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>
#include <stdexcept>

#include "runtime/error_traps.h"
#include "support/qt/qt_helpers.h"
#include "xbase/error.h"

using runtime::TrapAction;
using runtime::TrapInfo;

namespace {

// A screen's event handler that fails in the engine.
void onPrintClicked(runtime::Runtime& rt, int& lineOfGuard) {
  // The trap reports the line of the guard call, so the two statements must stay on adjacent
  // lines.
  lineOfGuard = __LINE__ + 1;
  rt.traps().guard([&] { throw xbase::Error(1, "File 'pots.dbf' does not exist"); });
}

// Installs a trap that records what it receives and returns the current value of answer, so a test
// picks the outcome by setting answer before the guard runs. The program name in the records comes
// from the variable progname set here.
class ErrorTrapsTest : public ::testing::Test {
 protected:
  ErrorTrapsTest() {
    t->vars().set("progname", xbase::Value("GA628/14"));
    t->traps().install([this](const TrapInfo& info) {
      trapped.push_back(info);
      return answer;
    });
  }
  testsupport::TestRuntime t;
  std::vector<TrapInfo> trapped;
  TrapAction answer = TrapAction::GoOn;
};

}  // namespace

TEST_F(ErrorTrapsTest, EngineErrorReachesTheTrapWithItsFacts) {
  int line = 0;
  onPrintClicked(t.rt(), line);
  ASSERT_EQ(trapped.size(), 1u);
  const TrapInfo& info = trapped[0];
  EXPECT_EQ(info.program, "GA628/14");
  EXPECT_EQ(info.number, 1);
  EXPECT_EQ(info.message, "File 'pots.dbf' does not exist");
  EXPECT_EQ(info.line, line);
  EXPECT_NE(info.routine.find("onPrintClicked"), std::string::npos) << info.routine;
  EXPECT_EQ(info.routine.find('('), std::string::npos) << "the name only: " << info.routine;
  EXPECT_NE(info.file.find("error_traps_test.cpp"), std::string::npos);
  // Nothing was noted inside the guard, so there is no statement text to report.
  EXPECT_TRUE(info.statement.empty());
  EXPECT_FALSE(t->traps().shutdownRequested());
}

TEST_F(ErrorTrapsTest, NotedStatementGivesTextAndLineOfTheFailingStatement) {
  int line = 0;
  bool finished = t->traps().guard([&] {
    t->traps().note("USE plants");
    // Replaces the first note. The error is raised two lines further down by the variable lookup,
    // yet the trap must report this text and this line, which __LINE__ - 1 yields below.
    t->traps().note("SELECT pots");
    line = __LINE__ - 1;
    t->vars().get("nosuchvar");
  });
  EXPECT_FALSE(finished);
  ASSERT_EQ(trapped.size(), 1u);
  EXPECT_EQ(trapped[0].number, 12);
  EXPECT_EQ(trapped[0].message, "Variable 'NOSUCHVAR' is not found");
  EXPECT_EQ(trapped[0].statement, "SELECT pots");
  EXPECT_EQ(trapped[0].line, line);

  // The note belongs to that guard only.
  t->traps().guard([] { throw std::runtime_error("boom"); });
  ASSERT_EQ(trapped.size(), 2u);
  EXPECT_EQ(trapped[1].number, 1098) << "an error the engine did not raise";
  EXPECT_EQ(trapped[1].message, "boom");
  EXPECT_TRUE(trapped[1].statement.empty());
}

TEST_F(ErrorTrapsTest, BodyWithoutErrorRunsToItsEndAndTrapsNothing) {
  int steps = 0;
  EXPECT_TRUE(t->traps().guard([&] { ++steps; ++steps; }));
  EXPECT_EQ(steps, 2);
  EXPECT_TRUE(trapped.empty());
}

TEST_F(ErrorTrapsTest, InnerGuardTrapsAndTheOuterHandlerGoesOn) {
  std::vector<std::string> done;
  t->traps().guard([&] {
    t->traps().guard([] { throw xbase::Error(1705, "File access is denied"); });
    // Reached because the inner guard ends the error at its own call; the outer guard sees no
    // failure.
    done.push_back("after the risky statement");
  });
  ASSERT_EQ(trapped.size(), 1u);
  EXPECT_EQ(trapped[0].number, 1705);
  EXPECT_EQ(done, std::vector<std::string>{"after the risky statement"});
}

TEST_F(ErrorTrapsTest, ShutdownAnswerRunsTheHostsShutdown) {
  int shutdowns = 0;
  // Counting stands in for what a host would do to end the program.
  t->traps().setShutdown([&] { ++shutdowns; });
  answer = TrapAction::Shutdown;
  t->traps().guard([] { throw xbase::Error(1002, "Device is not ready"); });
  EXPECT_EQ(shutdowns, 1);
  EXPECT_TRUE(t->traps().shutdownRequested());
}

TEST_F(ErrorTrapsTest, AfterAShutdownLaterErrorsAreNotTrappedAgain) {
  int shutdowns = 0;
  t->traps().setShutdown([&] { ++shutdowns; });
  answer = TrapAction::Shutdown;
  t->traps().guard([] { throw xbase::Error(1002, "Device is not ready"); });
  // The second error is neither passed to the trap nor thrown on: guard just returns false, and
  // both counts stay at one.
  EXPECT_FALSE(t->traps().guard([] { throw xbase::Error(13, "Alias 'POTS' is not found"); }));
  EXPECT_EQ(trapped.size(), 1u);
  EXPECT_EQ(shutdowns, 1);
}

TEST_F(ErrorTrapsTest, ReturnToEventLoopAbandonsEveryGuardOfTheSameEventLoop) {
  answer = TrapAction::ReturnToEventLoop;
  std::vector<std::string> done;
  const bool finished = t->traps().guard([&] {
    t->traps().guard([&] {
      // Only this innermost guard calls the trap. The answer then unwinds the two guards around it
      // without trapping again, so neither push_back runs and the outermost guard returns false.
      t->traps().guard([] { throw xbase::Error(10, "Syntax error"); });
      done.push_back("inner");
    });
    done.push_back("outer");
  });
  EXPECT_FALSE(finished);
  EXPECT_TRUE(done.empty());
  ASSERT_EQ(trapped.size(), 1u);

  // A handler run by a nested event loop (a modal screen) goes back to that
  // loop; the handler that opened the modal screen goes on.
  t->traps().guard([&] {
    QEventLoop loop;
    // With no delay the timer still fires only once loop.exec() runs, which puts the guards inside
    // it one event loop deeper than the opener's guard.
    QTimer::singleShot(0, &loop, [&] {
      EXPECT_FALSE(t->traps().guard([&] {
        t->traps().guard([] { throw xbase::Error(10, "Syntax error"); });
        done.push_back("modal handler after the error");
      }));
      // Runs because the outermost guard of this loop has absorbed the unwinding; without the
      // quit, exec would not return.
      loop.quit();
    });
    loop.exec();
    done.push_back("opener after the modal loop");
  });
  // The single entry also shows that the modal handler's line after its failing guard was skipped.
  EXPECT_EQ(done, std::vector<std::string>{"opener after the modal loop"});
  EXPECT_EQ(trapped.size(), 2u);
}

TEST_F(ErrorTrapsTest, ScopeReplacesTheTrapForOneOperation) {
  std::vector<int> silent;
  {
    // The replacement lasts as long as this object. The closing brace ends it and brings back the
    // fixture's trap, so error 41 lands in silent and error 15 in trapped.
    runtime::ErrorTraps::Scope scope(t->traps(), [&](const TrapInfo& i) {
      silent.push_back(i.number);
      return TrapAction::GoOn;
    });
    t->traps().guard([] { throw xbase::Error(41, "Memo file is missing"); });
  }
  t->traps().guard([] { throw xbase::Error(15, "Not a table"); });
  EXPECT_EQ(silent, std::vector<int>{41});
  ASSERT_EQ(trapped.size(), 1u);
  EXPECT_EQ(trapped[0].number, 15);
}

TEST_F(ErrorTrapsTest, TrappingOffLetsTheErrorThrough) {
  // With trapping off, guard no longer catches: the error arrives at the caller with its own type.
  t->traps().setEnabled(false);
  EXPECT_THROW(t->traps().guard([] { throw xbase::Error(10, "Syntax error"); }), xbase::Error);
  EXPECT_TRUE(trapped.empty());
}

TEST(DefaultTrap, ShowsTheNumberAndMessageThenGoesOn) {
  testsupport::TestRuntime t;
  // Scripted before the guard, as the box is answered while the guard is still running. No trap is
  // installed in this test, so the default one must build this text from number and message.
  t.messages().expect({"Error 13\r\rAlias 'POTS' is not found", std::string("Warning"), runtime::MsgAnswer::Ok});
  int after = 0;
  t->traps().guard([] { throw xbase::Error(13, "Alias 'POTS' is not found"); });
  ++after;
  EXPECT_EQ(after, 1);
  ASSERT_EQ(t.messages().shown().size(), 1u);
  EXPECT_EQ(t.messages().shown()[0].icon, runtime::MsgIcon::Exclamation);
  EXPECT_FALSE(t->traps().shutdownRequested());
}

TEST(DefaultTrap, FailureInsideTheTrapIsReportedByTheDefaultBox) {
  testsupport::TestRuntime t;
  // This trap fails while handling error 114. The box then shows the trap's own error 1, and guard
  // still returns false instead of letting either error out.
  t->traps().install([](const TrapInfo&) -> TrapAction { throw xbase::Error(1, "File 'errfile.dbf' does not exist"); });
  t.messages().expect("Error 1\r\rFile 'errfile.dbf' does not exist");
  EXPECT_FALSE(t->traps().guard([] { throw xbase::Error(114, "Index does not match"); }));
}
