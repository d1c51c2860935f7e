// Tutorials: the steps of the per-computer table `tutorial` (one record per
// step, walked in the order of tag tnoxSNO: tutorial number, then step number)
// and what the tutorial screen GAT01S01 does with them, kept apart from the
// widgets: priming, finding the step to show when the screen opens from a
// calling screen, the next-screen box, the list of earlier steps, marking a
// step done, and the maintainers' add, save, insert and delete.
//
// Session variables read and written: tutison, tutorno, tutorde, stepno,
// altlangno, olangname, initchar (see GAT01S01). The table is opened from the
// current folder under the alias "tutorial" and stays open once primed.
//
//   g6common::primeTutorial(rt);                 // the browser's Init, while tutison is set
//   g6common::OpeningStep s = g6common::openingStep(rt, "GA628S02");
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/runtime.h"
#include "xbase/session.h"

namespace g6common {

// The words a step stands in for while a translation is missing.
inline constexpr const char* kPendingTranslation = "Pending Translation";

// One step as stored.
struct TutorialStep {
  uint32_t recno = 0;
  long long tutorno = 0;
  long long stepno = 0;
  std::string formcd;     // without trailing blanks
  std::string english;    // tutortext
  std::string other;      // Otutortext
  long long altlangno = 0;
  bool donethis = false;
  bool clickdone = false;
  int leftposn = 0;
  int topposn = 0;
};

// The table, open under "tutorial" with order tnoxSNO (opened from the current
// folder the first time). Engine errors pass through.
xbase::WorkArea& tutorialTable(runtime::Runtime& rt);
// The step in record `recno`.
TutorialStep readStep(runtime::Runtime& rt, uint32_t recno);
// The record of step (`tutorno`, `stepno`), nullopt when there is none.
std::optional<uint32_t> findStep(runtime::Runtime& rt, long long tutorno, long long stepno);
// Screen names compared as the tutorial compares them: without surrounding
// blanks and without regard to case.
bool sameScreen(const std::string& a, const std::string& b);

// Priming: the tutorial `tutorno`'s first step becomes the session `stepno`
// (0 when the tutorial has no step), `altlangno` comes from it, every step of
// the tutorial loses its done mark, `olangname` is looked up, and the user is
// told that a tutorial is primed.
void primeTutorial(runtime::Runtime& rt);

// What follows a step in the table's order.
enum class Follower {
  EndOfTable,      // no record after it
  CallingScreen,   // a step of the same tutorial for the calling screen
  OtherScreen,     // a step of the same tutorial for another screen
  OtherTutorial,   // a step of another tutorial
};
struct Next {
  Follower kind = Follower::EndOfTable;
  uint32_t recno = 0;     // the following record (0 at the end of the table)
  std::string formcd;     // its screen name
};
Next followerOf(runtime::Runtime& rt, uint32_t recno, const std::string& callform);
// The next-screen box: "None", "Same" or the following step's screen name.
std::string nextScreenText(runtime::Runtime& rt, uint32_t recno, const std::string& callform);

// The step the tutorial screen shows when it opens from `callform`: the
// session's step, or the next one when the user has moved on to its screen
// (the current one is then marked done). Any other move gives its warning
// (already shown) and stays on the current step. `recno` 0: no step found;
// the session `stepno` is then 0.
struct OpeningStep {
  uint32_t recno = 0;
  std::string warning;   // the text of the warning shown, empty for none
};
OpeningStep openingStep(runtime::Runtime& rt, const std::string& callform);

// The step of the same tutorial after (`direction` 1) or before (-1) the one
// in `recno`, nullopt when there is none.
std::optional<uint32_t> neighbour(runtime::Runtime& rt, uint32_t recno, int direction);

// The list of earlier steps: for every step of `tutorno` below `stepno`, its
// number in three characters, a blank and the first 50 characters of its text
// in the language chosen; {"None"} when there is none.
std::vector<std::string> earlierSteps(runtime::Runtime& rt, long long tutorno, long long stepno, bool other);

void markDone(runtime::Runtime& rt, uint32_t recno);

// The other-language placeholder for a new English text: the language table's
// `pendingmsg` for the tutorials' language (the first record's altlangno).
// nullopt when the table is empty or its first record has language 0 (after
// its "ERROR" message); "Pending Translation" when the language is not known.
std::optional<std::string> otherPlaceholder(runtime::Runtime& rt);

// Maintainers: a step as typed on the screen.
struct StepEdit {
  long long tutorno = 0;
  long long stepno = 0;
  std::string formcd;
  std::string text;      // the text typed, in the language shown
  bool other = false;    // the text is the other-language one
  bool clickdone = false;
  int leftposn = 0;
  int topposn = 0;
};
// Adds the step; returns its record.
uint32_t addStep(runtime::Runtime& rt, const StepEdit& step);
// Saves the step shown in `recno`, leaving the text of the other language alone
// (a missing one gets its placeholder).
void saveStep(runtime::Runtime& rt, uint32_t recno, const StepEdit& step);
// Inserts a copy of the step in `recno` after it, text "New"; the later steps
// move up by one (collected first, then renumbered). False, after its warning,
// when no later step exists.
bool insertAfter(runtime::Runtime& rt, uint32_t recno);
// Deletes the step in `recno`; the later steps move down by one. Returns the
// session step number to go on with, nullopt (after its message) when the step
// is the tutorial's only one and stays.
std::optional<long long> deleteStep(runtime::Runtime& rt, uint32_t recno);

}  // namespace g6common
