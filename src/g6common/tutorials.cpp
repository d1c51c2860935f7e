// Tutorial steps and what the tutorial screen does with them; see tutorials.h.
#include "g6common/tutorials.h"

#include <QDir>
#include <cstdio>

#include "runtime/message_service.h"
#include "schema/tables.h"
#include "xbase/text_case.h"

namespace g6common {
namespace {

using runtime::MsgIcon;
using xbase::Value;

constexpr const char* kAlias = "tutorial";

// Blanks alone are removed, not tabs or line ends; a text of nothing but blanks becomes empty.
std::string trimmed(const std::string& s) {
  const size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// One half of a `tnoxSNO` key: 7 becomes nine blanks and "7", so steps sort by number and step 10
// comes after step 9.
std::string keyPart(long long n) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%10lld", n);
  return buf;
}

// The walks below see the table as the tutorial expects whatever the caller's
// settings: prefix seeks, no near positioning, deleted steps hidden.
struct Walk {
  // The guard is made before the three settings change and lives as long as the `Walk`, so the
  // braces round a `Walk` limit where those settings apply.
  explicit Walk(runtime::Runtime& rt) : guard(rt.data()), area(tutorialTable(rt)) {
    // With `exact` off, the ten characters of a tutorial number are enough to find its first step;
    // with `near` off, a failed seek does not stop at a neighbouring tutorial.
    rt.data().exact = false;
    rt.data().near = false;
    rt.data().deleted = true;
  }
  xbase::Session::SettingsGuard guard;
  xbase::WorkArea& area;
};

void warn(runtime::Runtime& rt, const std::string& text, const char* title = "Warning",
          MsgIcon icon = MsgIcon::Exclamation) {
  rt.messages().show(text, title, icon);
}

// The records of the steps of `tutorno` after `stepno`, in step order.
std::vector<uint32_t> laterSteps(xbase::WorkArea& t, long long tutorno, long long stepno) {
  // Needs the settings of a `Walk` in force and the order `tnoxSNO`: the seek gives half a key,
  // and the loop stops at the first record of another tutorial.
  std::vector<uint32_t> out;
  if (!t.seek(Value(keyPart(tutorno)))) return out;
  for (; !t.eof() && t.getNumber("tutorno") == tutorno; t.skip())
    if (t.getNumber("stepno") > stepno) out.push_back(t.recno());
  return out;
}

// Collects first, then renumbers: renumbering moves a record in the index order,
// which would disturb a walk along it.
void renumber(xbase::WorkArea& t, const std::vector<uint32_t>& records, int by) {
  // Record numbers do not change when `stepno` does, so the list stays valid while the index order
  // shifts.
  for (uint32_t r : records) {
    t.go(r);
    t.replace("stepno", Value(t.getNumber("stepno") + by));
  }
}

std::string firstChars(const std::string& text, size_t n) { return text.substr(0, std::min(n, text.size())); }

}  // namespace

// Opens the table from the current folder at first use and leaves it open. The order is set at
// each call, so code that got the table here may count on step order whatever was set before.
xbase::WorkArea& tutorialTable(runtime::Runtime& rt) {
  xbase::Session& data = rt.data();
  xbase::WorkArea& t = data.used(kAlias)
                           ? data.area(kAlias)
                           : data.use(schema::tablePath(QDir::currentPath().toStdString(), kAlias), kAlias);
  t.setOrder("tnoxSNO");
  return t;
}

bool sameScreen(const std::string& a, const std::string& b) {
  return xbase::upperText(trimmed(a)) == xbase::upperText(trimmed(b));
}

// Moves the shared table to `recno`, so a caller that was standing on another record has to go
// back to it.
TutorialStep readStep(runtime::Runtime& rt, uint32_t recno) {
  xbase::WorkArea& t = tutorialTable(rt);
  t.go(recno);
  TutorialStep s;
  s.recno = recno;
  s.tutorno = static_cast<long long>(t.getNumber("tutorno"));
  s.stepno = static_cast<long long>(t.getNumber("stepno"));
  s.formcd = trimmed(t.getString("formcd"));
  s.english = t.getString("tutortext");
  s.other = t.getString("Otutortext");
  s.altlangno = static_cast<long long>(t.getNumber("altlangno"));
  s.donethis = t.get("donethis").asLogical();
  s.clickdone = t.get("clickdone").asLogical();
  s.leftposn = static_cast<int>(t.getNumber("leftposn"));
  s.topposn = static_cast<int>(t.getNumber("topposn"));
  return s;
}

std::optional<uint32_t> findStep(runtime::Runtime& rt, long long tutorno, long long stepno) {
  Walk w(rt);
  // Both halves together make the full key: tutorial 2, step 5 is sought as twenty characters, "2"
  // in the tenth place and "5" in the twentieth.
  if (!w.area.seek(Value(keyPart(tutorno) + keyPart(stepno)))) return std::nullopt;
  return w.area.recno();
}

void primeTutorial(runtime::Runtime& rt) {
  runtime::Variables& v = rt.vars();
  const long long tutorno = v.integer("tutorno", 0);
  {
    Walk w(rt);
    xbase::WorkArea& t = w.area;
    // These zeros stay when the tutorial has no steps, so values of an earlier tutorial do not
    // linger.
    v.set("stepno", Value(0));
    v.set("altlangno", Value(0));
    if (t.seek(Value(keyPart(tutorno)))) {
      // The seek lands on the lowest step number, which is where the tutorial will begin.
      v.set("stepno", Value(t.getNumber("stepno")));
      v.set("altlangno", Value(t.getNumber("altlangno")));
      // Changing `donethis` during the walk is harmless to it, since the order is built from the
      // tutorial and step numbers.
      for (; !t.eof() && t.getNumber("tutorno") == tutorno; t.skip()) t.replace("donethis", Value(false));
    }
  }
  // The fallback name comes first and is replaced below when `language` has a record for the
  // tutorial's language.
  v.set("olangname", Value(v.str("initchar")));
  if (const long long lang = v.integer("altlangno", 0); lang != 0) {
    xbase::Session& data = rt.data();
    const bool wasOpen = data.used("language");
    xbase::WorkArea& language =
        wasOpen ? data.area("language")
                : data.use(schema::tablePath(QDir::currentPath().toStdString(), "language"), "language");
    language.setOrder("altlangno");
    if (language.seek(Value(lang))) v.set("olangname", Value(trimmed(language.getString("olangname"))));
    // `language` is closed again if it was opened here; a caller that had it open keeps it.
    if (!wasOpen) data.close("language");
  }
  rt.messages().show("A Tutorial has been primed\r\rIn the NEXT screen to appear, Click on the Tutorial Icon to begin",
                     "Reminder,,,");
}

Next followerOf(runtime::Runtime& rt, uint32_t recno, const std::string& callform) {
  Walk w(rt);
  xbase::WorkArea& t = w.area;
  t.go(recno);
  const double tutorno = t.getNumber("tutorno");
  // The next record in index order may already belong to another tutorial, which is why the number
  // was noted before the move.
  t.skip();
  if (t.eof()) return {};
  Next n;
  n.recno = t.recno();
  n.formcd = trimmed(t.getString("formcd"));
  if (t.getNumber("tutorno") != tutorno)
    n.kind = Follower::OtherTutorial;
  else
    n.kind = sameScreen(n.formcd, callform) ? Follower::CallingScreen : Follower::OtherScreen;
  return n;
}

std::string nextScreenText(runtime::Runtime& rt, uint32_t recno, const std::string& callform) {
  const Next n = followerOf(rt, recno, callform);
  switch (n.kind) {
    case Follower::EndOfTable:
    case Follower::OtherTutorial: return "None";
    case Follower::CallingScreen: return "Same";
    case Follower::OtherScreen: break;
  }
  return n.formcd;
}

std::optional<uint32_t> neighbour(runtime::Runtime& rt, uint32_t recno, int direction) {
  Walk w(rt);
  xbase::WorkArea& t = w.area;
  t.go(recno);
  const double tutorno = t.getNumber("tutorno");
  t.skip(direction);
  // Both ends need asking: in xBase, skipping back past the first record leaves the pointer on
  // that record, so the tutorial number alone would still match.
  if (t.eof() || t.bof() || t.getNumber("tutorno") != tutorno) return std::nullopt;
  return t.recno();
}

// Decides which step a screen opens on. The session's step is used when it belongs to `callform`;
// otherwise the step after it decides whether to move on or to warn.
OpeningStep openingStep(runtime::Runtime& rt, const std::string& callform) {
  runtime::Variables& v = rt.vars();
  const std::optional<uint32_t> found = findStep(rt, v.integer("tutorno", 0), v.integer("stepno", 0));
  if (!found) {
    v.set("stepno", Value(0));
    return {};
  }
  OpeningStep out{*found, {}};
  if (sameScreen(readStep(rt, *found).formcd, callform)) return out;
  const Next n = followerOf(rt, *found, callform);
  switch (n.kind) {
    case Follower::EndOfTable: out.warning = "End of file. No more tutorial steps"; break;
    // The user has followed the step into this screen: with step 4 on the menu and step 5 here, 4
    // is marked done and the screen opens on 5.
    case Follower::CallingScreen:
      markDone(rt, *found);
      out.recno = n.recno;
      break;
    case Follower::OtherScreen: out.warning = "You have lost your way. Go Back to previous screen"; break;
    case Follower::OtherTutorial: out.warning = "No more tutorial steps"; break;
  }
  // After a warning `out.recno` is still the step that was found, so the screen has a record to
  // show.
  if (!out.warning.empty()) warn(rt, out.warning);
  return out;
}

std::vector<std::string> earlierSteps(runtime::Runtime& rt, long long tutorno, long long stepno, bool other) {
  std::vector<std::string> out;
  Walk w(rt);
  xbase::WorkArea& t = w.area;
  // After a failed seek the loop must not start, hence `any` in its condition.
  const bool any = t.seek(Value(keyPart(tutorno)));
  for (; any && !t.eof() && t.getNumber("tutorno") == tutorno; t.skip()) {
    const long long n = static_cast<long long>(t.getNumber("stepno"));
    if (n >= stepno) continue;
    char number[32];
    std::snprintf(number, sizeof number, "%3lld", n);
    // A line is the number in three places, a blank and up to 50 characters of text, so step 7
    // begins with two blanks and "7 ".
    out.push_back(std::string(number) + " " + firstChars(t.getString(other ? "Otutortext" : "tutortext"), 50));
  }
  // The list is never empty: the first step of a tutorial gets the single line "None".
  if (out.empty()) out.push_back("None");
  return out;
}

void markDone(runtime::Runtime& rt, uint32_t recno) {
  xbase::WorkArea& t = tutorialTable(rt);
  t.go(recno);
  t.replace("donethis", Value(true));
}

// An empty result means that the language is unknown; a language without a record in `language`
// still yields the general pending text. The search goes to the top of the tutorial table, so
// callers lose their place in it.
std::optional<std::string> otherPlaceholder(runtime::Runtime& rt) {
  long long lang = 0;
  {
    Walk w(rt);
    // The first record in index order speaks for the language of the whole table.
    w.area.goTop();
    if (w.area.eof()) {
      rt.messages().show("TUTORIAL file is empty. Cannot determine Language code", "ERROR", MsgIcon::Question);
      return std::nullopt;
    }
    lang = static_cast<long long>(w.area.getNumber("altlangno"));
  }
  if (lang == 0) {
    rt.messages().show("Language code is not defined in TUTORIAL", "ERROR", MsgIcon::Question);
    return std::nullopt;
  }
  xbase::Session& data = rt.data();
  const bool wasOpen = data.used("language");
  xbase::WorkArea& language =
      wasOpen ? data.area("language")
              : data.use(schema::tablePath(QDir::currentPath().toStdString(), "language"), "language");
  language.setOrder("altlangno");
  std::optional<std::string> text;
  // A record whose `pendingmsg` is blank counts as found and gives an empty text, without the
  // message below.
  if (language.seek(Value(lang))) text = trimmed(language.getString("pendingmsg"));
  if (!wasOpen) data.close("language");
  if (text) return text;
  rt.messages().show("Record not found in LANGUAGE", "ERROR", MsgIcon::Question);
  return kPendingTranslation;
}

uint32_t addStep(runtime::Runtime& rt, const StepEdit& s) {
  std::string english = kPendingTranslation;
  std::string other = s.text;
  if (!s.other) {
    english = s.text;
    // The step is added even when no language can be determined; the general pending text then
    // fills the other side.
    other = otherPlaceholder(rt).value_or(kPendingTranslation);
  }
  long long lang = 0;
  {
    // A new step takes the language number of the table's first step, or 0 when the table is still
    // empty.
    Walk w(rt);
    w.area.goTop();
    if (!w.area.eof()) lang = static_cast<long long>(w.area.getNumber("altlangno"));
  }
  // The session's step follows the edit, because `openingStep` looks up the step by this variable.
  rt.vars().set("stepno", Value(s.stepno));
  xbase::WorkArea& t = tutorialTable(rt);
  t.append({{"tutorno", Value(s.tutorno)},
            {"stepno", Value(s.stepno)},
            {"formcd", Value(s.formcd)},
            {"tutortext", Value(english)},
            {"Otutortext", Value(other)},
            {"altlangno", Value(lang)},
            {"clickdone", Value(s.clickdone)},
            {"leftposn", Value(s.leftposn)},
            {"topposn", Value(s.topposn)}});
  return t.recno();
}

void saveStep(runtime::Runtime& rt, uint32_t recno, const StepEdit& s) {
  rt.vars().set("stepno", Value(s.stepno));
  xbase::WorkArea& t = tutorialTable(rt);
  t.go(recno);
  // Just the edited language's text is written; the other one is left as it is and looked at
  // below.
  t.replace({{"stepno", Value(s.stepno)},
             {s.other ? "Otutortext" : "tutortext", Value(s.text)},
             {"formcd", Value(s.formcd)},
             {"leftposn", Value(s.leftposn)},
             {"topposn", Value(s.topposn)},
             {"clickdone", Value(s.clickdone)}});
  if (s.other) {
    // An English text that exists is never overwritten; the placeholder goes in when it is blank.
    if (trimmed(t.getString("tutortext")).empty()) t.replace("tutortext", Value(kPendingTranslation));
    return;
  }
  if (!trimmed(t.getString("Otutortext")).empty()) return;
  // When the language is unknown the user has been told by `otherPlaceholder`, and the other text
  // stays blank.
  if (std::optional<std::string> placeholder = otherPlaceholder(rt)) {
    // `otherPlaceholder` has moved the table to its first record; without this the placeholder
    // would land in the wrong step.
    t.go(recno);
    t.replace("Otutortext", Value(*placeholder));
  }
}

bool insertAfter(runtime::Runtime& rt, uint32_t recno) {
  const TutorialStep shown = readStep(rt, recno);
  std::vector<uint32_t> later;
  {
    Walk w(rt);
    later = laterSteps(w.area, shown.tutorno, shown.stepno);
  }
  if (later.empty()) {
    warn(rt, "1. No steps after this step. Insert not necessary", "Warning", MsgIcon::Question);
    return false;
  }
  xbase::WorkArea& t = tutorialTable(rt);
  // The later steps move up first, so the new number is free when the record is added: inserting
  // after 3 in 3, 4, 5 turns 4 and 5 into 5 and 6, and the new step becomes 4.
  renumber(t, later, +1);
  t.append({{"tutorno", Value(shown.tutorno)},
            {"stepno", Value(shown.stepno + 1)},
            {"formcd", Value(shown.formcd)},
            {"tutortext", Value("New")},
            {"Otutortext", Value(shown.other)},
            {"altlangno", Value(shown.altlangno)},
            {"donethis", Value(shown.donethis)},
            {"clickdone", Value(shown.clickdone)},
            {"leftposn", Value(shown.leftposn)},
            {"topposn", Value(shown.topposn)}});
  rt.messages().show("Tutorial step inserted", "Confirmation", MsgIcon::Question);
  return true;
}

std::optional<long long> deleteStep(runtime::Runtime& rt, uint32_t recno) {
  const TutorialStep shown = readStep(rt, recno);
  std::vector<uint32_t> later;
  std::vector<uint32_t> all;
  {
    Walk w(rt);
    later = laterSteps(w.area, shown.tutorno, shown.stepno);
    // Step numbers from 0 up are greater than -1, so this call collects all steps of the tutorial,
    // the shown one included.
    all = laterSteps(w.area, shown.tutorno, -1);
  }
  xbase::WorkArea& t = tutorialTable(rt);
  if (later.empty()) {
    warn(rt, "1. Deleting last step", "Warning", MsgIcon::Question);
    // A tutorial's only step is not deleted; the empty result tells the caller that nothing
    // changed.
    if (all.size() <= 1) {
      warn(rt, "2. This is the only step. Not code for this event", "Warning", MsgIcon::Question);
      return std::nullopt;
    }
    // The highest number below the deleted one is returned: deleting 6 from 2, 4, 6 gives 4.
    long long previous = 0;
    for (uint32_t r : all) {
      t.go(r);
      const long long n = static_cast<long long>(t.getNumber("stepno"));
      if (n < shown.stepno) previous = std::max(previous, n);
    }
    // The loop has left the table on another step, so it must return before deleting.
    t.go(recno);
    t.deleteRecord();
    rt.messages().show("Last step deleted", "Confirmation", MsgIcon::Question);
    return previous;
  }
  t.go(later.front());
  const long long nextNo = static_cast<long long>(t.getNumber("stepno"));
  t.go(recno);
  t.deleteRecord();
  // The gap is closed after the deletion, so no two remaining steps share a number: without 4, the
  // steps 3, 5, 6 become 3, 4, 5.
  renumber(t, later, -1);
  rt.messages().show("Tutorial step deleted", "Confirmation", MsgIcon::Question);
  return nextNo;   // now the number of the step that followed the deleted one
}

}  // namespace g6common
