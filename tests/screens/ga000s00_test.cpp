// The shutdown screen and the fatal path: a damaged table met inside a modal
// screen's handler is logged and told, every screen closes, the register is
// cut back, GA000S00 waits for EXIT and the session ends non-zero.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <filesystem>

#include "g6common/formreg.h"
#include "gaprocs/errtraps.h"
#include "runtime/screen_runner.h"
#include "runtime/session_end.h"
#include "screens/ga000s00.h"
#include "support/core/db_builder.h"
#include "support/qt/qt_helpers.h"
#include "xbase/session.h"

namespace {

using testsupport::child;
using xbase::Value;

// The text comes from the variable `mesage`, so it is set before the screen is built. The carriage
// return stored in it must appear as a line break in the box.
TEST(GA000S00, ShowsTheMessageAndItsTextsAndClosesOnExit) {
  testsupport::TestRuntime rt;
  rt->vars().set("mesage", Value("Line one\rSee www.example.org"));
  screens::GA000S00 screen(rt.rt());
  EXPECT_EQ(screen.windowTitle(), "System shutdown screen  -  GA000S00");
  // The mask holds both hints, so this passes only when neither button is there.
  EXPECT_FALSE(screen.windowFlags() & (Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint));
  EXPECT_TRUE(screen.windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_TRUE(screen.isModal());
  auto* text = child<QPlainTextEdit>(screen, "Mesage");
  ASSERT_TRUE(text);
  EXPECT_TRUE(text->isReadOnly());
  EXPECT_EQ(text->toPlainText(), "Line one\nSee www.example.org");
  EXPECT_EQ(child<QLabel>(screen, "Label1")->text(), "Please click the EXIT button");
  EXPECT_EQ(child<QLabel>(screen, "Label2")->text(), "(Data files are safe)");
  EXPECT_EQ(child<QLabel>(screen, "Label3")->text(), "and start again");
  auto* exit = child<QPushButton>(screen, "cmdExit");
  ASSERT_TRUE(exit);
  // Qt marks an access key with an ampersand in the button text; it is removed so that only the
  // wording is compared.
  EXPECT_EQ(exit->text().remove(QChar('&')), "EXIT");
  // The click is queued first because runModal does not return until the screen has closed.
  rt.screens().driveNext([](QWidget& s) { child<QPushButton>(s, "cmdExit")->click(); }, "GA000S00");
  EXPECT_EQ(rt.screens().runModal(screen), QDialog::Accepted);

  // With the variable gone, a newly built screen must fall back to its fixed text.
  rt->vars().release("mesage");
  screens::GA000S00 empty(rt.rt());
  EXPECT_EQ(child<QPlainTextEdit>(empty, "Mesage")->toPlainText(), screens::GA000S00::kNoMessage);
}

// A screen whose close handler asks a question: the fatal path must not ask it.
class AskingScreen : public QWidget {
 public:
  explicit AskingScreen(runtime::Runtime& rt) : rt_(rt) {}

 protected:
  // A question asked here would be recorded as one more message, and the test ends by checking
  // that exactly one was shown.
  void closeEvent(QCloseEvent* e) override {
    rt_.messages().show("Discard changes?", "Confirmation", runtime::MsgIcon::Question, runtime::MsgButtons::YesNo);
    QWidget::closeEvent(e);
  }

 private:
  // Not owned: the runtime must outlive the screen.
  runtime::Runtime& rt_;
};

// One kind of damage: its name, the change made to the finished table files, and the error number
// the log must then hold. A plain function pointer is enough because the lambdas below capture
// nothing.
struct Damage {
  const char* what;
  void (*damage)(const testsupport::DbBuilder& db);
  int errnum;
};
// gtest finds this by its name and signature and prints the case name instead of the raw bytes of
// the struct.
void PrintTo(const Damage& d, std::ostream* os) { *os << d.what; }

class FatalPath : public ::testing::TestWithParam<Damage> {};

// The first case removes the memo file of `pots`, the second puts the index of `pottypes` in place
// of its own. The copy needs overwrite_existing, since copy_file otherwise fails when the target
// is already there.
const Damage kDamages[] = {
    {"MemoFileMissing", [](const testsupport::DbBuilder& db) { std::filesystem::remove(db.dbDir() + "/pots.fpt"); }, 41},
    {"IndexOfAnotherTable",
     [](const testsupport::DbBuilder& db) {
       std::filesystem::copy_file(db.dbDir() + "/pottypes.cdx", db.dbDir() + "/pots.cdx",
                                  std::filesystem::copy_options::overwrite_existing);
     },
     114},
};

// The error is raised inside the editor's modal run, and the shutdown screen then runs nested in
// it. Both drivers are therefore queued before runModal, and most checks are made while GA000S00
// is up.
TEST_P(FatalPath, ADamagedTableEndsTheSessionThroughTheShutdownScreen) {
  testsupport::DbBuilder db;
  db.table("errfile");
  db.table("pots");
  db.table("potTypes");
  // The files are damaged after all three tables are built, as one case copies from `pottypes`,
  // and before the runtime opens any of them.
  GetParam().damage(db);
  testsupport::CurrentFolder home{db.homeDir()};
  testsupport::TestRuntime rt;
  runtime::Variables& v = rt->vars();
  v.set("progname", Value("GA628/14"));
  // Starts true, so that finding it false later shows that the fatal path cleared it.
  v.set("pudoshutcode", Value(true));

  QWidget mainForm;
  g6common::registerMainForm(rt.rt(), &mainForm, nullptr);
  // Row 1 stays as registerMainForm left it; rows 2 and 3 stand for the two screens below. The
  // shutdown must cut the register from three rows back to that first one.
  runtime::Array pfrms = v.array("pfrms");
  pfrms.resize(3, 3);
  pfrms.at(2, 1) = Value("GA628S01");
  pfrms.at(3, 1) = Value("GA628S02");
  pfrms.at(3, 2) = Value(true);
  v.setArray("pfrms", pfrms);
  std::vector<int> quits;
  int handlerRuns = 0;
  // Records the status instead of ending the process, so the test can check both when the session
  // quits and with what.
  rt->sessionEnd().setQuit([&](int status) { quits.push_back(status); });
  rt->sessionEnd().setShutdownHandler([&] { ++handlerRuns; });
  gaprocs::installErrtrapa(rt.rt());
  rt->traps().setShutdown([&] { screens::fatalShutdown(rt.rt()); });

  AskingScreen browser(rt.rt());
  browser.setObjectName("GA628S01");
  browser.show();
  AskingScreen editor(rt.rt());
  editor.setObjectName("GA628S02");

  rt.messages().expect({"SYSTEM ERROR. See Error File for details", std::string("Warning")});
  bool shutdownScreenShown = false;
  std::vector<std::string> done;
  rt.screens().driveNext([&](QWidget&) {
    rt->traps().guard([&] {
      // Opening the damaged table must leave the guarded handler at once, so the line after it
      // never runs and `done` stays empty.
      rt->data().use(db.fipath() + "pots");
      done.push_back("the handler went on");
    });
  }, "GA628S02");
  rt.screens().driveNext([&](QWidget& s) {
    shutdownScreenShown = true;
    EXPECT_FALSE(editor.isVisible()) << "the screens are closed before GA000S00 shows";
    EXPECT_FALSE(browser.isVisible());
    EXPECT_EQ(g6common::formCount(rt.rt()), 1);
    EXPECT_EQ(g6common::formName(rt.rt(), 1), "MAINFORM");
    EXPECT_FALSE(v.flag("pudoshutcode", true));
    EXPECT_TRUE(quits.empty()) << "the session ends only after EXIT";
    child<QPushButton>(s, "cmdExit")->click();
  }, "GA000S00");
  rt.screens().runModal(editor);

  EXPECT_TRUE(shutdownScreenShown);
  EXPECT_TRUE(done.empty());
  // Comparing the whole list checks the status and also that quit was called just once.
  EXPECT_EQ(quits, std::vector<int>{runtime::kFatalExitStatus});
  EXPECT_FALSE(rt->sessionEnd().hasShutdownHandler());
  EXPECT_EQ(handlerRuns, 0);
  EXPECT_FALSE(v.flag("pudoshutcode", true));
  EXPECT_TRUE(rt->data().aliases().empty());
  EXPECT_EQ(g6common::formCount(rt.rt()), 1);
  // The log is read through a session of its own, as the runtime's work areas have all been closed
  // by now.
  xbase::Session s;
  xbase::WorkArea& log = s.use(db.homeDir() + "/errfile");
  ASSERT_EQ(log.reccount(), 1u);
  log.goTop();
  EXPECT_EQ(log.getNumber("errnum"), GetParam().errnum);
  EXPECT_EQ(log.getString("program").substr(0, 8), "GA628/14");
  // A later error while the session ends is not trapped again.
  EXPECT_FALSE(rt->traps().guard([] { throw xbase::Error(13, "Alias 'POTS' is not found"); }));
  // Still the one message from the first error: the second was neither told nor trapped.
  EXPECT_EQ(rt.messages().shown().size(), 1u);
}

// The case names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Damages, FatalPath, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
