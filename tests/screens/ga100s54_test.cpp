// The memo field editor GA100S54: the box bound to `ftext`, the three ways
// out and what each leaves in `goon`, a character the tables cannot hold,
// "Google" opening the web browser and closing on its close flags, and the
// pot profile editor's "+" showing the supplier's name and address in it.
#include "screens/ga100s54.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "screens/ga628s02_fixture.h"

namespace {

using Expect = runtime::ScriptedMessages::Expectation;
using testsupport::child;
using testsupport::click;
using testsupport::EditorFixture;
using xbase::Value;

// The screen talks to its caller through the variables `ftext` and `goon`, so the tests seed and
// check them with `f.v()` instead of asking the screen object. The fixture member is built anew
// for each test and outlives the screens, which are locals of the test bodies.
class MemoEditor : public ::testing::Test {
 protected:
  // `ftext` has to be set before the screen is built and started, because the box takes its
  // opening text from it. A failed start is only an EXPECT, since gtest's ASSERT macros need a
  // function returning void. The caller owns the screen.
  std::unique_ptr<screens::GA100S54> open(const std::string& ftext, const std::string& title = "My title") {
    f.v().set("ftext", Value(ftext));
    auto s = std::make_unique<screens::GA100S54>(f.rt.rt(), title);
    EXPECT_TRUE(s->start());
    s->show();
    return s;
  }
  static QPlainTextEdit* box(const QWidget& s) { return child<QPlainTextEdit>(s, "fText"); }
  // Types at the end of the box as the user does.
  static void typeAtEnd(const QWidget& s, const QString& text) {
    QPlainTextEdit* b = box(s);
    b->moveCursor(QTextCursor::End);
    QTest::keyClicks(b, text);
  }
  EditorFixture f;
};

TEST_F(MemoEditor, EveryEditGoesIntoFtextAndEachWayOutLeavesGoonAsItSays) {
  struct Case {
    const char* how;
    std::optional<bool> goon;   // nullopt: left as it was before the screen opened
  } cases[] = {{"cmdOK", true}, {"cmdClose", false}, {"title bar", std::nullopt}};
  for (const Case& c : cases) {
    // A character value tells an untouched `goon` from both answers, which are logical. It is set
    // again on each pass because the pass before may have left true or false there.
    f.v().set("goon", Value("before"));
    auto s = open("line one\rline two");
    EXPECT_EQ(s->windowTitle(), "GA100S54- Memo field edit Screen");
    EXPECT_EQ(child<QLineEdit>(*s, "fName")->text(), "My title");
    EXPECT_EQ(box(*s)->toPlainText(), "line one\nline two");
    typeAtEnd(*s, "!");
    QTest::keyClick(box(*s), Qt::Key_Return);
    QTest::keyClicks(box(*s), "three");
    // The box works with "\n" while `ftext` keeps the carriage return it came with, so the Return
    // key arrives as "\r". Checking before the screen is left shows that typing itself updates the
    // variable, not the OK button.
    EXPECT_EQ(f.v().str("ftext"), "line one\rline two!\rthree") << c.how;
    // For the two buttons `how` is also the object name to click; "title bar" names no widget, so
    // that case closes the window directly.
    if (c.goon) click(*s, c.how);
    else s->close();
    EXPECT_FALSE(s->isVisible()) << c.how;
    if (c.goon) EXPECT_EQ(f.v().get("goon").logical(), *c.goon) << c.how;
    else EXPECT_EQ(f.v().str("goon"), "before");
    // Leaving by cmdClose does not bring the old text back: a caller learns of the refusal from
    // `goon` alone.
    EXPECT_EQ(f.v().str("ftext"), "line one\rline two!\rthree") << "the edits stay in ftext: " << c.how;
  }
}

TEST_F(MemoEditor, AnEmptyTextOpensEmptyAndOkGivesItBackWithTrue) {
  auto s = open("");
  EXPECT_EQ(box(*s)->toPlainText(), "");
  click(*s, "cmdOK");
  EXPECT_TRUE(f.v().get("goon").logical());
  EXPECT_EQ(f.v().str("ftext"), "");
}

TEST_F(MemoEditor, CrLfLineEndsAreKeptAndTabLeavesTheBox) {
  auto s = open("a\r\nb");
  typeAtEnd(*s, "c");
  EXPECT_EQ(f.v().str("ftext"), "a\r\nbc");
  box(*s)->setFocus();
  QTest::keyClick(box(*s), Qt::Key_Tab);
  EXPECT_EQ(box(*s)->toPlainText(), "a\nbc") << "no tab entered";
}

TEST_F(MemoEditor, ACharacterTheTablesCannotHoldIsRefused) {
  auto s = open("kept");
  // The message comes up while the text is being inserted, so the expectation must be queued
  // first.
  f.rt.messages().expect(Expect{"cannot be stored", "Warning"});
  box(*s)->moveCursor(QTextCursor::End);
  box(*s)->insertPlainText(QString::fromUtf8("\u2603"));
  EXPECT_EQ(box(*s)->toPlainText(), "kept");
  EXPECT_EQ(f.v().str("ftext"), "kept");
}

TEST_F(MemoEditor, GoogleOpensTheWebBrowserOnThePlantAndClosesOnItsCloseFlags) {
  f.area("plants");
  f.area("pots");   // another table selected: opening makes `plants` the selected one
  f.v().set("windowshade", Value(true));
  // The empty name sets neither flag and is the case in which the editor stays open; the other two
  // raise one flag each. Both are cleared on every pass, so that a flag from the last one cannot
  // close the new screen.
  for (const char* flag : {"", "getoutprog", "goscreen1"}) {
    f.v().set("getoutprog", Value(false));
    f.v().set("goscreen1", Value(false));
    auto s = open("text");
    EXPECT_EQ(f.rt->data().selected().alias(), "plants");
    bool shaded = false;
    f.rt.screens().replaceNext(0, [&](QWidget&) {
      shaded = s->shadeOn();
      if (*flag) f.v().set(flag, Value(true));
    }, "GA100S33");
    click(*s, "cmdgoogle");
    EXPECT_TRUE(shaded) << flag;
    // For "" the first character is the terminating zero, so `!*flag` is true and the screen must
    // still be visible.
    EXPECT_EQ(s->isVisible(), !*flag) << flag;
  }
}

TEST_F(MemoEditor, ThePotProfileEditorShowsTheSuppliersDetailsAndKeepsNothingTyped) {
  f.addType(1, "Trough");
  f.area("gardener").append({{"grno", Value(8)}, {"firstname", Value("Maria")}, {"surname", Value("Lopez")},
                             {"addr2", Value("2 High Street")}, {"postcode", Value("AB1 2CD")},
                             {"country", Value("Spain")}, {"phone", Value("555")}});
  f.addPot({.potcd = 5, .potTypeNo = 1, .potde = "Long trough", .qty = 2, .suppliercd = 8});
  auto editor = f.changing(1);
  QString title, shown;
  // The script is queued before the click because it runs during it; the captured strings carry
  // what it saw out to the checks.
  f.rt.screens().driveNext([&](QWidget& memo) {
    title = child<QLineEdit>(memo, "fName")->text();
    shown = child<QPlainTextEdit>(memo, "fText")->toPlainText();
    child<QPlainTextEdit>(memo, "fText")->setPlainText("typed over");
    click(memo, "cmdOK");
  }, "GA100S54");
  click(*editor, "cmdShowSUPP");
  EXPECT_EQ(title, "Supplier Name and address (Read Only)");
  // Fields appear at their full padded width: "Maria" fills 40 characters and "Lopez" 25, making a
  // first line of 65.
  const QString first = QString("Maria").leftJustified(40) + QString("Lopez").leftJustified(25);
  EXPECT_EQ(shown, first + "\n" + QString("2 High Street").leftJustified(20) + "\nPostcode/Zipcode: " +
                       QString("AB1 2CD").leftJustified(20) + "\n" + QString("Spain").leftJustified(30) +
                       "\nPhone: " + QString("555").leftJustified(20));
  xbase::WorkArea& gardener = f.area("gardener");
  gardener.go(1);
  EXPECT_EQ(xbase::trimRight(gardener.getString("addr2")), "2 High Street") << "nothing typed reaches a table";

  f.v().set("supplierCD", Value(99));
  f.rt.messages().expect(Expect{"ERROR: Not found in GARDENER", "Warning"});
  click(*editor, "cmdShowSUPP");   // no memo editor: the strict runner would fail the test
  // No message is queued for code 0, unlike 99, so a zero supplier must pass in silence.
  f.v().set("supplierCD", Value(0));
  click(*editor, "cmdShowSUPP");
}

}  // namespace
