// The tutorial screen GAT01S01 and the frame's "Tutorial" button: the button
// shows only while a tutorial is on and opens the tutorial with the screen's
// name; the tutorial screen shows the step, moves with Next and Prev, treats
// users and maintainers apart, counts an auto-done step on closing, and its
// language buttons switch `pa_altlang` for the whole program.
#include "screens/gat01s01.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>

#include "g6common/tutorials.h"
#include "schema/tables.h"
#include "screens/contacts_fixture.h"
#include "screens/ga100s43.h"

namespace {

using Expect = runtime::ScriptedMessages::Expectation;
using testsupport::child;
using testsupport::click;
using xbase::Value;

class Tutorial : public ::testing::Test {
 protected:
  // Puts the session on step 1 of tutorial 7 as a user, zoppaguy being false; maintainer tests set
  // it to true before opening the screen. olangname holds the same "~" as initchar, and the second
  // language button is then expected to read "&Other".
  Tutorial() {
    schema::createTable(f.home.path(), "tutorial");
    f.v().set("tutorno", Value(7));
    f.v().set("tutorde", Value("Potting"));
    f.v().set("stepno", Value(1));
    f.v().set("initchar", Value("~"));
    f.v().set("olangname", Value("~"));
    f.v().set("pa_altlang", Value(false));
    f.v().set("zoppaguy", Value(false));
  }
  // Steps 1.. of tutorial 7, one per screen name; the last one auto-done when asked.
  void addSteps(const std::vector<const char*>& screens, bool lastAutoDone = false) {
    // The step number is also built into texts and position, so a test can tell which record it
    // sees: step 2 reads "Step 2" or "Schritt 2" and stands at (102, 52). With lastAutoDone and
    // two screens, only n = 2 gets clickdone.
    xbase::WorkArea& t = g6common::tutorialTable(f.rt.rt());
    long long n = 0;
    for (const char* s : screens) {
      ++n;
      t.append({{"tutorno", Value(7)}, {"stepno", Value(n)}, {"formcd", Value(s)},
                {"tutortext", Value("Step " + std::to_string(n))}, {"Otutortext", Value("Schritt " + std::to_string(n))},
                {"clickdone", Value(lastAutoDone && n == static_cast<long long>(screens.size()))},
                {"leftposn", Value(100 + n)}, {"topposn", Value(50 + n)}});
    }
  }
  // callform is the name of the screen the tutorial is opened from. The screen is started but not
  // shown, so a test that checks isVisible() has to call show() first.
  std::unique_ptr<screens::GAT01S01> open(const char* callform) {
    auto s = std::make_unique<screens::GAT01S01>(f.rt.rt(), callform);
    EXPECT_TRUE(s->start());
    return s;
  }
  // Reads a line edit if the name belongs to one, otherwise takes the widget to be a plain text
  // edit, as tutortext is.
  static QString text(const QWidget& s, const char* name) {
    QObject* found = testsupport::findNamed(s, name);
    if (auto* e = qobject_cast<QLineEdit*>(found)) return e->text();
    return child<QPlainTextEdit>(s, name)->toPlainText();
  }
  // Reads the mark from the table, not from the screen's check box, so it proves that the mark was
  // written. The step must exist, since value() is taken without a test.
  bool done(long long stepno) {
    return g6common::readStep(f.rt.rt(), g6common::findStep(f.rt.rt(), 7, stepno).value()).donethis;
  }

  testsupport::ContactsFixture f;
};

TEST_F(Tutorial, OpensOnTheStepWithItsBoxesAndPosition) {
  addSteps({"GA628S01", "GA628S01", "GA628S02"});
  f.v().set("stepno", Value(2));
  auto s = open("GA628S01");
  EXPECT_EQ(s->windowTitle(), "GAT01S01 - Zoppa VarnoTutorials");
  EXPECT_TRUE(s->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_FALSE(s->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  EXPECT_EQ(text(*s, "tutname"), "Tutorial Potting");
  EXPECT_EQ(text(*s, "tutortext"), "Step 2");
  EXPECT_EQ(text(*s, "stepno"), "002");
  EXPECT_EQ(text(*s, "formcd"), "GA628S01");
  // The box names the form of the following step, here step 3, which is the only one on GA628S02.
  EXPECT_EQ(text(*s, "NXTformcd"), "GA628S02");
  EXPECT_EQ(child<QListWidget>(*s, "DUNindx")->item(0)->text(), "  1 Step 1");
  EXPECT_EQ(s->pos(), QPoint(102, 52));
  EXPECT_EQ(child<QRadioButton>(*s, "Option2")->text(), "&Other") << "no other language known";
  EXPECT_FALSE(done(2)) << "opening from the step's own screen changes nothing";
  // Users cannot edit and do not see the maintenance controls.
  EXPECT_TRUE(child<QPlainTextEdit>(*s, "tutortext")->isReadOnly());
  // isHidden() is used because the form itself was never shown: isVisible() would be false for
  // every control, hidden on purpose or not.
  for (const char* name : {"Add", "Up", "clickdone", "INSaSTEP", "DELaSTEP"})
    EXPECT_TRUE(child<QWidget>(*s, name)->isHidden()) << name;
}

TEST_F(Tutorial, NextOnTheLastStepTellsUsersAndStartsANewStepForMaintainers) {
  addSteps({"GA628S01", "GA628S01"});
  f.v().set("stepno", Value(2));
  {
    // The block destroys the user's screen before the session variables are changed for the
    // maintainer's part.
    auto s = open("GA628S01");
    f.rt.messages().expect(Expect{"No more steps", "Warning"});
    click(*s, "Next");
    EXPECT_EQ(text(*s, "tutortext"), "Step 2");
    click(*s, "Prev");
    EXPECT_EQ(text(*s, "tutortext"), "Step 1");
    f.rt.messages().expect(Expect{"No more previous steps.", "Warning"});
    click(*s, "Prev");
  }
  f.v().set("zoppaguy", Value(true));
  f.v().set("stepno", Value(2));
  // This message comes while the screen opens, so it must be expected before open(); the one for
  // Next is expected afterwards.
  f.rt.messages().expect(Expect{"End of file. No more tutorial steps", "Warning"});
  auto s = open("GA100S43");   // from another screen on the table's last step
  f.rt.messages().expect(Expect{"No more steps. You are now adding a new step", "Warning"});
  click(*s, "Next");
  EXPECT_EQ(text(*s, "stepno"), "003");
  EXPECT_EQ(text(*s, "tutortext"), "");
  // The new step takes its form from the calling screen, not from step 2, which belongs to
  // GA628S01.
  EXPECT_EQ(text(*s, "formcd"), "GA100S43");
  EXPECT_TRUE(child<QWidget>(*s, "Add")->isEnabled());
  EXPECT_FALSE(child<QWidget>(*s, "Up")->isEnabled());
  // The unsaved step 3 exists only on the screen, so the session still points at step 2.
  EXPECT_EQ(f.v().integer("stepno"), 2);
}

TEST_F(Tutorial, IveDoneThisMarksTheStepAndMovesOn) {
  addSteps({"GA628S01", "GA628S02"});
  auto s = open("GA628S01");
  click(*s, "DONETHIS");
  EXPECT_TRUE(done(1));
  EXPECT_EQ(text(*s, "tutortext"), "Step 2");
  // The box now belongs to step 2, which is not done, so the tick made for step 1 must not stay.
  EXPECT_FALSE(child<QCheckBox>(*s, "DONETHIS")->isChecked());
  EXPECT_EQ(f.v().integer("stepno"), 2);
}

TEST_F(Tutorial, ClosingOnAnAutoDoneStepMovesTheSessionStepOn) {
  addSteps({"GA628S01", "GA628S02"}, true);
  f.v().set("stepno", Value(2));
  auto s = open("GA628S02");
  // Closing alone marks step 2, as DONETHIS is not clicked. The session number goes from 2 to 3
  // although the table ends at 2.
  s->close();
  EXPECT_TRUE(done(2));
  EXPECT_EQ(f.v().integer("stepno"), 3);
  // The next opening looks for tutorial step number 3, which is not there: an empty step.
  auto again = open("GA628S02");
  // A record number of 0 means that the screen stands on no record; the session step falls back to
  // 0 with it.
  EXPECT_EQ(again->orecno(), 0u);
  EXPECT_EQ(f.v().integer("stepno"), 0);
}

TEST_F(Tutorial, AMaintainerClosingOnTheLastAutoDoneStepGetsTheNextStepAdded) {
  addSteps({"GA628S01", "GA628S02"}, true);
  f.v().set("zoppaguy", Value(true));
  f.v().set("stepno", Value(2));
  auto s = open("GA628S02");
  f.rt.messages().expect(Expect{"Added record", ""});
  s->close();
  const auto added = g6common::findStep(f.rt.rt(), 7, 3);
  ASSERT_TRUE(added);
  // For a maintainer the close also appends step 3, with the calling screen as its form, so the
  // session number 3 has a record behind it.
  EXPECT_EQ(g6common::readStep(f.rt.rt(), *added).formcd, "GA628S02");
  EXPECT_EQ(f.v().integer("stepno"), 3);
}

TEST_F(Tutorial, AMaintainerWithUnsavedEditsIsAskedBeforeMoving) {
  addSteps({"GA628S01", "GA628S01"});
  f.v().set("zoppaguy", Value(true));
  auto s = open("GA628S01");
  child<QPlainTextEdit>(*s, "tutortext")->setPlainText("Changed");
  // Answering No keeps the screen on step 1 with the edit intact. Up then writes it, and the
  // second Next moves on without a question.
  f.rt.messages().expect(Expect{"Changes have not been saved", "Warning", runtime::MsgAnswer::No});
  click(*s, "Next");
  EXPECT_EQ(text(*s, "stepno"), "001");
  click(*s, "Up");
  EXPECT_EQ(g6common::readStep(f.rt.rt(), s->orecno()).english, "Changed");
  click(*s, "Next");
  EXPECT_EQ(text(*s, "stepno"), "002");
}

TEST_F(Tutorial, TheLanguageButtonsSwitchTheWholeProgram) {
  addSteps({"GA628S01"});
  f.v().set("olangname", Value("Deutsch"));
  auto s = open("GA628S01");
  EXPECT_EQ(child<QRadioButton>(*s, "Option2")->text(), "&Deutsch");
  // Both texts come from the same record: tutortext for the first language, Otutortext for the
  // other.
  click(*s, "Option2");
  EXPECT_EQ(text(*s, "tutortext"), "Schritt 1");
  EXPECT_TRUE(f.v().flag("pa_altlang"));
  click(*s, "Option1");
  EXPECT_EQ(text(*s, "tutortext"), "Step 1");
  EXPECT_FALSE(f.v().flag("pa_altlang", true));
}

// A maintainer opening a tutorial that has no step yet writes it step by step,
// then inserts after the first tutorial step and deletes it again.
TEST_F(Tutorial, AMaintainerWritesANewTutorialThenInsertsAndDeletes) {
  f.v().set("zoppaguy", Value(true));
  auto s = open("GA628S02");
  EXPECT_EQ(s->orecno(), 0u);
  EXPECT_EQ(text(*s, "stepno"), "001");
  EXPECT_EQ(text(*s, "formcd"), "GA628S02");
  EXPECT_TRUE(child<QWidget>(*s, "Add")->isEnabled());
  for (const char* name : {"Up", "Next"}) EXPECT_FALSE(child<QWidget>(*s, name)->isEnabled()) << name;
  auto* box = child<QPlainTextEdit>(*s, "tutortext");
  box->setPlainText("First");
  // The first Add meets an empty table. The second finds a record already there, so a different
  // language message is expected for it.
  f.rt.messages().expect(Expect{"TUTORIAL file is empty. Cannot determine Language code", "ERROR"});
  click(*s, "Add");
  EXPECT_EQ(g6common::readStep(f.rt.rt(), s->orecno()).other, "Pending Translation");
  EXPECT_FALSE(child<QWidget>(*s, "Add")->isEnabled());
  f.rt.messages().expect(Expect{"No more steps. You are now adding a new step", "Warning"});
  click(*s, "Next");
  box->setPlainText("Second");
  f.rt.messages().expect(Expect{"Language code is not defined in TUTORIAL", "ERROR"});
  click(*s, "Add");
  EXPECT_EQ(f.v().integer("stepno"), 2);
  // Step 2 is the last, so there is nothing to push down. After Prev the screen stands on step 1,
  // where inserting works.
  f.rt.messages().expect(Expect{"1. No steps after this step. Insert not necessary", "Warning"});
  click(*s, "INSaSTEP");
  click(*s, "Prev");
  f.rt.messages().expect(Expect{"Tutorial step inserted", "Confirmation"});
  // open() does not show the screen; without this, the isVisible() check below would pass even if
  // inserting did not close it.
  s->show();
  click(*s, "INSaSTEP");
  EXPECT_FALSE(s->isVisible()) << "the screen closes after inserting";
  EXPECT_EQ(f.v().integer("stepno"), 1);
  // Step 1 stays, the inserted step becomes 2 with the text "New", and "Second" moves from 2 to 3.
  EXPECT_EQ(g6common::readStep(f.rt.rt(), g6common::findStep(f.rt.rt(), 7, 2).value()).english, "New");
  EXPECT_EQ(g6common::readStep(f.rt.rt(), g6common::findStep(f.rt.rt(), 7, 3).value()).english, "Second");

  auto again = open("GA628S02");
  f.rt.messages().expect(Expect{"Tutorial step deleted", "Confirmation"});
  click(*again, "DELaSTEP");
  EXPECT_EQ(f.v().integer("stepno"), 2);
  // The session was left on step 1, so that is the step deleted. The later ones move up: "New"
  // from 2 to 1, "Second" from 3 to 2, and number 3 is gone.
  EXPECT_EQ(g6common::readStep(f.rt.rt(), g6common::findStep(f.rt.rt(), 7, 1).value()).english, "New");
  EXPECT_FALSE(g6common::findStep(f.rt.rt(), 7, 3));
}

// The screens with a "Tutorial" button show it only while a tutorial is on;
// it opens the tutorial with the screen's name.
TEST_F(Tutorial, TheTutorialButtonsShowOnlyWhileATutorialIsOn) {
  addSteps({"GA628S02"});
  f.addType(1, "Basket");
  f.addPot({.potcd = 12, .potTypeNo = 1, .potde = "Blue pot", .qty = 3});
  f.addGardener(1, "Ann", "Gardener");
  for (bool on : {false, true}) {
    SCOPED_TRACE(on);
    // Set before the screens are built; each pass makes its own set of them.
    f.v().set("tutison", Value(on));
    std::vector<std::unique_ptr<screens::ScreenFrame>> all;
    all.push_back(f.adding());
    all.push_back(f.editor("G"));
    auto history = std::make_unique<screens::GA100S43>(f.rt.rt(), 12, "Blue pot");
    EXPECT_TRUE(history->start());
    all.push_back(std::move(history));
    if (on) f.rt.messages().expect(Expect{"A Tutorial has been primed", "Reminder,,,"});
    all.push_back(f.open());
    for (auto& screen : all) {
      auto* b = child<QAbstractButton>(*screen, "cmdTutorial");
      ASSERT_TRUE(b) << screen->objectName().toStdString();
      // The screens are not shown yet, so isVisibleTo asks whether the button would appear once
      // its screen does.
      EXPECT_EQ(b->isVisibleTo(screen.get()), on) << screen->objectName().toStdString();
    }
    if (!on) continue;
    for (auto& screen : all) {
      const std::string name = screen->objectName().toStdString();
      f.rt.screens().driveNext(
          [&](QWidget& tutorial) {
            EXPECT_EQ(text(tutorial, "formcd").isEmpty(), false);
            // Only GA100S43 is left with getoutprog set, so it must close itself after the
            // tutorial returns while the others stay open. The driver runs inside the click below,
            // so capturing name by reference holds.
            f.v().set("getoutprog", Value(name == "GA100S43"));
            tutorial.close();
          },
          "GAT01S01");
      // The only step belongs to GA628S02, so opening from that screen brings no warning.
      if (name != "GA628S02") f.rt.messages().expect(Expect{"", "Warning"});   // lost or at the end
      screen->show();
      click(*screen, "cmdTutorial");
      EXPECT_EQ(screen->isVisible(), name != "GA100S43") << name << ": getoutprog closes the form";
      screen->hide();
    }
  }
}

}  // namespace
