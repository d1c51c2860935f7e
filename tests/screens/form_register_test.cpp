// The register of open forms as the screens drive it: each screen's first
// GotFocus (window activation) puts it on `pfrms`, a later one closes the
// screens opened above it, and an editor holding edits asks first.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QTest>

#include "g6common/formreg.h"
#include "screens/ga628s05.h"
#include "screens/screen_frame.h"
#include "support/qt/pots_fixture.h"
#include "xbase/session.h"

namespace {

using runtime::MsgAnswer;

// A plain screen on the frame, named as the suite names its screens.
class PlainScreen : public screens::ScreenFrame {
 public:
  PlainScreen(runtime::Runtime& rt, const char* name) : ScreenFrame(rt, name, {}) {
    frameLoad();
    frameEndInit();
  }
};

void gotFocus(QWidget& screen) {
  QEvent activate(QEvent::WindowActivate);
  QCoreApplication::sendEvent(&screen, &activate);
}

std::vector<std::string> registerNames(runtime::Runtime& rt) {
  std::vector<std::string> names;
  for (int r = 1; r <= g6common::formCount(rt); ++r) names.push_back(g6common::formName(rt, r));
  return names;
}

class FormRegister : public ::testing::Test {
 protected:
  void SetUp() override {
    g6common::registerMainForm(rt(), nullptr, nullptr);
    db.area("potTypes");
  }
  runtime::Runtime& rt() { return db.rt.rt(); }
  // The browser, a screen opened from it and the types editor above that, each shown and focused in turn.
  void openThree() {
    for (QWidget* s : {static_cast<QWidget*>(&first), static_cast<QWidget*>(&second)}) {
      s->show();
      gotFocus(*s);
    }
    ASSERT_TRUE(editor.start());
    editor.show();
    gotFocus(editor);
    ASSERT_EQ(registerNames(rt()), (std::vector<std::string>{"MAINFORM", "GA628S01", "GA100S43", "GA628S05"}));
  }

  testsupport::PotsFixture db;
  PlainScreen first{rt(), "GA628S01"};
  PlainScreen second{rt(), "GA100S43"};
  screens::GA628S05 editor{rt(), true};
};

TEST_F(FormRegister, ReturningToTheFirstScreenClosesTheTwoAboveIt) {
  openThree();
  EXPECT_TRUE(first.formLogged());
  gotFocus(first);
  EXPECT_TRUE(first.isVisible());
  EXPECT_FALSE(second.isVisible());
  EXPECT_FALSE(editor.isVisible());
  EXPECT_EQ(registerNames(rt()), (std::vector<std::string>{"MAINFORM", "GA628S01"}));
  EXPECT_TRUE(db.rt.messages().verifyDone());   // nothing was changed: nothing asked
  gotFocus(first);                              // once more: nothing above, nothing happens
  EXPECT_EQ(registerNames(rt()), (std::vector<std::string>{"MAINFORM", "GA628S01"}));
}

TEST_F(FormRegister, AnEditorHoldingEditsAsksAndNoKeepsEverythingOpen) {
  openThree();
  QTest::keyClicks(testsupport::child<QLineEdit>(editor, "pottypede"), "Trough");
  EXPECT_TRUE(g6common::changePending(rt(), 4));
  db.rt.messages().expect({"Discard changes?", std::string("Confirmation required"), MsgAnswer::No});
  gotFocus(first);
  EXPECT_TRUE(db.rt.messages().verifyDone());
  EXPECT_TRUE(second.isVisible());
  EXPECT_TRUE(editor.isVisible());
  EXPECT_EQ(registerNames(rt()).size(), 4u);
  // Yes closes both.
  db.rt.messages().expect({"Discard changes?", std::string("Confirmation required"), MsgAnswer::Yes});
  gotFocus(first);
  EXPECT_FALSE(second.isVisible());
  EXPECT_FALSE(editor.isVisible());
  EXPECT_EQ(registerNames(rt()), (std::vector<std::string>{"MAINFORM", "GA628S01"}));
}

TEST_F(FormRegister, AClosedEditorLeavesNothingToAskAbout) {
  openThree();
  QTest::keyClicks(testsupport::child<QLineEdit>(editor, "pottypede"), "Trough");
  editor.close();
  EXPECT_FALSE(g6common::changePending(rt(), 4));
  gotFocus(first);   // no question
  EXPECT_EQ(registerNames(rt()), (std::vector<std::string>{"MAINFORM", "GA628S01"}));
}

TEST_F(FormRegister, TheTraceRecordsEveryOperationWithOneLapEach) {
  rt().vars().set("putraceformlogs", xbase::Value(true));
  openThree();
  gotFocus(first);
  xbase::Session s;
  xbase::WorkArea& wf = s.use(schema::tablePath(db.home.path(), "wfformlist"));
  std::vector<std::string> rows;
  for (wf.goTop(); !wf.eof(); wf.skip())
    rows.push_back(xbase::trimRight(wf.getString("formname")) + "/" + (wf.get("logged").asLogical() ? "T" : "F") +
                   "/" + xbase::trimRight(wf.getString("actionflag")) + "/" +
                   std::to_string(static_cast<int>(wf.getNumber("laps"))));
  EXPECT_EQ(rows, (std::vector<std::string>{
                      "GA628S01/T/Add/1", "/F/Add/1", "GA100S43/T/Add/2", "/F/Add/2", "GA628S05/T/Add/3",
                      "/F/Add/3", "GA628S05/F/Rele/4", "GA100S43/F/Rele/4", "MAINFORM/T/Undo/4",
                      "GA628S01/T/Undo/4", "/F/Undo/4"}));
}

}  // namespace
