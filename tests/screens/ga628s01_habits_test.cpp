// The browser's keyboard and mouse habits: Enter and a double click on a row
// open the editor on that container, Del opens it and asks its own delete
// question (No keeps the container, Yes deletes it and its events), Ctrl+N
// opens it for adding, Ctrl+F goes to the search box.
#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QTest>

#include <gtest/gtest.h>

#include "screens/ga628s01.h"
#include "screens/ga628s02_fixture.h"

namespace {

using Expect = runtime::ScriptedMessages::Expectation;
using testsupport::BrowserFixture;
using testsupport::child;
using testsupport::click;
using testsupport::text;

class BrowserHabits : public ::testing::Test {
 protected:
  void SetUp() override {
    f.addType(1, "basket");
    f.addPot({.potcd = 1, .potTypeNo = 1, .potde = "bowl", .qty = 2});
    f.addPot({.potcd = 2, .potTypeNo = 1, .potde = "crate", .qty = 1});
    browser = f.open();
    browser->show();
    activate();
    list = child<QListView>(*browser, "BMindx");
    ASSERT_TRUE(list);
  }
  // The description the editor opened with, "" when it opened for adding; it is closed.
  void expectEditorOn(std::string* description) {
    f.rt.screens().driveNext([description](QWidget& editor) {
      *description = text(editor, "modemsg") == "Adding a Pot profile" ? "" : text(editor, "potde").toStdString();
      click(editor, "cmdClose");
    }, "GA628S02");
  }
  // Shortcuts need the active window, which a modal editor took.
  void activate() {
    browser->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(browser.get()));
  }
  QRect rowRect(int row) { return list->visualRect(list->model()->index(row - 1, 0)); }

  BrowserFixture f;
  std::unique_ptr<screens::GA628S01> browser;
  QListView* list = nullptr;
};

TEST_F(BrowserHabits, EnterAndADoubleClickOpenTheEditorOnTheRow) {
  std::string opened = "none";
  testsupport::selectRow(*browser, 2);
  expectEditorOn(&opened);
  QTest::keyClick(list, Qt::Key_Return);
  EXPECT_EQ(opened, "crate");
  opened = "none";
  expectEditorOn(&opened);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowRect(1).center());
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rowRect(1).center());
  EXPECT_EQ(opened, "bowl");
  EXPECT_EQ(f.rt.screens().history().size(), 2u) << "one editor for each, not two for the double click";
}

TEST_F(BrowserHabits, DelAsksTheEditorsDeleteQuestion) {
  f.area("spevents").append({{"potcd", xbase::Value(1)}, {"eventdt", xbase::Value(xbase::Date::today())}});
  testsupport::selectRow(*browser, 1);
  f.rt.messages().expect(Expect{"A total of 1 events have references", "Warning", runtime::MsgAnswer::No});
  f.rt.messages().expect(Expect{"Container Record was NOT deleted", "Warning"});
  f.rt.screens().driveNext([](QWidget& editor) { click(editor, "cmdClose"); }, "GA628S02");
  list->setFocus();
  QTest::keyClick(list, Qt::Key_Delete);
  EXPECT_TRUE(f.rt.messages().verifyDone());
  EXPECT_EQ(f.area("pots").reccount(), 2u);
  EXPECT_EQ(f.deletedFlags("pots"), (std::vector<bool>{false, false}));

  activate();
  testsupport::selectRow(*browser, 1);
  f.rt.messages().expect(Expect{"A total of 1 events have references", "Warning", runtime::MsgAnswer::Yes});
  f.rt.screens().driveNext([](QWidget&) {}, "GA628S02");   // the editor closes itself after deleting
  list->setFocus();
  QTest::keyClick(list, Qt::Key_Delete);
  EXPECT_TRUE(f.rt.messages().verifyDone());
  EXPECT_EQ(f.deletedFlags("pots"), (std::vector<bool>{true, false}));
  EXPECT_EQ(f.deletedFlags("spevents"), std::vector<bool>{true});
  EXPECT_EQ(testsupport::listRows(*browser, "BMindx").size(), 1);
}

TEST_F(BrowserHabits, CtrlNAddsAndCtrlFGoesToTheSearchBox) {
  std::string opened = "none";
  expectEditorOn(&opened);
  QTest::keyClick(browser.get(), Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(opened, "");
  activate();
  list->setFocus();
  QTest::keyClick(browser.get(), Qt::Key_F, Qt::ControlModifier);
  EXPECT_EQ(browser->focusWidget(), child<QLineEdit>(*browser, "txtFind"));
}

}  // namespace
