// The program's own tutorial and its start from the menu; see tutorial_data.h.
#include "host/tutorial_data.h"

#include <QString>

#include "runtime/program_registry.h"
#include "runtime/text.h"

namespace host {
namespace {

// One tutorial step as written in the source. It carries no number, because tutorialRows() derives
// that from the step's place in kSteps; moving or inserting an entry therefore renumbers the steps
// after it.
struct Step {
  // The form the step belongs to: GA628S01 is the browser, GA628S02 the pot profile editor that
  // "ADD a new Container" opens.
  const char* formcd;
  const char* english;
  const char* german;
  bool clickdone;   // closing the tutorial on this step counts as doing it
  int left;
  int top;
};

// Steps in order from 1. The texts are UTF-8 here and stored in the tables' code page.
const Step kSteps[] = {
    {"GA628S01",
     "Welcome to Pots. This tutorial shows you how to add a container, choose where it came from, and find it "
     "again.\r\nClick \"ADD a new Container\" to open the pot profile editor, then click the \"Tutorial\" button "
     "there.",
     "Willkommen bei Töpfe. Diese Anleitung zeigt Ihnen, wie Sie einen Behälter hinzufügen, seine Bezugsquelle "
     "wählen und ihn wiederfinden.\r\nKlicken Sie auf „Neuen Behälter HINZUFÜGEN“, um das Topfprofil zu öffnen, "
     "und dort auf die Schaltfläche „Anleitung“.",
     false, 620, 60},
    {"GA628S02",
     "Choose a Container Type, type a Description (for example \"Blue glazed pot\") and the Quantity.",
     "Wählen Sie eine Behälterart, geben Sie eine Beschreibung ein (zum Beispiel „Blauer glasierter Topf“) und "
     "die Anzahl.",
     false, 620, 60},
    {"GA628S02",
     "To record where the container came from, click \"Get\" beside Source. In the supplier chooser pick a "
     "supplier (or make one with \"Add a Supplier\") and click \"Select\". Source then shows the supplier.",
     "Um festzuhalten, woher der Behälter stammt, klicken Sie neben „Bezugsquelle“ auf „Holen“. Wählen Sie in der "
     "Lieferantenauswahl einen Lieferanten (oder legen Sie mit „Lieferant hinzufügen“ einen an) und klicken Sie "
     "auf „Auswählen“. Die Bezugsquelle zeigt dann den Lieferanten.",
     false, 620, 60},
    {"GA628S02",
     "Click \"Add\" to save the container, then \"Close\". Close this tutorial window first: closing it on this "
     "step counts as done.",
     "Klicken Sie auf „Hinzufügen“, um den Behälter zu speichern, und dann auf „Schließen“. Schließen Sie zuerst "
     "dieses Fenster: Damit gilt der Schritt als erledigt.",
     true, 620, 60},
    {"GA628S01",
     "Back in the browser your new container is in the list \"Containers in this database\". Choose its type in "
     "Container Type (or click \"All\") to find it, and click \"Edit\" to open it again. This is the end of the "
     "tutorial.",
     "Zurück in der Übersicht steht Ihr neuer Behälter in der Liste „Behälter in dieser Datenbank“. Wählen Sie "
     "unter „Behälterart“ seine Art (oder klicken Sie auf „Alle“), um ihn zu finden, und öffnen Sie ihn mit "
     "„Bearbeiten“ wieder. Damit ist die Anleitung zu Ende.",
     false, 620, 60},
};

// fromQt gives no value for text the code page cannot hold, and the step's text is then stored
// empty without an error. New step texts must keep to characters of that code page.
std::string stored(const char* utf8) { return runtime::fromQt(QString::fromUtf8(utf8)).value_or(std::string()); }

}  // namespace

// Builds one row per step with both languages side by side: English in `tutortext`, German in
// `Otutortext`, and `altlangno` saying which language the second text is in.
std::vector<TableRow> tutorialRows() {
  std::vector<TableRow> rows;
  // Incremented before use, so the first row gets 1 and the five steps are numbered 1 to 5.
  long long stepno = 0;
  for (const Step& s : kSteps)
    rows.push_back({{"tutorno", xbase::Value(kOwnTutorialNo)},
                    {"stepno", xbase::Value(++stepno)},
                    {"formcd", xbase::Value(s.formcd)},
                    {"tutortext", xbase::Value(stored(s.english))},
                    {"Otutortext", xbase::Value(stored(s.german))},
                    {"altlangno", xbase::Value(kGermanLanguageNo)},
                    {"clickdone", xbase::Value(s.clickdone)},
                    {"leftposn", xbase::Value(s.left)},
                    {"topposn", xbase::Value(s.top)}});
  return rows;
}

// Hands the tutorial to GA628 through session variables, not arguments, so all three are set
// before the launch for the browser to find them. The result is that of the launch.
bool startTutorial(runtime::Runtime& rt, long long tutorno) {
  runtime::Variables& v = rt.vars();
  v.set("tutison", xbase::Value(true));
  v.set("tutorno", xbase::Value(tutorno));
  // Number 1 gives "Getting started with Pots"; number 7, say, would give "Tutorial 7".
  v.set("tutorde", xbase::Value(tutorno == kOwnTutorialNo ? std::string(kOwnTutorialTitle)
                                                          : "Tutorial " + std::to_string(tutorno)));
  // GA628 is started by its code, so addSuitePrograms() must have registered it before. The menu's
  // own tutorial program also ends up here, which is why this launches GA628 and not
  // kTutorialProgram.
  return rt.programs().launch("GA628");
}

}  // namespace host
