// The browser's way into the pot profile editor: "ADD a new Container" opens
// GA628S02 for adding with the type filter's type and selects the new
// container on return; both "Edit" buttons open it for changing the selected
// container and show the selected row again after the list is rebuilt.
#include <QTest>
#include <functional>

#include <gtest/gtest.h>

#include "screens/ga628s01.h"
#include "screens/ga628s02_fixture.h"

namespace {

using Expect = runtime::ScriptedMessages::Expectation;
using testsupport::BrowserFixture;
using testsupport::child;
using testsupport::click;
using testsupport::pick;
using testsupport::picked;
using testsupport::selectRow;
using testsupport::text;
using testsupport::type;

void addThree(BrowserFixture& f) {
  f.addType(1, "basket");
  f.addType(2, "Trough");
  f.addMaterial(1, "Clay");
  f.addPot({.potcd = 1, .potTypeNo = 2, .potde = "bowl", .qty = 2});
  f.addPot({.potcd = 2, .potTypeNo = 1, .potde = "Pot", .qty = 1, .matlcd = 1});
  f.addPot({.potcd = 3, .potTypeNo = 1, .potde = "apple crate", .qty = 4});
}

std::string currentText(const QWidget& browser) { return testsupport::currentText(browser, "BMindx").toStdString(); }

TEST(GA628S02FromBrowser, AddOpensTheEditorWithTheFilterTypeAndSelectsTheNewContainer) {
  struct Case {
    const char* what;
    int typeFilter;      // row index of the browser's type list
    int material;        // row index of the browser's material list
    int presetIndex;     // the editor's chosen type row (its list has no "All")
    bool selected;       // the new container is selected on return
  } cases[] = {
      {"filter on Trough", 2, 0, 1, true},
      {"filter on All", 0, 0, -1, true},
      {"left out by the material filter", 0, 1, -1, false},
  };
  for (const Case& c : cases) {
    BrowserFixture f;
    addThree(f);
    auto browser = f.open();
    pick(*browser, "pottypesx", c.typeFilter);
    auto* mats = child<QComboBox>(*browser, "MATSx");
    mats->setCurrentIndex(c.material);
    emit mats->activated(c.material);
    selectRow(*browser, 1);
    const std::string before = currentText(*browser);
    f.rt.screens().driveNext([&](QWidget& editor) {
      EXPECT_EQ(text(editor, "modemsg"), "Adding a Pot profile") << c.what;
      EXPECT_EQ(picked(editor, "pottypesx"), c.presetIndex) << c.what;
      if (c.presetIndex < 0) pick(editor, "pottypesx", 0);
      type(editor, "potde", "Zinc bath");
      testsupport::quantity(editor, 1);
      click(editor, "ADD");
    }, "GA628S02");
    click(*browser, "ADDnew");
    xbase::WorkArea& pots = f.rt->data().area("pots");
    EXPECT_EQ(pots.reccount(), 4u) << c.what;
    if (c.selected) {
      EXPECT_NE(currentText(*browser).find("C#4     Zinc bath"), std::string::npos) << c.what << ": " << currentText(*browser);
      EXPECT_EQ(pots.recno(), 4u) << c.what;
    } else {
      EXPECT_EQ(currentText(*browser), before) << c.what;
    }
  }
}

TEST(GA628S02FromBrowser, ClosingTheEditorWithoutSavingChangesNothing) {
  // "Close" and Escape both close the editor; the screen runner reports an editor left open.
  const std::function<void(QWidget&)> closers[] = {
      [](QWidget& editor) { click(editor, "cmdClose"); },
      [](QWidget& editor) { QTest::keyClick(&editor, Qt::Key_Escape); },
  };
  for (const auto& closeIt : closers) {
    BrowserFixture f;
    addThree(f);
    auto browser = f.open();
    selectRow(*browser, 2);
    f.rt.screens().driveNext([&](QWidget& editor) {
      type(editor, "potde", "Not saved");
      testsupport::quantity(editor, 1);
      closeIt(editor);
    }, "GA628S02");
    click(*browser, "ADDnew");
    EXPECT_EQ(f.rt->data().area("pots").reccount(), 3u);
    EXPECT_EQ(testsupport::currentRow(*browser, "BMindx"), 2);
    f.rt.screens().driveNext([&](QWidget& editor) {
      type(editor, "potde", "Not saved");
      closeIt(editor);
    }, "GA628S02");
    click(*browser, "cmdEDIT");
    EXPECT_FALSE(testsupport::currentText(*browser, "BMindx").contains("Not saved"));
  }
}

TEST(GA628S02FromBrowser, BothEditButtonsChangeTheSelectedContainer) {
  for (const char* button : {"cmdEDIT", "cmdEdit2"}) {
    BrowserFixture f;
    addThree(f);
    auto browser = f.open();
    selectRow(*browser, 2);   // "Type x Alpha": apple crate, Pot, bowl
    f.rt.screens().driveNext([&](QWidget& editor) {
      EXPECT_EQ(text(editor, "modemsg"), "Changing a Pot Profile") << button;
      EXPECT_EQ(text(editor, "potde"), "Pot") << button;
      type(editor, "potde", "Pot, glazed");
      click(editor, "CHANGE");
    }, "GA628S02");
    click(*browser, button);
    EXPECT_NE(currentText(*browser).find("C#2     Pot, glazed"), std::string::npos) << button << ": " << currentText(*browser);
    EXPECT_EQ(testsupport::currentRow(*browser, "BMindx"), 2) << button;
    EXPECT_EQ(f.rt->data().area("pots").recno(), 2u) << button;
  }
}

TEST(GA628S02FromBrowser, DeletingTheLastRowShowsRowOneAgain) {
  BrowserFixture f;
  addThree(f);
  auto browser = f.open();
  selectRow(*browser, 3);   // bowl
  f.rt.screens().driveNext([&](QWidget& editor) {
    f.rt.messages().expect(Expect{"Do you wish to delete this Container Record", "Warning", runtime::MsgAnswer::Yes});
    click(editor, "DELETE");
  }, "GA628S02");
  click(*browser, "cmdEDIT");
  ASSERT_EQ(testsupport::listRows(*browser, "BMindx").size(), 2);
  EXPECT_EQ(testsupport::currentRow(*browser, "BMindx"), 1);
  EXPECT_EQ(f.rt->data().area("pots").recno(), 3u);   // apple crate, shown again
}

TEST(GA628S02FromBrowser, EditDoesNothingOnTheNoneRow) {
  BrowserFixture f;
  auto browser = f.open();
  click(*browser, "cmdEDIT");   // the strict screen runner fails the test if an editor opens
  click(*browser, "cmdEdit2");
  EXPECT_TRUE(f.rt.screens().history().empty());
}

}  // namespace
