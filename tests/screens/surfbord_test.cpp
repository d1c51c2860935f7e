// The surfboard SURFBORD: the first opening makes the record, every way of
// closing saves the text, the lines added while it was open (by the web
// browser's "+" or another workstation) are kept in front of the user's
// text, "Links Enabled", and "Print" through the printer dialog read back
// from the PDF.
#include "screens/surfbord.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QTest>

#include <gtest/gtest.h>

#include "containers/surfboard.h"
#include "screens/memo_links.h"
#include "screens/web_fixture.h"

namespace {

using testsupport::child;
using testsupport::click;
using testsupport::WebFixture;

// Drives the real SURFBORD screen on a fixture database: a test plants or types text, closes or
// prints, then reads the table back. Stored text separates lines with "\r" while the text box uses
// "\n", so expected values differ by side. The session's "surfbord" area is shared by screen and
// helpers; the helpers close it after use, so the next opening starts afresh and used() tells
// whether the screen holds it.
class Surfboard : public ::testing::Test {
 protected:
  // Appends a record on each call, while surfboardText() reads the first one, so call it once and
  // before open().
  void store(const std::string& text) {
    xbase::WorkArea& board = f.local("surfbord");
    board.appendBlank();
    board.replace("surfdata", xbase::Value(text));
    f.rt->data().close("surfbord");
  }
  std::unique_ptr<screens::SURFBORD> open() {
    auto s = std::make_unique<screens::SURFBORD>(f.rt.rt());
    EXPECT_TRUE(s->start());
    s->show();
    return s;
  }
  static QPlainTextEdit* box(const QWidget& s) { return child<QPlainTextEdit>(s, "surfdata"); }
  // The count is taken before the close because the work area is gone afterwards; local() reopens
  // the table on the next call.
  int records() {
    const int n = static_cast<int>(f.local("surfbord").reccount());
    f.rt->data().close("surfbord");
    return n;
  }
  WebFixture f;
};

TEST_F(Surfboard, FirstOpeningMakesTheRecordAndShowsAnEmptyText) {
  auto s = open();
  EXPECT_EQ(s->windowTitle(), "SURFBOARD - Use this screen for Copy and Paste ");
  EXPECT_EQ(box(*s)->toPlainText(), "");
  EXPECT_TRUE(child<QCheckBox>(*s, "chkLinks")->isChecked());
  EXPECT_EQ(child<QLabel>(*s, "lblBottom")->text(), "Surfboard data is saved when you click the Close button");
  EXPECT_TRUE(f.rt->data().used("surfbord")) << "open while the screen is";
  s->close();
  EXPECT_FALSE(f.rt->data().used("surfbord"));
  EXPECT_EQ(records(), 1);
}

TEST_F(Surfboard, EveryWayOfClosingSavesTheText) {
  const char* ways[] = {"cmdClose", "Esc", "title bar"};
  // The ways share one record. A way that failed to save would leave the text of the way before:
  // the "Esc" round would read "note for cmdClose".
  for (const std::string way : ways) {
    auto s = open();
    box(*s)->setPlainText(QString::fromStdString("http://a.example/\nnote for " + way));
    if (way == "Esc") QTest::keyClick(s.get(), Qt::Key_Escape);
    else if (way == "cmdClose") click(*s, "cmdClose");
    else QApplication::sendEvent(s.get(), std::make_unique<QCloseEvent>().get());   // what the close box sends
    EXPECT_EQ(f.surfboardText(), "http://a.example/\rnote for " + way) << way;
  }
  // Three openings, one record: the later ones reuse what the first made.
  EXPECT_EQ(records(), 1);
}

TEST_F(Surfboard, LinesAddedWhileItWasOpenStandBeforeTheUsersText) {
  store("http://old.example/\r");
  auto s = open();
  EXPECT_EQ(box(*s)->toPlainText(), "http://old.example/\n");
  // Another workstation's "+" while the screen is open, in a session of its own.
  {
    // A separate session writes to the file behind the screen's back, and its block ends before
    // the screen saves.
    xbase::Session other;
    xbase::WorkArea& board = other.use(schema::tablePath(f.home.path(), "surfbord"));
    board.goTop();
    board.replace("surfdata", xbase::Value("http://new.example/\r" + board.getString("surfdata")));
  }
  box(*s)->setPlainText("http://old.example/\nmy note");
  s->close();
  EXPECT_EQ(f.surfboardText(), "http://new.example/\rhttp://old.example/\rmy note");

  // Unchanged meanwhile: the user's text is written as it is, deletions included.
  auto again = open();
  // Nothing was added since this opening, so no line is carried over and the two older addresses
  // disappear.
  box(*again)->setPlainText("only this");
  again->close();
  EXPECT_EQ(f.surfboardText(), "only this");
}

TEST_F(Surfboard, LinksEnabledFollowsAddressesAndUntickedLeavesThemPlain) {
  store("see http://rose.example/page here");
  auto s = open();
  QPlainTextEdit* b = box(*s);
  // "see " takes positions 0 to 3, so position 8 falls inside the address, just after "http".
  // cursorRect is in viewport coordinates, hence the click goes to the viewport.
  const auto ctrlClickOnAddress = [&] {
    QTextCursor c = b->textCursor();
    c.setPosition(8);
    const QPoint at = b->cursorRect(c).center();
    QTest::mouseClick(b->viewport(), Qt::LeftButton, Qt::ControlModifier, at);
  };
  EXPECT_TRUE(screens::webLinksEnabled(*b));
  ctrlClickOnAddress();
  EXPECT_EQ(f.mainForm.opened, QStringList{"http://rose.example/page"});
  child<QCheckBox>(*s, "chkLinks")->click();
  EXPECT_FALSE(screens::webLinksEnabled(*b));
  ctrlClickOnAddress();
  // The list still holds the first click's address, so a size of 1 means the second click added
  // nothing.
  EXPECT_EQ(f.mainForm.opened.size(), 1) << "a plain text is not followed";
}

TEST_F(Surfboard, PrintGoesThroughThePrinterDialogAndWritesNothing) {
  store("first line\rhttp://second.example/\r");
  auto s = open();
  box(*s)->setPlainText("   edited line one\nhttp://two.example/path\n\n  ");
  const std::string pdf = f.home.file("surfboard.pdf");
  // Stays false if the dialog never appears, so the check after the click also proves that the
  // handler ran.
  bool cursorHeld = false;
  // Must be registered before the click, which brings up the dialog. The print cursor is examined
  // in here because it is closed once printing is over.
  f.rt.screens().replaceNext(QDialog::Accepted, [&](QWidget& w) {
    auto* dialog = qobject_cast<QPrintDialog*>(&w);
    ASSERT_NE(dialog, nullptr);
    dialog->printer()->setOutputFileName(QString::fromStdString(pdf));
    xbase::WorkArea& prtsurf = f.rt->data().area("prtsurf");
    prtsurf.goTop();
    // The three leading blanks and the trailing "\n\n  " are gone, and the inner "\n" has become
    // "\r".
    cursorHeld = prtsurf.getString("surfdata") == "edited line one\rhttp://two.example/path";
  }, "printDialog");
  click(*s, "cmdPRINT");
  EXPECT_TRUE(cursorHeld) << "prtsurf holds the box's text without surrounding blanks";
  EXPECT_FALSE(f.rt->data().used("prtsurf"));
  const std::string text = testsupport::pdfText(pdf);
  EXPECT_NE(text.find("edited line one"), std::string::npos) << text;
  EXPECT_NE(text.find("http://two.example/path"), std::string::npos) << text;
  EXPECT_NE(text.find("Surf Board"), std::string::npos) << text;
  // The box holds edited text by now, so finding the planted text here shows that printing did not
  // save the box.
  xbase::WorkArea& board = f.local("surfbord");
  board.goTop();
  EXPECT_EQ(board.getString("surfdata"), "first line\rhttp://second.example/\r") << "printing writes nothing";
  f.rt->data().close("surfbord");
}

TEST_F(Surfboard, WebBrowserPlusAndSurfBoardShowTheNewestAddressFirst) {
  f.addEngine("Local", f.base() + "/search?q=", true);
  auto browser = f.openBrowser();
  ASSERT_TRUE(WebFixture::settled(*browser));
  f.rt.messages().allowUnscriptedNotices(true);
  click(*browser, "AddURLtoSB");
  browser->view().load(QUrl(f.server.base() + "/next"));
  // The status may still read "Completed" from the first page just after load(), so the path is
  // checked as well.
  ASSERT_TRUE(testsupport::waitFor(
      [&] { return browser->view().url().path() == "/next" && WebFixture::status(*browser) == "Completed"; }));
  click(*browser, "AddURLtoSB");
  QString shown;
  // Set up before the button is clicked; the text is copied out while the board is still open,
  // then the board is closed from inside.
  f.rt.screens().driveNext([&](QWidget& board) {
    shown = child<QPlainTextEdit>(board, "surfdata")->toPlainText();
    click(board, "cmdClose");
  }, "SURFBORD");
  click(*browser, "cmdSurfBord");
  // "/next" was added second and so stands first. Only the start is compared, which leaves out the
  // search words after "q=".
  EXPECT_TRUE(shown.startsWith(f.server.base() + "/next\n" + f.server.base() + "/search?q=")) << shown.toStdString();
}

}  // namespace
