// Modal screens: running, driving from a test, replacing with a canned result,
// and the failures that keep a test from hanging on a screen nobody closes.
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include "runtime/screen_runner.h"
#include "support/qt/qt_helpers.h"

using runtime::ScreenRunner;

namespace {

// A small screen: a text box and an OK button that accepts.
class Editor : public QDialog {
 public:
  explicit Editor(const char* name) {
    // The runner knows a screen by its object name: hooks are matched against it, and history and
    // failure texts quote it.
    setObjectName(name);
    // Passing this as parent hands the widget to the dialog, which deletes it.
    auto* edit = new QLineEdit(this);
    edit->setObjectName("potde");
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("cmdOK");
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  }
};

class ScreenRunnerTest : public ::testing::Test {
 protected:
  // Strict mode reports a screen that no hook covers. The texts are collected and do not fail the
  // test at once, so tests can check the reports themselves.
  ScreenRunnerTest() { runner.setStrict([this](const std::string& f) { failures.push_back(f); }); }
  ScreenRunner runner;
  std::vector<std::string> failures;
};

}  // namespace

TEST_F(ScreenRunnerTest, DriverWorksTheShownScreenAndItsResultComesBack) {
  Editor editor("GA628S02");
  bool wasVisible = false;
  int depthInside = 0;
  // The hook is queued first because runModal() blocks; the driver runs from inside it while the
  // screen is open. Screen and child names match without regard to case, as "ga628s02" and "POTDE"
  // show.
  runner.driveNext(
      [&](QWidget& s) {
        wasVisible = s.isVisible();
        depthInside = runner.depth();
        testsupport::child<QLineEdit>(s, "POTDE")->setText("Blue pot");
        testsupport::child<QPushButton>(s, "cmdOK")->click();
      },
      "ga628s02");
  EXPECT_EQ(runner.runModal(editor), QDialog::Accepted);
  EXPECT_TRUE(wasVisible);
  EXPECT_EQ(depthInside, 1);
  EXPECT_EQ(runner.depth(), 0);
  // The dialog is closed but not destroyed, so its fields can still be read, as a caller would do.
  EXPECT_EQ(editor.findChild<QLineEdit*>("potde")->text(), "Blue pot");
  EXPECT_EQ(runner.history(), std::vector<std::string>{"GA628S02"});
  EXPECT_TRUE(failures.empty());
}

TEST_F(ScreenRunnerTest, ReplacedScreenIsNeverShown) {
  Editor editor("GA628S03");
  bool shown = false;
  // The callback fills in the fields as a user would, and the canned result comes back without the
  // screen opening. It still enters the history.
  runner.replaceNext(QDialog::Accepted, [&](QWidget& s) {
    shown = s.isVisible();
    testsupport::child<QLineEdit>(s, "potde")->setText("12");
  });
  EXPECT_EQ(runner.runModal(editor), QDialog::Accepted);
  EXPECT_FALSE(shown);
  EXPECT_EQ(editor.findChild<QLineEdit*>("potde")->text(), "12");
  EXPECT_EQ(runner.history(), std::vector<std::string>{"GA628S03"});
}

TEST_F(ScreenRunnerTest, NestedScreensTakeTheHooksInOrder) {
  Editor parent("GA628S02"), child("GA628S03");
  std::vector<int> depths;
  // The parent takes the first hook, and the child opened inside its driver takes the second. The
  // 7 shows that any result code is passed through unchanged.
  runner.driveNext([&](QWidget& s) {
    depths.push_back(runner.depth());
    EXPECT_EQ(runner.running(), std::vector<QWidget*>{&parent});
    EXPECT_EQ(runner.runModal(child), 7);
    static_cast<QDialog&>(s).reject();
  });
  runner.replaceNext(7, [&](QWidget&) { depths.push_back(runner.depth()); });
  EXPECT_EQ(runner.runModal(parent), QDialog::Rejected);
  EXPECT_EQ(depths, (std::vector<int>{1, 1}));  // the canned child does not run
  EXPECT_EQ(runner.history(), (std::vector<std::string>{"GA628S02", "GA628S03"}));
  EXPECT_EQ(runner.pendingHooks(), 0u);
}

TEST_F(ScreenRunnerTest, CloseAllEndsEveryRunningScreen) {
  Editor parent("GA628S01"), child("GA628S02");
  QWidget plain;
  plain.setObjectName("GA628S05");
  // Each driver opens the next screen, so three are nested when the last one calls closeAll(). No
  // driver closes its own screen: the call has to end them all, the plain widget included, so that
  // each runModal() can return.
  runner.driveNext([&](QWidget&) { runner.runModal(child); });
  runner.driveNext([&](QWidget&) { runner.runModal(plain); });
  runner.driveNext([&](QWidget&) { runner.closeAll(); });
  EXPECT_EQ(runner.runModal(parent), QDialog::Rejected);
  EXPECT_EQ(runner.depth(), 0);
  EXPECT_FALSE(parent.isVisible() || child.isVisible() || plain.isVisible());
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(failures.empty()) << failures.front();
}

TEST_F(ScreenRunnerTest, FailuresAreReportedInsteadOfHanging) {
  struct Case {
    const char* what;
    std::function<void(ScreenRunner&)> arrange;
    const char* failure;
  };
  // One runner serves all cases, so a hook that did not match must be used up too; left in the
  // queue, it would meet the screen of the next case.
  const Case cases[] = {
      {"no hook in strict mode", [](ScreenRunner&) {}, "unexpected modal screen \"GA628S05\""},
      {"hook for another screen",
       [](ScreenRunner& r) { r.replaceNext(1, {}, "GA628S02"); },
       "opened where \"GA628S02\" was expected"},
      {"driver leaves the screen open", [](ScreenRunner& r) { r.driveNext([](QWidget&) {}); },
       "was left open by its test driver"},
  };
  for (const Case& c : cases) {
    // Emptied for each case, so the count of one below belongs to this case alone.
    failures.clear();
    Editor editor("GA628S05");
    c.arrange(runner);
    EXPECT_EQ(runner.runModal(editor), QDialog::Rejected) << c.what;
    ASSERT_EQ(failures.size(), 1u) << c.what;
    EXPECT_NE(failures[0].find(c.failure), std::string::npos) << c.what << ": " << failures[0];
    EXPECT_FALSE(editor.isVisible());
  }
}

TEST_F(ScreenRunnerTest, StandingReplacerAnswersScreensWithoutHooks) {
  // A value answers the screen without running it; nullopt passes it on to the usual handling,
  // which in strict mode reports it and returns Rejected.
  runner.setReplacer([](QWidget& s) -> std::optional<int> {
    if (s.objectName() == "GA000S01") return 3;
    return std::nullopt;
  });
  Editor help("GA000S01"), other("GA628S04");
  EXPECT_EQ(runner.runModal(help), 3);
  EXPECT_EQ(runner.runModal(other), QDialog::Rejected) << "strict: not run";
  EXPECT_EQ(failures.size(), 1u);
}

TEST_F(ScreenRunnerTest, PlainWidgetRunsUntilClosedAndGivesItsModalResult) {
  QWidget screen;
  screen.setObjectName("GAT01S01");
  runner.driveNext([](QWidget& s) {
    EXPECT_TRUE(s.isVisible());
    EXPECT_EQ(s.windowModality(), Qt::ApplicationModal);
    // A plain QWidget has no result code of its own, so the runner reads this property. It is set
    // before close(), which ends the run.
    s.setProperty("modalResult", 2);
    s.close();
  });
  EXPECT_EQ(runner.runModal(screen), 2);
  EXPECT_FALSE(screen.isVisible());
  EXPECT_TRUE(failures.empty());
}
