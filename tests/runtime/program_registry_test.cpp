// Program codes and launching.
#include <gtest/gtest.h>

#include "runtime/error_traps.h"
#include "runtime/program_registry.h"
#include "support/qt/qt_helpers.h"
#include "xbase/error.h"

TEST(ProgramRegistry, LaunchRunsTheEntryWithTheRuntime) {
  testsupport::TestRuntime t;
  runtime::Runtime* seen = nullptr;
  // The entry keeps the address of the runtime it is given, so the check below proves it is the
  // same object and not a copy.
  t->programs().add("GA628", [&](runtime::Runtime& rt) { seen = &rt; });
  // Codes are looked up without regard to case, while codes() lists them as they were added.
  EXPECT_TRUE(t->programs().contains("ga628"));
  EXPECT_TRUE(t->programs().launch("Ga628"));
  EXPECT_EQ(seen, &t.rt());
  EXPECT_EQ(t->programs().codes(), std::vector<std::string>{"GA628"});
}

TEST(ProgramRegistry, UnknownCodeIsReportedAndNotRun) {
  testsupport::TestRuntime t;
  // Scripted before the launch, because the warning is shown and answered inside launch().
  t.messages().expect({"Program GA999 not found", std::string("Warning"), runtime::MsgAnswer::Ok});
  EXPECT_FALSE(t->programs().launch("GA999"));
  EXPECT_EQ(t.messages().shown().at(0).icon, runtime::MsgIcon::Exclamation);
}

TEST(ProgramRegistry, ErrorInsideTheEntryGoesToTheTrap) {
  testsupport::TestRuntime t;
  std::vector<int> trapped;
  // The trap answers GoOn, yet launch() still returns false: the error stops the entry and does
  // not reach the caller.
  t->traps().install([&](const runtime::TrapInfo& i) {
    trapped.push_back(i.number);
    return runtime::TrapAction::GoOn;
  });
  t->programs().add("GA628", [](runtime::Runtime&) { throw xbase::Error(1, "File 'plants.dbf' does not exist"); });
  EXPECT_FALSE(t->programs().launch("GA628"));
  EXPECT_EQ(trapped, std::vector<int>{1});
}
