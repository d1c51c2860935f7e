// The container browser GA628S01 on fixture databases: its start-up (version
// caption), the list with its filters, orders and arrows, stepping, printing
// and closing with the release of the session variables.
#include "screens/ga628s01.h"

#include <QComboBox>
#include <filesystem>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include "containers/field_text.h"
#include "runtime/error_traps.h"
#include "runtime/screen_runner.h"
#include "runtime/session_end.h"
#include "screens/ga000s00.h"
#include "screens/browser_fixture.h"
#include "xbase/text_case.h"

namespace {

using testsupport::BrowserFixture;
using testsupport::child;
using testsupport::choose;
using testsupport::click;
using Expect = runtime::ScriptedMessages::Expectation;

// Each row is cut down to the 8 characters from position 7, trimmed, which gives codes such as
// "C#3". The "None" row has to be passed through whole: it is only 4 characters long, so substr(7,
// 8) would throw std::out_of_range on it.
std::vector<std::string> rowCodes(const QWidget& browser) {
  std::vector<std::string> out;
  for (const QString& row : testsupport::listRows(browser, "BMindx")) {
    std::string text = row.toStdString();
    out.push_back(text == "None" ? text : xbase::trimRight(text.substr(7, 8)));
  }
  return out;
}

// Rows are counted from 1 here, as in selectRow, while the combo box indexes in these tests count
// from 0.
int currentRow(const QWidget& browser) { return testsupport::currentRow(browser, "BMindx"); }

// Three containers of two types and two materials.
void addThree(BrowserFixture& f) {
  // The small "b" is deliberate test data: a plain byte sort would put "Trough" before "basket",
  // but the tests expect the baskets first, so they also check that case is ignored.
  f.addType(1, "basket");
  f.addType(2, "Trough");
  f.addMaterial(1, "Clay");
  f.addMaterial(2, "Zinc");
  // The containers are added in code order to an empty table, so code and record number agree: C#1
  // is record 1 and C#3 is record 3. The tests on recno() rely on this. By name the order is apple
  // crate, bowl, Pot, which is 3, 1, 2.
  f.addPot({.potcd = 1, .potTypeNo = 2, .potde = "bowl", .qty = 2, .matlcd = 2});
  f.addPot({.potcd = 2, .potTypeNo = 1, .potde = "Pot", .qty = 1, .matlcd = 1});
  f.addPot({.potcd = 3, .potTypeNo = 1, .potde = "apple crate", .qty = 4, .matlcd = 2});
}

// Only a stored value of 6 is accepted. A higher one (7), a lower one (5) and a missing row are
// all reported as incompatible, while the version in the caption stays 14 throughout.
TEST(BrowserStart, CaptionCarriesTheProgramVersionAndMarksAnIncompatibleDatabase) {
  struct Case { double okversion; bool incompatible; } cases[] = {{6, false}, {7, true}, {5, true}, {-1, true}};
  for (const Case& c : cases) {
    BrowserFixture f(c.okversion);   // -1: no proglog row for the program
    // Scripted before open(), because the warning comes up while the browser is starting. The
    // verifyDone() at the end of the loop proves that it was really shown.
    if (c.incompatible) f.rt.messages().expect(Expect{"not compatible with this Program", "Warning"});
    auto browser = f.open();
    std::string caption = browser->windowTitle().toStdString();
    EXPECT_EQ(caption, std::string("GA628S01 - Pots   Prog.Version:-  14") + (c.incompatible ? " INCOMPATIBLE" : ""))
        << c.okversion;
    EXPECT_EQ(f.rt->vars().str("progname"), "GA628/14");
    EXPECT_TRUE(f.rt.messages().verifyDone());
  }
}

// Damage met while the browser loads: the general trap (installed by Load)
// logs it in errfile and tells the user, the fatal path shows GA000S00 until
// EXIT and the session ends with the fatal status; no table stays open.
TEST(BrowserStart, DamageMetAtStartEndsTheSessionThroughTheShutdownScreen) {
  // One kind of damage: `damage` gets the database folder of a fresh fixture, and `errnum` is the
  // number that must then stand in the error log.
  struct Case {
    const char* what;
    std::function<void(const std::string& dbDir)> damage;
    int errnum;
  };
  namespace fs = std::filesystem;
  const Case cases[] = {
      {"no tables in the folder", [](const std::string& dir) { fs::remove_all(dir); fs::create_directory(dir); }, 1},
      {"the memo file of pots missing", [](const std::string& dir) { fs::remove(dir + "/pots.fpt"); }, 41},
      {"a CDX that belongs to another table",
       [](const std::string& dir) { fs::copy_file(dir + "/material.cdx", dir + "/pots.cdx", fs::copy_options::overwrite_existing); },
       114},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case needs its own fixture, since the damage destroys the database folder. It is
    // declared before the browser, so it also outlives the browser built on its runtime.
    BrowserFixture f;
    c.damage(f.db.path());
    // The real shutdown screen is connected here, so the whole path from the trap to GA000S00 is
    // run rather than a substitute for it.
    f.rt->traps().setShutdown([&] { screens::fatalShutdown(f.rt.rt()); });
    int quitStatus = -1;
    // The quit is replaced by one that only records the status, so the test process goes on. The
    // starting value -1 would show that no quit was requested.
    f.rt->sessionEnd().setQuit([&](int status) { quitStatus = status; });
    f.rt.messages().expect({"", std::string("Warning")});
    // Must be queued before start(): GA000S00 opens inside that call, and the click on its exit
    // button is what lets the call return.
    f.rt->screens().driveNext([](QWidget& s) { testsupport::child<QPushButton>(s, "cmdExit")->click(); }, "GA000S00");
    // Built directly instead of through open(), because the result of start() is itself checked:
    // it must be false when loading fails.
    screens::GA628S01 browser(f.rt.rt());
    EXPECT_FALSE(browser.start());
    EXPECT_EQ(quitStatus, runtime::kFatalExitStatus);
    EXPECT_EQ(f.rt->screens().history(), std::vector<std::string>{"GA000S00"});
    EXPECT_TRUE(f.rt->data().aliases().empty());
    // The log is read through a separate session, as the browser's own has no table open any more.
    // errfile is in the home folder, not the database folder, so it can be read even in the case
    // that empties the latter.
    xbase::Session s;
    xbase::WorkArea& log = s.use(schema::tablePath(f.home.path(), "errfile"));
    // An assertion that stops the test, since the lines below read the first record. Exactly one
    // record also means that the error was not logged a second time on the way out.
    ASSERT_EQ(log.reccount(), 1u);
    log.goTop();
    EXPECT_EQ(log.get("errnum").asNumber(), c.errnum);
  }
}

TEST(BrowserStart, EmptyTableShowsNoneAndTheButtonsThatNeedAContainerDoNothing) {
  BrowserFixture f;
  auto browser = f.open();
  EXPECT_EQ(rowCodes(*browser), (std::vector<std::string>{"None"}));
  EXPECT_EQ(child<QComboBox>(*browser, "pottypesx")->itemText(0), "All");
  EXPECT_EQ(child<QComboBox>(*browser, "MATSx")->itemText(0), "All");

  f.menu->answer = 1;   // "Print Preview": no preview may open (the screen runner is strict)
  click(*browser, "PrintList");
  EXPECT_EQ(f.menu->offered, (QStringList{"Print Preview", "Printed Report"}));
  // The table that feeds the report must not be left open, or have been opened at all, when there
  // is nothing to print.
  EXPECT_FALSE(f.rt->data().used("output28"));

  // One warning for each arrow: with only the "None" row in the list, both directions are refused
  // in the same words.
  f.rt.messages().expect(Expect{"Invalid selection", "Warning"}).expect(Expect{"Invalid selection", "Warning"});
  click(*browser, "NextPot");
  click(*browser, "PrevPot");
  EXPECT_TRUE(f.rt.messages().verifyDone());
}

TEST(BrowserList, StartsInTypeOrderWithTheFirstContainerShown) {
  BrowserFixture f;
  addThree(f);
  auto browser = f.open();
  // Type comes first, then name: the baskets "apple crate" (3) and "Pot" (2), then the trough
  // "bowl" (1).
  EXPECT_EQ(rowCodes(*browser), (std::vector<std::string>{"C#3", "C#2", "C#1"}));
  EXPECT_TRUE(child<QRadioButton>(*browser, "Option1")->isChecked());
  EXPECT_EQ(currentRow(*browser), 1);
  // Opening the browser already moves `pots` to the container in row 1, here record 3, without any
  // click.
  EXPECT_EQ(f.rt->data().area("pots").recno(), 3u);
  EXPECT_EQ(browser->property("lastBMX").toInt(), 1);
  EXPECT_EQ(f.rt->vars().array("BM").rows(), 3);
}

TEST(BrowserList, OrderAndFiltersRebuildTheListWithoutShowingARow) {
  BrowserFixture f;
  addThree(f);
  auto browser = f.open();
  // This leaves `pots` on record 1. None of the steps below may move it, which the last line of
  // the test checks.
  testsupport::selectRow(*browser, 3);   // C#1, record 1
  click(*browser, "Option2");
  EXPECT_EQ(rowCodes(*browser), (std::vector<std::string>{"C#3", "C#1", "C#2"}));
  // Row 3 now reads C#2 while `pots` is still on C#1: a rebuild keeps the row number, not the
  // container.
  EXPECT_EQ(currentRow(*browser), 3) << "the selected row number stays";
  choose(*browser, "pottypesx", 2);   // "Trough"
  EXPECT_EQ(rowCodes(*browser), (std::vector<std::string>{"C#1"}));
  EXPECT_EQ(currentRow(*browser), 1) << "a row beyond the end becomes row 1";
  choose(*browser, "MATSx", 1);       // "Clay": no trough of clay
  EXPECT_EQ(rowCodes(*browser), (std::vector<std::string>{"None"}));
  // The button resets the type filter only. "Clay" stays chosen in the material filter, so the
  // list holds C#2 alone and not all three.
  click(*browser, "cmdAll");
  EXPECT_EQ(child<QComboBox>(*browser, "pottypesx")->currentIndex(), 0);
  EXPECT_EQ(rowCodes(*browser), (std::vector<std::string>{"C#2"}));
  EXPECT_EQ(f.rt->data().area("pots").recno(), 1u);   // still the container shown last
}

// Both filters have three entries, "All" and two names, so index 2 is the last. With no row chosen
// (-1), Up goes to the first entry and Down to the last, and neither gives a notice.
TEST(BrowserList, ArrowsStepTheFiltersAndSayWhenAtAnEnd) {
  struct Case {
    const char* combo;
    const char* button;
    int from;              // 0-based index, -1 = no row chosen
    int to;                // index afterwards
    const char* message;   // expected notice, or nullptr
  } cases[] = {
      {"pottypesx", "cmdTypeUp", 0, 0, "First Container Type is displayed"},
      {"pottypesx", "cmdTypeDown", 2, 2, "Last Container Type is displayed"},
      {"pottypesx", "cmdTypeDown", 0, 1, nullptr},
      {"pottypesx", "cmdTypeUp", 2, 1, nullptr},
      {"pottypesx", "cmdTypeUp", -1, 0, nullptr},
      {"pottypesx", "cmdTypeDown", -1, 2, nullptr},
      {"MATSx", "cmdMatUp", 0, 0, "First Material Type is displayed"},
      {"MATSx", "cmdMatDown", 2, 2, "Last Material Type is displayed"},
      {"MATSx", "cmdMatDown", 1, 2, nullptr},
      {"MATSx", "cmdMatDown", -1, 2, nullptr},
  };
  // One browser serves all the cases, as each sets its own starting index first. Notices therefore
  // pile up in shown(), which the timeout check after the loop relies on.
  BrowserFixture f;
  addThree(f);
  auto browser = f.open();
  for (const Case& c : cases) {
    auto* combo = child<QComboBox>(*browser, c.combo);
    combo->setCurrentIndex(c.from);
    if (c.message) f.rt.messages().expect(Expect{c.message, "Information"});
    click(*browser, c.button);
    EXPECT_EQ(combo->currentIndex(), c.to) << c.button << " from " << c.from;
    EXPECT_TRUE(f.rt.messages().verifyDone()) << c.button << " from " << c.from;
  }
  for (const runtime::MessageRequest& box : f.rt.messages().shown()) EXPECT_EQ(box.timeoutMs, 500);
  choose(*browser, "pottypesx", 0);
  // The last case left the material filter on "Zinc". Without this reset the list would lack C#2,
  // which is of clay, and the final check would fail.
  child<QComboBox>(*browser, "MATSx")->setCurrentIndex(0);
  click(*browser, "cmdTypeDown");   // "basket"
  // Down moved the type from "All" to "basket" and the list followed, so an arrow has the same
  // effect as choosing the entry by hand.
  EXPECT_EQ(rowCodes(*browser), (std::vector<std::string>{"C#3", "C#2"}));
}

TEST(BrowserList, StepsThroughTheContainersAndSaysWhenAtAnEnd) {
  BrowserFixture f;
  addThree(f);
  auto browser = f.open();
  xbase::WorkArea& pots = f.rt->data().area("pots");
  // From row 1 the records visited are 3, 2, 1, because the arrows follow the order of the list
  // and not that of the table.
  click(*browser, "NextPot");
  EXPECT_EQ(currentRow(*browser), 2);
  EXPECT_EQ(pots.recno(), 2u);
  click(*browser, "NextPot");
  EXPECT_EQ(pots.recno(), 1u);
  EXPECT_EQ(browser->property("lastBMX").toInt(), 3);
  f.rt.messages().expect(Expect{"Last POT has been displayed", "Warning"});
  click(*browser, "NextPot");
  // At the end the row stays where it is, with no wrap to the first one. Two steps back from row 3
  // then reach row 1, where the next step gives the other warning.
  EXPECT_EQ(currentRow(*browser), 3);
  click(*browser, "PrevPot");
  click(*browser, "PrevPot");
  f.rt.messages().expect(Expect{"First POT has been displayed", "Warning"});
  click(*browser, "PrevPot");
  EXPECT_EQ(pots.recno(), 3u);
  EXPECT_TRUE(f.rt.messages().verifyDone());
  // These notices stay for 1000 ms, twice as long as those of the filter arrows.
  for (const runtime::MessageRequest& box : f.rt.messages().shown()) EXPECT_EQ(box.timeoutMs, 1000);
}

TEST(BrowserList, ClickingARowPositionsTheTable) {
  BrowserFixture f;
  addThree(f);
  auto browser = f.open();
  testsupport::selectRow(*browser, 3);
  EXPECT_EQ(f.rt->data().area("pots").recno(), 1u);
  EXPECT_EQ(browser->property("lastBMX").toInt(), 3);
}

TEST(BrowserPrint, PreviewWithATypeFilterStillHoldsEveryContainer) {
  BrowserFixture f;
  addThree(f);
  auto browser = f.open();
  choose(*browser, "pottypesx", 2);   // only the trough is listed
  ASSERT_EQ(rowCodes(*browser).size(), 1u);
  std::vector<long long> printed;
  // The preview is replaced by a function that reads output28 while the print run is still in
  // progress, so the test sees exactly the rows handed to the report.
  f.rt.screens().replaceNext(0, [&](QWidget&) {
    xbase::WorkArea& out = f.rt->data().area("output28");
    for (out.goTop(); !out.eof(); out.skip()) printed.push_back(out.get("potcd").asInt());
  }, "previewGA628R01");
  f.menu->answer = 1;
  click(*browser, "PrintList");
  // All three containers are there although one is listed, and they come in code order, not in the
  // list's type order 3, 2, 1.
  EXPECT_EQ(printed, (std::vector<long long>{1, 2, 3}));
}

TEST(BrowserPrint, PrintedReportGoesThroughThePrinterDialog) {
  BrowserFixture f;
  addThree(f);
  auto browser = f.open();
  choose(*browser, "MATSx", 1);       // "Clay": one container listed
  testsupport::TempDir out;
  const std::string pdf = out.file("register.pdf");
  f.rt.screens().replaceNext(QDialog::Accepted, [&](QWidget& w) {
    auto* dialog = qobject_cast<QPrintDialog*>(&w);
    ASSERT_NE(dialog, nullptr);
    // With a file name ending in .pdf, QPrinter writes a PDF instead of using a device, so the
    // printed text can be read back.
    dialog->printer()->setOutputFileName(QString::fromStdString(pdf));   // the chosen "printer"
  }, "printDialog");
  f.menu->answer = 2;
  click(*browser, "PrintList");
  std::string text = testsupport::pdfText(pdf);
  size_t a = text.find("bowl"), b = text.find("Pot"), c = text.find("apple crate");
  // The three presence checks must come before the order checks: npos is the largest size_t, so a
  // missing "apple crate" would pass EXPECT_LT(b, c).
  ASSERT_NE(a, std::string::npos) << text;
  ASSERT_NE(b, std::string::npos) << text;
  ASSERT_NE(c, std::string::npos) << text;
  EXPECT_LT(a, b);
  EXPECT_LT(b, c);
}

TEST(BrowserPrint, NoEntryChosenPrintsNothing) {
  BrowserFixture f;
  addThree(f);
  auto browser = f.open();
  f.menu->answer = 0;
  click(*browser, "PrintList");   // a preview or dialog would fail the strict screen runner
  // Shows that the menu really was offered; otherwise a button that did nothing would pass this
  // test too.
  EXPECT_EQ(f.menu->calls, 1);
}

TEST(BrowserClose, ReleasesTheProgramsVariablesAndClosesEveryTable) {
  BrowserFixture f;
  addThree(f);
  // Set before open(), since the reminder expected on the next line appears during the start.
  f.rt->vars().set("tutison", xbase::Value(true));
  f.rt.messages().expect(Expect{"A Tutorial has been primed", "Reminder,,,"});
  auto browser = f.open();
  runtime::Variables& v = f.rt->vars();
  // The name is taken while `plants` is open and kept as a copy, because the table is closed by
  // the time the name is looked up again.
  const std::string plantsField = f.rt->data().area("plants").fields().front().name;
  ASSERT_TRUE(v.exists(plantsField));
  ASSERT_TRUE(v.exists("grindx"));
  click(*browser, "cmdClose");
  EXPECT_FALSE(browser->isVisible());
  EXPECT_FALSE(v.exists(plantsField)) << "the plants fields go while plants is still open";
  EXPECT_FALSE(v.exists("grindx"));
  // Closing does not empty the variables altogether: these two have to survive it.
  EXPECT_TRUE(v.exists("initno"));
  EXPECT_TRUE(v.exists("callcode"));
  EXPECT_FALSE(v.flag("tutison", true));
  EXPECT_FALSE(v.flag("getoutprog", true));
  EXPECT_FALSE(v.flag("pumasteropen", true));
  EXPECT_TRUE(f.rt->data().aliases().empty());
}

TEST(BrowserGuard, AnErrorInAHandlerGoesToTheInstalledTrap) {
  BrowserFixture f;
  addThree(f);
  auto browser = f.open();
  std::vector<runtime::TrapInfo> trapped;
  // Installed after open(), because loading the browser installs a trap of its own that would
  // otherwise replace this one. GoOn lets the program continue after the error.
  f.rt->traps().install([&](const runtime::TrapInfo& info) {
    trapped.push_back(info);
    return runtime::TrapAction::GoOn;
  });
  // Closed behind the browser's back, so that the next rebuild of the list is sure to fail inside
  // a button handler.
  f.rt->data().close("pots");
  click(*browser, "Option2");   // the list rebuild needs pots
  // Exactly one report is expected for the click; the stop here also protects the reads of
  // trapped[0] below.
  ASSERT_EQ(trapped.size(), 1u);
  EXPECT_EQ(trapped[0].number, 13);
  EXPECT_EQ(trapped[0].program, "GA628/14");
  click(*browser, "cmdClose");  // the close still releases and closes everything
  EXPECT_TRUE(f.rt->data().aliases().empty());
}

TEST(BrowserFrame, ShadeOnlyWithTheWindowshadeVariable) {
  // -1 leaves the variable undefined, which must act like false: coverWithShade() then does
  // nothing.
  struct Case { int windowshade; bool covers; } cases[] = {{-1, false}, {0, false}, {1, true}};
  for (const Case& c : cases) {
    BrowserFixture f;
    if (c.windowshade >= 0) f.rt->vars().set("windowshade", xbase::Value(c.windowshade == 1));
    auto browser = f.open();
    EXPECT_FALSE(browser->shadeOn());
    EXPECT_FALSE(browser->formLogged());
    browser->coverWithShade();
    EXPECT_EQ(browser->shadeOn(), c.covers) << c.windowshade;
    browser->removeShade();
    EXPECT_FALSE(browser->shadeOn());
  }
}

// GotFocus (window activation): the first one registers the form, every later
// one lifts the shade.
TEST(BrowserFrame, FirstGotFocusRegistersLaterOnesLiftTheShade) {
  BrowserFixture f;
  f.rt->vars().set("windowshade", xbase::Value(true));
  auto browser = f.open();
  // The event is sent straight to the form and handled before the call returns, so the state can
  // be checked on the next line and no window manager is needed.
  auto activate = [&] {
    QEvent e(QEvent::WindowActivate);
    QApplication::sendEvent(browser.get(), &e);
  };
  browser->coverWithShade();
  activate();
  EXPECT_TRUE(browser->formLogged());
  EXPECT_TRUE(browser->shadeOn()) << "the first GotFocus only registers";
  activate();
  EXPECT_FALSE(browser->shadeOn());
  // Covered a second time to show that registration happens once only: this activation lifts the
  // shade at once, as the second one did.
  browser->coverWithShade();
  activate();
  EXPECT_FALSE(browser->shadeOn());
}

// Eats every window activation of the form it watches: a desktop without a
// window manager (Xvfb) never activates a window again after a child closes.
class NoActivation : public QObject {
 public:
  explicit NoActivation(QWidget& w) { w.installEventFilter(this); }
  // Returning true stops the event before the form sees it; events of other kinds pass through.
  bool eventFilter(QObject*, QEvent* e) override { return e->type() == QEvent::WindowActivate; }
};

// Each child screen of the browser runs under the shade, and the shade is off
// again as soon as the child has returned, with no window activation at all.
TEST(BrowserFrame, TheShadeComesOffWhenTheChildReturnsWithoutActivation) {
  // cmdEditType is clicked with row 1, "Trough", chosen in the type filter; the other three
  // buttons are tried with row 0, "All".
  struct Case { const char* button; const char* child; int typeRow; } cases[] = {
      {"ADDnew", "GA628S02", 0}, {"cmdEDIT", "GA628S02", 0}, {"cmdEditType", "GA628S05", 1},
      {"cmdAddType", "GA628S05", 0}};
  for (const Case& c : cases) {
    BrowserFixture f;
    f.rt->vars().set("windowshade", xbase::Value(true));
    f.addType(1, "Trough");
    f.addPot({.potcd = 1, .potTypeNo = 1, .potde = "Long trough", .qty = 1});
    auto browser = f.open();
    // In place before show(), so that even the activation caused by showing the window is
    // swallowed. Declared after the browser, it is destroyed first, and Qt then drops the filter
    // by itself.
    NoActivation noActivation(*browser);
    browser->show();
    QApplication::processEvents();
    choose(*browser, "pottypesx", c.typeRow);
    bool shadedWhileChildRuns = false;
    f.rt->screens().driveNext(
        [&](QWidget& child) {
          // Only here, while the child runs inside the button's click, can the shade be seen on.
          // Without this reading, a browser that never used the shade would pass as well.
          shadedWhileChildRuns = browser->shadeOn();
          click(child, "cmdClose");
        },
        c.child);
    click(*browser, c.button);
    QApplication::processEvents();
    EXPECT_TRUE(shadedWhileChildRuns) << c.button;
    EXPECT_FALSE(browser->shadeOn()) << c.button << ": the shade stays on and eats the clicks";
    EXPECT_FALSE(browser->offDoing()) << c.button;
    browser->close();
  }
}

TEST(BrowserFrame, OtherLanguageAtStartAppendsTheEditionAndVersion) {
  // The title changes only in the first row, where pa_altlang is true and neither oflag nor eflag
  // is 0. Each other row turns off one of the three, which must be enough to leave the title
  // alone.
  struct Case { bool altlang; int oflag, eflag; bool switched; } cases[] = {
      {true, 3, 1, true}, {true, 0, 1, false}, {true, 3, 0, false}, {false, 3, 1, false}};
  for (const Case& c : cases) {
    BrowserFixture f;
    runtime::Variables& v = f.rt->vars();
    // All four variables have to be set before open(), as the switch takes place during the start.
    v.set("pa_altlang", xbase::Value(c.altlang));
    v.set("pushowflag", xbase::Value(true));
    v.set("oflag", xbase::Value(c.oflag));
    v.set("eflag", xbase::Value(c.eflag));
    auto browser = f.open();
    const std::string base = "GA628S01 - Pots   Prog.Version:-  14";
    EXPECT_EQ(browser->windowTitle().toStdString(), c.switched ? base + " Pro 14" : base) << c.oflag << c.eflag;
    EXPECT_EQ(browser->altLang(), c.switched);
  }
}

}  // namespace
