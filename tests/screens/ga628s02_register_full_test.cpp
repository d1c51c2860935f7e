// "Add" in the pot profile editor once the register is full: the container
// code field has five digits, so with code 99999 taken the editor says so in
// a message box and appends nothing.
#include <gtest/gtest.h>

#include "screens/ga628s02_fixture.h"

namespace {

using Expect = runtime::ScriptedMessages::Expectation;

TEST(GA628S02Add, AFullRegisterIsSaidPlainlyAndNothingIsAppended) {
  testsupport::EditorFixture f;
  f.addType(1, "Trough");
  f.addPot({.potcd = 99999, .potTypeNo = 1, .potde = "The last code"});
  auto editor = f.adding(1);
  testsupport::type(*editor, "potde", "One too many");
  testsupport::quantity(*editor, 1);
  f.rt.messages().expect(Expect{"99999", "Warning:- Cannot Add"});
  testsupport::click(*editor, "ADD");
  EXPECT_TRUE(f.rt.messages().verifyDone());
  EXPECT_EQ(f.area("pots").reccount(), 1u);
}

}  // namespace
