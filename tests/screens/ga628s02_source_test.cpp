// The pot profile editor's source buttons: "Get" through the supplier chooser
// (a chosen source shown and stored on saving, "Close" changing nothing, a
// supplier added in the chooser and selected, the close flags of the profile
// editor closing the pot editor too) and "+" with the source's address.
#include <gtest/gtest.h>

#include "runtime/text.h"
#include "screens/contacts_fixture.h"

namespace {

using Expect = runtime::ScriptedMessages::Expectation;
using testsupport::child;
using testsupport::click;
using testsupport::clickRow;
using testsupport::ContactsFixture;
using testsupport::text;
using testsupport::type;

// Exercises how a pot's source is picked, stored and shown, starting from a pot that has supplier
// 21 while supplier 20 is the alternative. Each test queues the steps for the screens it expects,
// then clicks the editor button that opens them, so all the nested screens have run when the click
// returns. The choice is checked in SUPPname first and, where the test saves, in the table
// afterwards.
void addDatabase(ContactsFixture& f) {
  f.addType(1, "Trough");
  f.addProfile({.grno = 20, .code = "P", .first = "Hillside Nurseries", .addr = {"", "Hollow Road"}});
  f.addProfile({.grno = 21, .code = "P", .first = "Barrow Pottery"});
  f.addPot({.potcd = 1, .potTypeNo = 1, .potde = "Long trough", .qty = 2, .suppliercd = 21});
}

TEST(GA628S02Source, GetShowsTheChosenSourceAndSavingStoresIt) {
  ContactsFixture f;
  addDatabase(f);
  auto editor = f.changing(1);
  EXPECT_EQ(text(*editor, "SUPPname").trimmed(), "Barrow Pottery");
  f.rt.screens().driveNext(
      [](QWidget& chooser) {
        // Rows count from 1 and are in name order: Barrow Pottery, then Hillside Nurseries. Row 2
        // is therefore supplier 20, not the stored 21.
        clickRow(chooser, "srcsx", 2);
        click(chooser, "applySO");
      },
      "GA628S03");
  click(*editor, "cmdGetSUPP");
  EXPECT_EQ(text(*editor, "SUPPname").trimmed(), "Hillside Nurseries");
  // The second visit leaves without applying. The name must stay Hillside Nurseries, the unsaved
  // choice, and not fall back to the stored Barrow Pottery.
  f.rt.screens().driveNext([](QWidget& chooser) { click(chooser, "ESC"); }, "GA628S03");
  click(*editor, "cmdGetSUPP");
  EXPECT_EQ(text(*editor, "SUPPname").trimmed(), "Hillside Nurseries");
  click(*editor, "CHANGE");
  EXPECT_EQ(f.records("pots", {"potcd", "suppliercd"}), std::vector<std::string>{"1 20"});
}

TEST(GA628S02Source, ASupplierAddedInTheChooserCanBeSelectedAtOnce) {
  ContactsFixture f;
  addDatabase(f);
  auto editor = f.adding(1);
  type(*editor, "potde", "Blue bowl");
  testsupport::quantity(*editor, 1);
  f.rt.screens().driveNext(
      [](QWidget& chooser) {
        click(chooser, "wwSupplier");   // the profile editor below adds "Abbey Plants", which sorts first
        clickRow(chooser, "srcsx", 1);
        click(chooser, "applySO");
      },
      "GA628S03");
  // Queued second because it opens second: the chooser's "wwSupplier" click above brings up this
  // screen, and the chooser's remaining steps continue once it has closed.
  f.rt.screens().driveNext(
      [](QWidget& profile) {
        type(profile, "firstname", "Abbey Plants");
        click(profile, "ADD");
      },
      "GA100S11");
  click(*editor, "cmdGetSUPP");
  EXPECT_EQ(text(*editor, "SUPPname").trimmed(), "Abbey Plants");
  click(*editor, "ADD");
  // Both new numbers follow the highest in use: pot 2 after 1, and supplier 22 after 21.
  EXPECT_EQ(f.records("pots", {"potcd", "potde", "suppliercd"}).back(), "2 Blue bowl 22");
  EXPECT_EQ(f.records("gardener", {"grno", "profilecd", "firstname"}).back(), "22 P Abbey Plants");
}

TEST(GA628S02Source, TheProfileEditorsCloseFlagsCloseThePotEditorToo) {
  ContactsFixture f;
  addDatabase(f);
  auto editor = f.changing(1);
  // The editor must be visible beforehand, otherwise the final isVisible check would pass without
  // anything having been closed.
  editor->show();
  f.rt.screens().driveNext([](QWidget& chooser) { click(chooser, "EditGR"); }, "GA628S03");
  // The right mouse button matters here: this click on cmdClose is what leads to getoutprog being
  // set, and the chooser and pot editor then close in turn.
  f.rt.screens().driveNext(
      [](QWidget& profile) { QTest::mouseClick(child<QWidget>(profile, "cmdClose"), Qt::RightButton); }, "GA100S11");
  click(*editor, "cmdGetSUPP");
  EXPECT_TRUE(f.v().flag("getoutprog"));
  EXPECT_FALSE(editor->isVisible());
}

TEST(GA628S02Source, PlusPutsTheSourcesAddressIntoFtext) {
  ContactsFixture f;
  addDatabase(f);
  auto editor = f.changing(1);
  f.v().set("ftext", xbase::Value("before"));
  // Code 0 means no source: the click leaves ftext alone and needs no scripted message. Code 99
  // has no gardener record, so it brings the warning, again with ftext unchanged.
  f.v().set("supplierCD", xbase::Value(0));
  click(*editor, "cmdShowSUPP");
  EXPECT_EQ(f.v().str("ftext"), "before");
  f.v().set("supplierCD", xbase::Value(99));
  f.rt.messages().expect(Expect{"ERROR: Not found in GARDENER", "Warning"});
  click(*editor, "cmdShowSUPP");
  EXPECT_EQ(f.v().str("ftext"), "before");
  // A known source: its name and address go into ftext and open in the memo editor.
  f.v().set("supplierCD", xbase::Value(20));
  // Set inside the callback, so the test also fails if the memo editor never opens and the checks
  // in there never run.
  bool shown = false;
  f.rt.screens().driveNext([&](QWidget& memo) {
    shown = true;
    EXPECT_EQ(runtime::displayText(f.v().str("ftext")).split('\n').last().trimmed(), "Hollow Road");
    memo.close();
  }, "GA100S54");
  click(*editor, "cmdShowSUPP");
  EXPECT_TRUE(shown);
  EXPECT_EQ(runtime::displayText(f.v().str("ftext")).split('\n').last().trimmed(), "Hollow Road");
}

}  // namespace
