// The tutorial steps: priming, the step shown when the tutorial screen opens
// from a calling screen (the "moved on" outcomes), the next-screen box and the
// earlier steps, the other-language placeholder, and the maintainers' insert
// and delete with their renumbering; tables with gaps, duplicates and unknown
// screens do not upset any of it.
#include "g6common/tutorials.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "schema/tables.h"
#include "support/core/db_builder.h"
#include "support/core/temp_dir.h"
#include "support/qt/qt_helpers.h"

namespace {

using Expect = runtime::ScriptedMessages::Expectation;
using xbase::Value;

// Every test works on empty tables in a temporary folder. home is declared before in_ because in_
// is built from its path.
class Tutorials : public ::testing::Test {
 protected:
  Tutorials() : in_(home.path()) {
    for (const char* t : {"tutorial", "language"}) schema::createTable(home.path(), t);
    // Tutorial 7 is the current one in the session; steps of other numbers are added only to show
    // that they are left alone.
    v().set("tutorno", Value(7));
    // The session's marker for an empty value, which priming puts in olangname when it finds no
    // language.
    v().set("initchar", Value("~"));
  }
  runtime::Runtime& r() { return rt.rt(); }
  runtime::Variables& v() { return rt->vars(); }
  // Asks for the table anew on each call and keeps no reference, since one test closes the table
  // and replaces its files between cases.
  xbase::WorkArea& table() { return g6common::tutorialTable(r()); }

  // Appends steps 1.. of `tutorno`, one per screen name; returns the first record.
  uint32_t addTutorial(long long tutorno, const std::vector<const char*>& screens, long long altlangno = 3) {
    // Record numbers start at 1, so 0 can mean that no step has been appended yet.
    uint32_t first = 0;
    long long n = 0;
    for (const char* s : screens) {
      ++n;
      // Both texts carry the step's original number. After an insert or a delete they still tell
      // which step a record used to be, whatever its new number is.
      table().append({{"tutorno", Value(tutorno)}, {"stepno", Value(n)}, {"formcd", Value(s)},
                      {"tutortext", Value("Text " + std::to_string(n))},
                      {"Otutortext", Value("Anders " + std::to_string(n))}, {"altlangno", Value(altlangno)}});
      if (!first) first = table().recno();
    }
    return first;
  }
  // "stepno:english" for every step of `tutorno`, in the table's order.
  std::vector<std::string> steps(long long tutorno = 7) {
    std::vector<std::string> out;
    xbase::Session::SettingsGuard g(r().data());
    // Hides records marked as deleted, so the list shows the steps as a user would meet them.
    r().data().deleted = true;
    xbase::WorkArea& t = table();
    // Walks the whole table and picks out one tutorial, so the order in the result is the table's
    // own, not one made by the test.
    for (t.goTop(); !t.eof(); t.skip())
      if (t.getNumber("tutorno") == tutorno)
        out.push_back(std::to_string(static_cast<long long>(t.getNumber("stepno"))) + ":" + t.getString("tutortext"));
    return out;
  }
  // value() throws when the step is not found, so a wrong number fails the test there and is not
  // carried on as a record number.
  uint32_t recOf(long long stepno, long long tutorno = 7) { return g6common::findStep(r(), tutorno, stepno).value(); }

  testsupport::TempDir home;
  testsupport::CurrentFolder in_;
  testsupport::TestRuntime rt;
};

TEST_F(Tutorials, PrimingStartsOnTheFirstStepWithNoStepDone) {
  addTutorial(3, {"GA628S01"});
  // Language 5 is set on the steps themselves; priming has to take it from there and then look up
  // the name in the language table.
  addTutorial(7, {"GA628S01", "GA628S02"}, 5);
  for (long long s : {1, 2}) {
    table().go(recOf(s));
    // Both steps are marked as done first, otherwise the cleared marks checked below would prove
    // nothing.
    table().replace("donethis", Value(true));
  }
  table().go(recOf(1, 3));
  table().replace("donethis", Value(true));
  xbase::WorkArea& lang = r().data().use(schema::tablePath(home.path(), "language"), "language");
  lang.append({{"altlangno", Value(5)}, {"olangname", Value("Deutsch")}});
  // Closed again so that priming has to open the table itself.
  r().data().close("language");

  rt.messages().expect(Expect{"A Tutorial has been primed", "Reminder,,,"});
  g6common::primeTutorial(r());
  EXPECT_EQ(v().integer("stepno"), 1);
  EXPECT_EQ(v().integer("altlangno"), 5);
  EXPECT_EQ(v().str("olangname"), "Deutsch");
  for (long long s : {1, 2}) EXPECT_FALSE(g6common::readStep(r(), recOf(s)).donethis);
  EXPECT_TRUE(g6common::readStep(r(), recOf(1, 3)).donethis) << "another tutorial keeps its marks";
  EXPECT_TRUE(r().data().used("tutorial")) << "the table stays open";
}

TEST_F(Tutorials, PrimingWithoutTheLanguageOrTheTutorialLeavesTheEmptyMarker) {
  // No language record has number 9, so the name falls back to the marker "~".
  addTutorial(7, {"GA628S01"}, 9);
  rt.messages().expect(Expect{"A Tutorial has been primed", "Reminder,,,"});
  g6common::primeTutorial(r());
  EXPECT_EQ(v().str("olangname"), "~");
  // Tutorial 8 has no steps at all. The message still appears, and step number 0 tells that there
  // is no step to show.
  v().set("tutorno", Value(8));
  rt.messages().expect(Expect{"A Tutorial has been primed", "Reminder,,,"});
  g6common::primeTutorial(r());
  EXPECT_EQ(v().integer("stepno"), 0);
}

// Tutorial 7: 1 GA628S01, 2 GA628S02, 3 GA628S02, 4 GA100S43; then tutorial 8.
TEST_F(Tutorials, OpeningFromAnotherScreenGivesTheMovedOnOutcomes) {
  // One row is one opening of the tutorial screen: the step the user was on, the screen it is
  // opened from, and what should come of it.
  struct Case {
    const char* what;
    long long stepno;
    const char* callform;
    bool withTutorial8;
    long long shown;           // step shown, 0 = none
    const char* warning;       // "" = none
    bool currentMarkedDone;
  };
  // From step 1, whose next step is on GA628S02, opening from GA628S02 moves on to step 2 and
  // marks step 1 as done. GA100S43 belongs to step 4, not to the next one, so the user stays on
  // step 1 and is warned.
  const Case cases[] = {
      {"the step's own screen, names compared loosely", 1, " ga628s01 ", true, 1, "", false},
      {"the next step's screen", 1, "GA628S02", true, 2, "", true},
      {"a third screen", 1, "GA100S43", true, 1, "You have lost your way. Go Back to previous screen", false},
      {"the last step of the table", 4, "GA628S01", false, 4, "End of file. No more tutorial steps", false},
      {"the last step, another tutorial after it", 4, "GA628S01", true, 4, "No more tutorial steps", false},
      {"a step that is not there", 9, "GA628S01", true, 0, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The table has to be closed before its files can be removed and made anew. Without the
    // rebuild, a step marked as done in one case would still be marked in the next.
    r().data().close("tutorial");
    std::filesystem::remove(schema::tablePath(home.path(), "tutorial"));
    std::filesystem::remove(home.file("tutorial.cdx"));
    std::filesystem::remove(home.file("tutorial.fpt"));
    schema::createTable(home.path(), "tutorial");
    addTutorial(7, {"GA628S01", "GA628S02", "GA628S02", "GA100S43"});
    // Decides what follows step 4: records of another tutorial, or the end of the table. The two
    // give different warnings.
    if (c.withTutorial8) addTutorial(8, {"GA628S01"});
    v().set("stepno", Value(c.stepno));
    // An expectation is set only for the rows with a warning; for the others no message is due.
    if (*c.warning) rt.messages().expect(Expect{c.warning, "Warning"});
    const g6common::OpeningStep got = g6common::openingStep(r(), c.callform);
    EXPECT_EQ(got.warning, c.warning);
    // Record 0 means that no step is shown, and it must not be read, hence the test before
    // readStep.
    EXPECT_EQ(got.recno == 0 ? 0 : g6common::readStep(r(), got.recno).stepno, c.shown);
    if (c.shown == 0) {
      // A step number that leads nowhere is reset to 0 in the session.
      EXPECT_EQ(v().integer("stepno"), 0);
    } else {
      // This looks at the step the user came from, not at the one now shown. It is marked only
      // when the user has moved on.
      EXPECT_EQ(g6common::readStep(r(), recOf(c.stepno)).donethis, c.currentMarkedDone);
    }
  }
}

TEST_F(Tutorials, TheNextScreenBoxAndTheEarlierSteps) {
  addTutorial(7, {"GA628S01", "GA628S02", "GA628S02", "GA100S43"});
  addTutorial(8, {"GA628S01"});
  EXPECT_EQ(g6common::nextScreenText(r(), recOf(1), "GA628S01"), "GA628S02");
  // Steps 2 and 3 are both on GA628S02, so the box says that the screen does not change.
  EXPECT_EQ(g6common::nextScreenText(r(), recOf(2), "GA628S02"), "Same");
  EXPECT_EQ(g6common::nextScreenText(r(), recOf(4), "GA100S43"), "None");   // another tutorial follows
  EXPECT_EQ(g6common::nextScreenText(r(), recOf(1, 8), "GA628S01"), "None");  // end of the table
  // Only steps before the given number are listed, with the number padded to three places. The
  // last argument chooses between the English and the other text.
  EXPECT_EQ(g6common::earlierSteps(r(), 7, 3, false), (std::vector<std::string>{"  1 Text 1", "  2 Text 2"}));
  EXPECT_EQ(g6common::earlierSteps(r(), 7, 2, true), (std::vector<std::string>{"  1 Anders 1"}));
  // Before step 1 there is nothing, and the list then holds the single entry "None" and is not
  // empty.
  EXPECT_EQ(g6common::earlierSteps(r(), 7, 1, false), (std::vector<std::string>{"None"}));
  table().go(recOf(1));
  table().replace("tutortext", Value(std::string(70, 'x')));
  // The text is cut after 50 characters, so 70 become 50 behind the number.
  EXPECT_EQ(g6common::earlierSteps(r(), 7, 2, false).front(), "  1 " + std::string(50, 'x'));
}

TEST_F(Tutorials, InsertAfterStepThreeOfFiveCopiesItAsStepFour) {
  addTutorial(7, {"A", "B", "C", "D", "E"});
  addTutorial(8, {"X"});
  rt.messages().expect(Expect{"Tutorial step inserted", "Confirmation"});
  ASSERT_TRUE(g6common::insertAfter(r(), recOf(3)));
  // Old steps 4 and 5 move up to 5 and 6, which frees number 4 for the copy. Only its English text
  // is replaced, by "New".
  EXPECT_EQ(steps(), (std::vector<std::string>{"1:Text 1", "2:Text 2", "3:Text 3", "4:New", "5:Text 4", "6:Text 5"}));
  const g6common::TutorialStep copy = g6common::readStep(r(), recOf(4));
  // The screen and the other-language text come from step 3, the step that was copied.
  EXPECT_EQ(copy.formcd, "C");
  EXPECT_EQ(copy.other, "Anders 3");
  EXPECT_EQ(g6common::readStep(r(), recOf(6)).formcd, "E");
  // Tutorial 8 follows directly in the table and must not be renumbered along with tutorial 7.
  EXPECT_EQ(steps(8), (std::vector<std::string>{"1:Text 1"}));

  rt.messages().expect(Expect{"1. No steps after this step. Insert not necessary", "Warning"});
  // Step 6 is now the last one. An insert after it is refused with a warning, and the table keeps
  // its six steps.
  EXPECT_FALSE(g6common::insertAfter(r(), recOf(6)));
  EXPECT_EQ(steps().size(), 6u);
}

TEST_F(Tutorials, DeleteStepTwoOfFiveGoesOnWithTheOldStepThree) {
  addTutorial(7, {"A", "B", "C", "D", "E"});
  rt.messages().expect(Expect{"Tutorial step deleted", "Confirmation"});
  // The result is the number the following step had before the renumbering. That step is number 2
  // by now, so a caller cannot use 3 to find it again.
  EXPECT_EQ(g6common::deleteStep(r(), recOf(2)), 3);
  EXPECT_EQ(steps(), (std::vector<std::string>{"1:Text 1", "2:Text 3", "3:Text 4", "4:Text 5"}));
  EXPECT_EQ(g6common::readStep(r(), recOf(3)).formcd, "D") << "step 3 is now the old step 4";
}

TEST_F(Tutorials, DeletingTheLastStepAndTheOnlyOne) {
  addTutorial(7, {"A", "B", "C"});
  rt.messages().expect(Expect{"1. Deleting last step", "Warning"}).expect(Expect{"Last step deleted", "Confirmation"});
  // With no step after the deleted one, the result is the number of the step before it.
  EXPECT_EQ(g6common::deleteStep(r(), recOf(3)), 2);
  EXPECT_EQ(steps(), (std::vector<std::string>{"1:Text 1", "2:Text 2"}));

  addTutorial(9, {"A"});
  rt.messages()
      .expect(Expect{"1. Deleting last step", "Warning"})
      .expect(Expect{"2. This is the only step. Not code for this event", "Warning"});
  // The only step of a tutorial is not deleted: both warnings appear, the result is empty and the
  // record stays.
  EXPECT_EQ(g6common::deleteStep(r(), recOf(1, 9)), std::nullopt);
  EXPECT_EQ(steps(9).size(), 1u);
}

TEST_F(Tutorials, TheOtherLanguagePlaceholder) {
  rt.messages().expect(Expect{"TUTORIAL file is empty. Cannot determine Language code", "ERROR"});
  // The language is looked up in stages, and this test removes one obstacle after another: an
  // empty tutorial table, a language number of 0, a number without a language record, and finally
  // a complete entry.
  EXPECT_EQ(g6common::otherPlaceholder(r()), std::nullopt);

  addTutorial(7, {"A"}, 0);
  rt.messages().expect(Expect{"Language code is not defined in TUTORIAL", "ERROR"});
  EXPECT_EQ(g6common::otherPlaceholder(r()), std::nullopt);

  table().go(recOf(1));
  table().replace("altlangno", Value(4));
  rt.messages().expect(Expect{"Record not found in LANGUAGE", "ERROR"});
  // Unlike the two cases before, a missing language record still yields a usable text after the
  // message.
  EXPECT_EQ(g6common::otherPlaceholder(r()), "Pending Translation");

  xbase::WorkArea& lang = r().data().use(schema::tablePath(home.path(), "language"), "language");
  lang.append({{"altlangno", Value(4)}, {"pendingmsg", Value("Die Übersetzung folgt.")}});
  EXPECT_EQ(g6common::otherPlaceholder(r()), "Die Übersetzung folgt.");
  EXPECT_TRUE(r().data().used("language")) << "a table the caller had open stays open";
}

TEST_F(Tutorials, AddAndSaveFillTheMissingLanguage) {
  addTutorial(7, {"A"}, 4);
  r().data().use(schema::tablePath(home.path(), "language"), "language")
      .append({{"altlangno", Value(4)}, {"pendingmsg", Value("Folgt")}});
  // The first flag tells which language the text is in: false here for English, true in the next
  // call for the other language. The second is the click mark, followed by the left and top
  // positions.
  const uint32_t english = g6common::addStep(r(), {7, 2, "B", "Click it", false, true, 10, 20});
  const uint32_t other = g6common::addStep(r(), {7, 3, "C", "Klicken", true, false, 0, 0});
  // Each added step becomes the current one, so the session ends on step 3.
  EXPECT_EQ(v().integer("stepno"), 3);
  g6common::TutorialStep s = g6common::readStep(r(), english);
  EXPECT_EQ(s.english, "Click it");
  // Only the English text was given, so the other one is filled with the pending message of
  // language 4. In the reverse case the English text becomes "Pending Translation".
  EXPECT_EQ(s.other, "Folgt");
  EXPECT_TRUE(s.clickdone);
  EXPECT_EQ(s.leftposn, 10);
  s = g6common::readStep(r(), other);
  EXPECT_EQ(s.english, "Pending Translation");
  EXPECT_EQ(s.other, "Klicken");

  table().go(other);
  // Both texts are blanked so that saving has to fill the missing language again, as adding does.
  table().replace({{"tutortext", Value("")}, {"Otutortext", Value("")}});
  g6common::saveStep(r(), other, {7, 3, "C", "Press", false, false, 5, 6});
  s = g6common::readStep(r(), other);
  EXPECT_EQ(s.english, "Press");
  EXPECT_EQ(s.other, "Folgt");
  EXPECT_EQ(s.topposn, 6);
}

// Gaps and duplicates in the step numbers and a screen that does not exist:
// every walk goes on along the index order, nothing throws.
TEST_F(Tutorials, GapsDuplicatesAndUnknownScreensAreWalkedInOrder) {
  // Step number 4 occurs twice and 2, 3 and 5 to 8 are absent, so adding 1 to a step number would
  // not find the next step.
  for (auto [n, s] : {std::pair{1, "GA628S01"}, {4, "NOSUCHSC"}, {4, "GA628S02"}, {9, "GA628S02"}})
    table().append({{"tutorno", Value(7)}, {"stepno", Value(n)}, {"formcd", Value(s)},
                    {"tutortext", Value("Step " + std::to_string(n))}});
  const uint32_t first = recOf(1);
  // Moves one record along the index, from step 1 to the first of the two steps 4.
  const std::optional<uint32_t> second = g6common::neighbour(r(), first, +1);
  ASSERT_TRUE(second);
  EXPECT_EQ(g6common::readStep(r(), *second).stepno, 4);
  EXPECT_EQ(g6common::nextScreenText(r(), first, "GA628S01"), "NOSUCHSC");
  v().set("stepno", Value(1));
  rt.messages().expect(Expect{"You have lost your way", "Warning"});
  // The next record is the step 4 on NOSUCHSC. GA628S02 comes only after that, so it counts as a
  // wrong screen and step 1 stays.
  EXPECT_EQ(g6common::openingStep(r(), "GA628S02").recno, first);
  // The duplicates count separately: steps 1, 4 and 4 come before 9.
  EXPECT_EQ(g6common::earlierSteps(r(), 7, 9, false).size(), 3u);
  rt.messages().expect(Expect{"Tutorial step deleted", "Confirmation"});
  EXPECT_EQ(g6common::deleteStep(r(), recOf(1)), 4);
  // Each later number drops by one and the gaps remain: 4, 4 and 9 become 3, 3 and 8, while the
  // result above is still the old number 4.
  EXPECT_EQ(steps(), (std::vector<std::string>{"3:Step 4", "3:Step 4", "8:Step 9"}));
}

}  // namespace
