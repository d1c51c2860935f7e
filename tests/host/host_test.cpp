// The host: preparing the session (current folder, host variables, the main
// form in the register), the menu window with its menu bar, running a program
// and coming back to the menu window, and the ways out of the session.
#include <gtest/gtest.h>

#include <QApplication>
#include <QAbstractButton>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QWidget>
#include <filesystem>

#include "g6common/formreg.h"
#include "gaprocs/shutdown.h"
#include "runtime/session_end.h"
#include "host/host.h"
#include "host/tutorial_data.h"
#include "runtime/program_registry.h"
#include "runtime/screen_runner.h"
#include "schema/tables.h"
#include "support/core/db_builder.h"
#include "support/core/temp_dir.h"
#include "xbase/error.h"
#include "support/qt/qt_helpers.h"

namespace {

using testsupport::TempDir;
using testsupport::TestRuntime;
using xbase::Value;

class HostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = std::filesystem::current_path();
    settings.homeFolder = QString::fromStdString(dir.file("home"));
    settings.databaseFolder = QString::fromStdString(dir.file("garden"));
    settings.variables = host::defaultHostVariables();
  }
  void TearDown() override { std::filesystem::current_path(saved); }
  void settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }

  TempDir dir;
  host::HostSettings settings;
  TestRuntime rt;
  std::filesystem::path saved;
};

TEST_F(HostTest, PrepareMakesTheHomeCurrentAndDeclaresTheHostVariables) {
  host::Host h(rt.rt(), settings);
  const std::optional<host::FirstStartResult> made = h.prepare();
  ASSERT_TRUE(made);
  EXPECT_TRUE(made->demoDatabaseMade);
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(dir.file("home")));
  runtime::Variables& v = rt->vars();
  EXPECT_EQ(v.str("fipath"), dir.file("garden") + "/");
  EXPECT_EQ(v.str("progspath").back(), '/');
  EXPECT_TRUE(v.exists("stpath"));
  for (const host::HostVariable& var : host::defaultHostVariables())
    EXPECT_TRUE(v.exists(var.name)) << var.name;
  EXPECT_GT(v.num("scrwidth"), 0);
  ASSERT_TRUE(v.isArray("mths"));
  EXPECT_EQ(v.array("mths").rows(), 12);
  EXPECT_EQ(v.array("mths").at(1).asString(), "January");
  EXPECT_EQ(v.array("mths").at(12).asString(), "December");
  EXPECT_TRUE(v.isArray("DRVS"));
  EXPECT_TRUE(v.exists("objThisform"));
  // The main form is row 1 of the register and the session's objmainform.
  EXPECT_EQ(g6common::formCount(rt.rt()), 1);
  EXPECT_EQ(g6common::formName(rt.rt(), 1), "MAINFORM");
  EXPECT_EQ(v.object("objmainform"), &h.window());
  EXPECT_TRUE(rt->data().aliases().empty());
  // The tables of both folders are where the program looks for them.
  EXPECT_TRUE(schema::tableExists(".", "proglog"));
  EXPECT_TRUE(schema::tableExists(v.str("fipath"), "pots"));
}

TEST_F(HostTest, TheMainFormIsMainfrm4ForTheTqIssue) {
  for (auto& var : settings.variables)
    if (var.name == "sysissue") var.value = Value("TQ");
  host::Host h(rt.rt(), settings);
  h.prepare();
  EXPECT_EQ(g6common::formName(rt.rt(), 1), "MAINFRM4");
}

// A stand-in program whose one screen is a plain window named GA628S01.
struct StandInProgram {
  std::unique_ptr<QWidget> browser;
  int runs = 0;
  void add(runtime::ProgramRegistry& programs) {
    programs.add("GA628", [this](runtime::Runtime&) {
      ++runs;
      browser = std::make_unique<QWidget>();
      browser->setObjectName("GA628S01");
      browser->show();
    });
  }
};

// The menu item of a pad's list whose text is `text`.
QAction* menuItem(host::Host& h, const QString& pad, const QString& text) {
  for (QAction* padAction : h.window().menuBar()->actions())
    if (padAction->text() == pad && padAction->menu())
      for (QAction* item : padAction->menu()->actions())
        if (item->text() == text) return item;
  return nullptr;
}

TEST_F(HostTest, ControlReturnsToTheMenuWindowWhoseMenuRunsTheProgramAgain) {
  host::Host h(rt.rt(), settings);
  h.prepare();
  StandInProgram program;
  program.add(rt->programs());
  QSignalSpy finished(&h, &host::Host::finished);
  ASSERT_TRUE(h.run("GA628"));
  EXPECT_TRUE(h.programScreensOpen());
  auto notice = std::make_unique<QWidget>();  // another window still up: the program has not finished
  notice->show();
  program.browser->close();
  settle();
  EXPECT_EQ(finished.count(), 0);
  notice->close();
  settle();
  EXPECT_EQ(finished.count(), 1);
  EXPECT_TRUE(h.window().isVisible());
  EXPECT_FALSE(rt->sessionEnd().ended());
  // The menu runs the program again, and again control comes back.
  QAction* pots = menuItem(h, "&Programs", "&Pots - GA628");
  ASSERT_NE(pots, nullptr);
  pots->trigger();
  EXPECT_EQ(program.runs, 2);
  ASSERT_TRUE(program.browser && program.browser->isVisible());
  EXPECT_EQ(g6common::formCount(rt.rt()), 1);   // launching leaves the host's row only
  program.browser->close();
  settle();
  EXPECT_EQ(finished.count(), 2);
  EXPECT_FALSE(rt->sessionEnd().ended());
}

TEST_F(HostTest, TheHelpPadStartsTheTutorialWithTheProgram) {
  host::Host h(rt.rt(), settings);
  h.prepare();
  host::addSuitePrograms(rt->programs());
  StandInProgram program;   // GA628 replaced by the stand-in after the suite's entries
  program.add(rt->programs());
  QAction* tutorial = menuItem(h, "&Help", "&Tutorial: Getting started with Pots - GAT628");
  ASSERT_NE(tutorial, nullptr);
  tutorial->trigger();
  EXPECT_EQ(program.runs, 1);
  EXPECT_TRUE(rt->vars().flag("tutison"));
  EXPECT_EQ(rt->vars().integer("tutorno"), host::kOwnTutorialNo);
  EXPECT_EQ(rt->vars().str("tutorde"), host::kOwnTutorialTitle);
  program.browser->close();
  settle();
}

TEST_F(HostTest, ExitEndsTheSessionWithoutTheShutdownHandler) {
  host::Host h(rt.rt(), settings);
  int exitStatus = -1;
  h.setApplicationExit([&](int status) { exitStatus = status; });
  h.prepare();
  QAction* exit = menuItem(h, "&Programs", "E&xit");
  ASSERT_NE(exit, nullptr);
  exit->trigger();
  EXPECT_EQ(exitStatus, 0);
  EXPECT_FALSE(rt->sessionEnd().hasShutdownHandler());
  EXPECT_FALSE(gaprocs::savedMenuSize(rt.rt()));   // MYshutdown did not run
}

TEST_F(HostTest, ClosingTheMenuWindowRunsMyshutdownAndTheNextStartTakesItsSize) {
  {
    host::Host h(rt.rt(), settings);
    int exitStatus = -1;
    h.setApplicationExit([&](int status) { exitStatus = status; });
    h.prepare();
    rt->vars().set("pucanusefiles", Value(true));
    h.window().resize(640, 420);
    h.window().close();
    EXPECT_EQ(exitStatus, 0);
    const std::optional<gaprocs::FormPlace> saved = gaprocs::savedMenuSize(rt.rt());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->width, 640);
    EXPECT_EQ(saved->height, 420);
  }
  TestRuntime next;
  host::Host h(next.rt(), settings);
  h.setApplicationExit([](int) { ADD_FAILURE() << "the session ended"; });
  h.prepare();
  EXPECT_EQ(h.window().size(), QSize(640, 420));
  EXPECT_EQ(h.window().windowTitle(), "Zoppa Varno");
}

TEST_F(HostTest, AnUnregisteredProgramIsReportedAndTheHostStaysAsItWas) {
  host::Host h(rt.rt(), settings);
  h.prepare();
  rt.messages().expect({"Program GA628.exe not found", "Warning", runtime::MsgAnswer::Ok});
  EXPECT_FALSE(h.run("GA628"));
  EXPECT_TRUE(rt.messages().verifyDone());
  EXPECT_TRUE(h.window().isVisible());
  EXPECT_EQ(g6common::formCount(rt.rt()), 1);
  EXPECT_FALSE(rt->sessionEnd().ended());
  rt->programs().add("GA628", [](runtime::Runtime&) {});  // shows nothing
  EXPECT_FALSE(h.run("GA628"));
}

TEST_F(HostTest, TheMainFormsShortcutMenuAnswersThroughTheSession) {
  host::Host h(rt.rt(), settings);
  EXPECT_EQ(g6common::showShortMenu(rt.rt(), {"Print Preview", "Printed Report"}), 0);  // no host yet
  h.prepare();
  QStringList offered;
  h.window().setMenuChooser([&](const QStringList& items) {
    offered = items;
    return 2;
  });
  EXPECT_EQ(g6common::showShortMenu(rt.rt(), {"Print Preview", "Printed Report"}), 2);
  EXPECT_EQ(offered, QStringList({"Print Preview", "Printed Report"}));
}

}  // namespace

namespace {

// The whole start: first start on empty folders, the containers program's
// browser on the demo database, and the menu window again when it closes.
TEST_F(HostTest, RunsTheContainersBrowserOnTheDemoDatabaseAndComesBackToTheMenu) {
  host::Host h(rt.rt(), settings);
  h.prepare();
  host::addSuitePrograms(rt->programs());
  QSignalSpy finished(&h, &host::Host::finished);
  ASSERT_TRUE(h.run("GA628"));
  QWidget* browser = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "GA628S01" && w->isVisible()) browser = w;
  ASSERT_NE(browser, nullptr);
  EXPECT_EQ(browser->windowTitle().toStdString(), "GA628S01 - Pots   Prog.Version:-  14");
  EXPECT_TRUE(rt->data().used("pots"));
  browser->close();
  settle();
  EXPECT_EQ(finished.count(), 1);
  EXPECT_TRUE(h.window().isVisible());       // the menu window stays
  EXPECT_FALSE(rt->data().used("pots"));   // the program closed its tables
  EXPECT_TRUE(rt->vars().exists("fipath"));  // the host's variables stay
}

}  // namespace

namespace {

// Damage inside a table met when the program starts: the host's fatal path
// shows the shutdown screen until EXIT and ends the session with status 3,
// with the error in the home folder's errfile.
TEST_F(HostTest, ADamagedTableAtStartEndsThroughTheShutdownScreenWithStatus3) {
  struct Case {
    const char* what;
    const char* removed;   // file of the demo database taken away
    const char* copiedOver[2];   // or a file copied over another
    int errnum;
  };
  const Case cases[] = {{"the memo file of pots missing", "pots.fpt", {nullptr, nullptr}, 41},
                        {"a CDX that belongs to another table", nullptr, {"material.cdx", "pots.cdx"}, 114}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir folders;
    settings.homeFolder = QString::fromStdString(folders.file("home"));
    settings.databaseFolder = QString::fromStdString(folders.file("garden"));
    TestRuntime session;
    host::Host h(session.rt(), settings);
    int exitStatus = -1;
    h.setApplicationExit([&](int status) { exitStatus = status; });
    h.prepare();
    host::addSuitePrograms(session->programs());
    const std::string garden = folders.file("garden") + "/";
    if (c.removed) std::filesystem::remove(garden + c.removed);
    else
      std::filesystem::copy_file(garden + c.copiedOver[0], garden + c.copiedOver[1],
                                 std::filesystem::copy_options::overwrite_existing);
    session.messages().expect({"", std::string("Warning")});
    bool exitShown = false;
    session->screens().driveNext(
        [&](QWidget& s) {
          exitShown = true;
          testsupport::child<QAbstractButton>(s, "cmdExit")->click();
        },
        "GA000S00");
    EXPECT_FALSE(h.run("GA628"));
    EXPECT_TRUE(exitShown);
    EXPECT_TRUE(session->sessionEnd().ended());
    EXPECT_EQ(exitStatus, runtime::kFatalExitStatus);
    EXPECT_EQ(g6common::formCount(session.rt()), 1);
    xbase::Session s;
    xbase::WorkArea& log = s.use(schema::tablePath(folders.file("home"), "errfile"));
    ASSERT_EQ(log.reccount(), 1u);
    log.goTop();
    EXPECT_EQ(log.get("errnum").asNumber(), c.errnum);
    std::filesystem::current_path(saved);
  }
}

TEST_F(HostTest, RelativeFoldersAreTakenFromTheStartingFolder) {
  testsupport::CurrentFolder start(dir.path());
  settings.homeFolder = "home";
  settings.databaseFolder = "garden";
  host::Host h(rt.rt(), settings);
  h.prepare();
  EXPECT_EQ(rt->vars().str("fipath"), dir.file("garden") + "/");
  EXPECT_TRUE(schema::tableExists(dir.file("garden"), "pots"));
  EXPECT_FALSE(std::filesystem::exists(dir.file("home/garden")));
}

TEST_F(HostTest, AHomeFolderThatCannotBeMadeIsAnInvalidPath) {
  settings.homeFolder = QString::fromStdString(dir.write("plainfile", "x") + "/home");
  host::Host h(rt.rt(), settings);
  try {
    h.prepare();
    FAIL() << "prepare must refuse the folder";
  } catch (const xbase::Error& e) {
    EXPECT_EQ(e.number(), xbase::kInvalidPath);
  }
  EXPECT_FALSE(std::filesystem::exists(dir.file("garden")));  // nothing made elsewhere
}

}  // namespace
