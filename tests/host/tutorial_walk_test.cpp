// The program's own tutorial walked from start to end on the demo database,
// as a new user meets it: the menu starts it, the browser primes it, and the
// "Tutorial" buttons of the browser and the pot profile editor lead through
// its five steps. The tutorial screen over the browser is kept as a picture.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <filesystem>

#include "g6common/menus.h"
#include "g6common/tutorials.h"
#include "host/host.h"
#include "host/host_settings.h"
#include "host/tutorial_data.h"
#include "runtime/program_registry.h"
#include "support/core/temp_dir.h"
#include "support/qt/qt_helpers.h"

namespace {

using Expect = runtime::ScriptedMessages::Expectation;
using testsupport::child;
using xbase::Value;

QWidget* shownScreen(const char* name) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == name && w->isVisible()) return w;
  return nullptr;
}

void click(QWidget& screen, const char* name) {
  if (auto* b = child<QAbstractButton>(screen, name)) b->click();
}

QString shown(QWidget& tutorial, const char* name) {
  QObject* found = testsupport::findNamed(tutorial, name);
  if (auto* e = qobject_cast<QLineEdit*>(found)) return e->text();
  return child<QPlainTextEdit>(tutorial, name)->toPlainText();
}

// The tutorial screen drawn over the browser, where each stands on the desktop.
void saveOver(QWidget& browser, QWidget& tutorial, const QString& file) {
  const QRect area = browser.frameGeometry().united(tutorial.frameGeometry());
  QPixmap canvas(area.size());
  canvas.fill(Qt::darkGray);
  QPainter p(&canvas);
  p.drawPixmap(browser.pos() - area.topLeft(), browser.grab());
  p.drawPixmap(tutorial.pos() - area.topLeft(), tutorial.grab());
  p.end();
  canvas.save(file);
}

TEST(OwnTutorial, ANewUserWalksItFromStartToEnd) {
  testsupport::TempDir dir;
  host::HostSettings settings;
  settings.homeFolder = QString::fromStdString(dir.file("home"));
  settings.databaseFolder = QString::fromStdString(dir.file("garden"));
  const std::filesystem::path saved = std::filesystem::current_path();
  {
    testsupport::TestRuntime rt;
    host::Host h(rt.rt(), settings);
    ASSERT_TRUE(h.prepare());
    host::addSuitePrograms(rt->programs());
    runtime::Variables& v = rt->vars();
    rt.messages().expect(Expect{"A Tutorial has been primed", "Reminder,,,"});
    // The Help pad's item, as every menu item runs its program.
    ASSERT_TRUE(g6common::doProgramfromMenu(rt.rt(), std::string(host::kTutorialProgram) + ".exe"));
    EXPECT_TRUE(v.flag("tutison"));
    EXPECT_EQ(v.str("tutorde"), host::kOwnTutorialTitle);
    QWidget* browser = shownScreen("GA628S01");
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(v.integer("stepno"), 1);

    // The tutorial's first step, from the browser, pictured over it.
    const QString shot = QString::fromStdString(dir.file("tutorial_over_browser.png"));
    rt->screens().driveNext(
        [&](QWidget& t) {
          EXPECT_TRUE(shown(t, "tutortext").startsWith("Welcome to Pots"));
          EXPECT_EQ(shown(t, "NXTformcd"), "GA628S02");
          EXPECT_EQ(t.pos(), QPoint(620, 60));
          saveOver(*browser, t, shot);
          if (const char* keep = std::getenv("POTS_SHOTS_DIR"))
            saveOver(*browser, t, QString(keep) + "/GAT01S01_over_GA628S01.png");
          click(t, "quit");
        },
        "GAT01S01");
    click(*browser, "cmdTutorial");
    EXPECT_TRUE(QPixmap(shot).width() > 400);

    // The second to fourth tutorial steps, from the pot profile editor: opening
    // it marks the first done, "I've done this" marks the second and third,
    // the fourth is auto-done on closing.
    rt->screens().driveNext(
        [&](QWidget& editor) {
          rt->screens().driveNext(
              [&](QWidget& t) {
                EXPECT_EQ(shown(t, "stepno"), "002");
                click(t, "DONETHIS");
                EXPECT_TRUE(shown(t, "tutortext").contains("\"Get\" beside Source"));
                click(t, "DONETHIS");
                EXPECT_EQ(shown(t, "stepno"), "004");
                EXPECT_EQ(shown(t, "NXTformcd"), "GA628S01");
                click(t, "quit");
              },
              "GAT01S01");
          click(editor, "cmdTutorial");
          editor.close();
        },
        "GA628S02");
    click(*browser, "ADDnew");
    EXPECT_EQ(v.integer("stepno"), 5);

    // The fifth and last tutorial step, back in the browser, read in German.
    rt->screens().driveNext(
        [&](QWidget& t) {
          EXPECT_TRUE(shown(t, "tutortext").startsWith("Back in the browser"));
          EXPECT_EQ(shown(t, "NXTformcd"), "None");
          click(t, "Option2");
          EXPECT_TRUE(shown(t, "tutortext").startsWith(QString::fromUtf8("Zurück in der Übersicht")));
          rt.messages().expect(Expect{"No more steps", "Warning"});
          click(t, "Next");
          rt.messages().expect(Expect{"No more steps", "Warning"});
          click(t, "DONETHIS");   // marks the fifth tutorial step and moves on as Next does
          click(t, "quit");
        },
        "GAT01S01");
    click(*browser, "cmdTutorial");
    EXPECT_TRUE(v.flag("pa_altlang"));
    for (long long step = 1; step <= 5; ++step) {
      const auto rec = g6common::findStep(rt.rt(), host::kOwnTutorialNo, step);
      ASSERT_TRUE(rec);
      EXPECT_TRUE(g6common::readStep(rt.rt(), *rec).donethis) << step;
    }
    browser->close();
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    EXPECT_FALSE(v.flag("tutison", true)) << "the program switches the tutorial off when it ends";
  }
  std::filesystem::current_path(saved);
}

}  // namespace
