// The help message screen GA000S01: what ordinary users, staff and
// translators see and may save, a staff text the code page cannot hold, the
// two-box layout of translator mode, links, and the printed help page read
// back from a PDF.
#include "screens/ga000s01.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include "runtime/text.h"
#include "screens/browser_fixture.h"
#include "screens/ga628s05.h"

namespace {

using Expect = runtime::ScriptedMessages::Expectation;
using testsupport::child;
using testsupport::click;
using xbase::Value;

// Test text in the tables' code page.
std::string cp(const char* utf8) { return runtime::fromQt(QString::fromUtf8(utf8)).value(); }

// A test sets the variables that decide who is reading, opens the screen through run(), and
// afterwards reads the table back through stored(). The tables are closed between these steps, so
// that the screen has to open what it needs by itself.
class HelpScreen : public ::testing::Test {
 protected:
  HelpScreen() {
    // The key of the help text to show. It matches the first message below; a test that wants
    // another record sets it again.
    f.rt->vars().set("callcode", Value("GA604S2801"));
    xbase::WorkArea& language = home("language");
    language.append({{"altlangno", Value(1)}, {"olangname", Value("Deutsch")},
                     {"pendingmsg", Value(cp("Die Übersetzung folgt."))}});
    xbase::WorkArea& m = messages();
    m.append({{"callcode", Value("GA604S2801")}, {"mesage", Value("Container types\r\nSee www.example.org")},
              {"omesage", Value(cp("Behälterarten"))}, {"altlangno", Value(1)}});
    m.append({{"callcode", Value("GA100S2307")}, {"mesage", Value("")}, {"omesage", Value("")},
              {"altlangno", Value(1)}});
    // Closed again so that a later check that the screen leaves both tables closed means
    // something.
    f.rt->data().close("language");
    f.rt->data().close("messages");
  }
  // Some tests call messages() themselves and leave the table open. The fixture member is still
  // alive here, since members are destroyed after this body.
  ~HelpScreen() override { f.rt->data().close("messages"); }
  // A per-computer table, opened when closed.
  xbase::WorkArea& home(const char* table) {
    // A table that is already open is returned as it stands, on whatever record it was left.
    if (!f.rt->data().used(table)) f.rt->data().use(schema::tablePath(f.home.path(), table), table);
    return f.rt->data().area(table);
  }
  xbase::WorkArea& messages() {
    xbase::WorkArea& m = home("messages");
    // seek() looks a key up in the current order, so the order must be set before a callcode can
    // be found.
    m.setOrder("callcode");
    return m;
  }
  // The stored texts of `key`, trimmed of trailing blanks.
  std::pair<std::string, std::string> stored(const char* key) {
    xbase::WorkArea& m = messages();
    EXPECT_TRUE(m.seek(Value(key))) << key;
    auto text = [&](const char* field) {
      std::string s = m.getString(field);
      // For a text of blanks only, find_last_not_of returns npos, and npos + 1 wraps to 0, so the
      // whole string is erased. Line breaks are not blanks here and stay.
      s.erase(s.find_last_not_of(' ') + 1);
      return s;
    };
    // Both texts are copied out before the table is closed.
    auto out = std::pair{text("mesage"), text("omesage")};
    f.rt->data().close("messages");
    return out;
  }
  // Opens the help screen modally; `driver` acts on it once it shows.
  void run(std::function<void(QWidget&)> driver) {
    // The driver has to close the screen, by a button or by a successful save, or runModal does
    // not return. The screen is gone when run() returns, so whatever a test wants from its widgets
    // must be read inside the driver. A failed ASSERT here leaves run() only, not the test.
    screens::GA000S01 help(f.rt.rt());
    ASSERT_TRUE(help.start());
    f.rt.screens().driveNext(std::move(driver), "GA000S01");
    f.rt.screens().runModal(help);
  }
  static QPlainTextEdit* box(QWidget& s, const char* name) { return child<QPlainTextEdit>(s, name); }

  testsupport::BrowserFixture f;
};

// Opens the screen three times: in English, in the second language, and with a key that has no
// record, which must show an empty box.
TEST_F(HelpScreen, OrdinaryUsersReadTheTextInTheirLanguage) {
  run([&](QWidget& s) {
    EXPECT_EQ(s.windowTitle(), "Help Message  -  GA000S01");
    EXPECT_EQ(box(s, "Mesage")->toPlainText(), "Container types\nSee www.example.org");
    EXPECT_TRUE(box(s, "Mesage")->isReadOnly());
    EXPECT_EQ(box(s, "Mesage")->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(child<QAbstractButton>(s, "masterEdit")->isHidden());
    EXPECT_TRUE(child<QAbstractButton>(s, "cmdChange2")->isHidden());
    EXPECT_TRUE(child<QAbstractButton>(s, "cmdCancel")->isHidden());
    EXPECT_TRUE(box(s, "oMesage")->isHidden());
    EXPECT_EQ(box(s, "Mesage")->width(), s.width() - 5);
    EXPECT_TRUE(child<QTextBrowser>(s, "uglink")->toHtml().contains(screens::GA000S01::kDefaultWebSite));
    // Both tables are closed while the screen is still up: it works from the texts it has already
    // read.
    EXPECT_FALSE(f.rt->data().used("messages"));
    EXPECT_FALSE(f.rt->data().used("language"));
    // A Ctrl+click on the address follows it through the host's opener.
    QPlainTextEdit* text = box(s, "Mesage");
    QTextCursor at(text->document()->findBlockByNumber(1));
    at.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 6);
    QTest::mouseClick(text->viewport(), Qt::LeftButton, Qt::ControlModifier, text->cursorRect(at).center());
    click(s, "Command1");
  });
  EXPECT_EQ(f.mainForm.opened, QStringList{"http://www.example.org"});

  f.rt->vars().set("pa_altlang", Value(true));
  run([&](QWidget& s) {
    EXPECT_EQ(box(s, "Mesage")->toPlainText(), "Behälterarten");
    click(s, "Command1");
  });
  f.rt->vars().set("callcode", Value("NOSUCHKEY1"));
  run([&](QWidget& s) {
    EXPECT_EQ(box(s, "Mesage")->toPlainText(), "");
    click(s, "Command1");
  });
  EXPECT_EQ(messages().reccount(), 2u);   // nothing created for an ordinary user
}

// Covers a missing record in both directions: the text typed goes into the language shown, and the
// other field receives a placeholder.
TEST_F(HelpScreen, StaffCreateMissingRecordsAndSaveInTheLanguageShown) {
  f.rt->vars().set("zoppaguy", Value(true));
  f.rt->vars().set("callcode", Value("GA999S0101"));
  run([&](QWidget& s) {
    EXPECT_EQ(s.windowTitle(), "Help Message  -  GA000S01    GA999S0101");
    EXPECT_EQ(box(s, "Mesage")->toPlainText(),
              "Message to ZOPPA GUY\nThis record did not exist but has been created.\nEdit as required and save");
    EXPECT_FALSE(box(s, "Mesage")->isReadOnly());
    EXPECT_FALSE(child<QAbstractButton>(s, "masterEdit")->isHidden());
    box(s, "Mesage")->setPlainText("Line one\nLine two");
    f.rt.messages().expect(Expect{"Message Text has been saved", "Confirmation"});
    click(s, "masterEdit");
  });
  EXPECT_EQ(f.rt.messages().shown().back().timeoutMs, 400);
  EXPECT_FALSE(f.rt->vars().flag("goon", true));
  // The line break typed in the box is stored as carriage return and line feed. The second
  // language was not typed, so it takes the pending text of language 1.
  EXPECT_EQ(stored("GA999S0101"), std::pair(std::string("Line one\r\nLine two"), cp("Die Übersetzung folgt.")));

  // Opened in the second language: the new record, an empty box; saving fills the English text.
  f.rt->vars().set("pa_altlang", Value(true));
  f.rt->vars().set("pushowflag", Value(true));
  f.rt->vars().set("eflag", Value(1));
  f.rt->vars().set("oflag", Value(2));
  f.rt->vars().set("callcode", Value("GA999S0102"));
  run([&](QWidget& s) {
    EXPECT_EQ(box(s, "Mesage")->toPlainText(), "");
    box(s, "Mesage")->setPlainText("Neuer Text");
    f.rt.messages().expect(Expect{"Message Text has been saved", "Confirmation"});
    click(s, "masterEdit");
  });
  // The reverse of the first case: the text typed is in `omesage`, and `mesage` holds the English
  // placeholder.
  EXPECT_EQ(stored("GA999S0102"), std::pair(std::string("Translation pending"), std::string("Neuer Text")));
}

TEST_F(HelpScreen, StaffWhoClickTheFlagSaveTheTranslation) {
  f.rt->vars().set("zoppaguy", Value(true));
  f.rt->vars().set("pushowflag", Value(true));
  f.rt->vars().set("eflag", Value(1));
  f.rt->vars().set("oflag", Value(2));
  run([&](QWidget& s) {
    // The click changes only the language that a save writes to. The box keeps the English text,
    // so the translation is typed over it, and the English field must come through unchanged.
    QTest::mouseClick(child<QLabel>(s, "FLAG"), Qt::LeftButton);
    EXPECT_TRUE(s.property("altlang").toBool());
    EXPECT_EQ(box(s, "Mesage")->toPlainText(), "Container types\nSee www.example.org");   // the text stays
    box(s, "Mesage")->setPlainText("Behälterarten, neu");
    f.rt.messages().expect(Expect{"Message Text has been saved", "Confirmation"});
    click(s, "masterEdit");
  });
  EXPECT_EQ(stored("GA604S2801").second, cp("Behälterarten, neu"));
  EXPECT_EQ(stored("GA604S2801").first, "Container types\r\nSee www.example.org");
}

TEST_F(HelpScreen, AStaffTextTheCodePageCannotHoldIsRefused) {
  f.rt->vars().set("zoppaguy", Value(true));
  run([&](QWidget& s) {
    // The snowman character has no place in the tables' code page, so the whole text must be
    // refused rather than stored in part.
    box(s, "Mesage")->setPlainText(QString::fromUtf8("Snow \u2603 man"));
    f.rt.messages().expect(Expect{"cannot be stored", "Warning"});
    click(s, "masterEdit");
    EXPECT_TRUE(s.isVisible());
    // The refused save left the screen open, so the driver has to close it for run() to return.
    click(s, "Command1");
  });
  EXPECT_EQ(stored("GA604S2801").first, "Container types\r\nSee www.example.org");
}

TEST_F(HelpScreen, TranslatorsSeeBothTextsAndSaveTheTranslation) {
  f.rt->vars().set("pushowboth", Value(true));
  f.rt->vars().set("pa_altlang", Value(true));
  run([&](QWidget& s) {
    // At a width of 800 each box is 397 wide: the English one covers 3 to 399, the other 402 to
    // 798. The expected rectangles take their height from the boxes themselves, so only position
    // and width are really checked.
    s.resize(800, 500);
    QPlainTextEdit* english = box(s, "Mesage");
    QPlainTextEdit* other = box(s, "oMesage");
    EXPECT_EQ(english->toPlainText(), "Container types\nSee www.example.org");
    EXPECT_EQ(other->toPlainText(), "Behälterarten");
    EXPECT_TRUE(other->isVisible());
    EXPECT_EQ(english->geometry(), QRect(3, 0, 397, english->height()));
    EXPECT_EQ(other->geometry(), QRect(402, 0, 397, other->height()));
    // Blanks alone count as no translation: the save is refused, the screen stays open and the
    // table is closed again.
    other->setPlainText("   ");
    f.rt.messages().expect(Expect{"Enter your translation text and try again", "Information"});
    click(s, "cmdChange2");
    EXPECT_TRUE(s.isVisible());
    EXPECT_FALSE(f.rt->data().used("messages"));
    // The save must trim both ends. stored() removes only trailing blanks, so leading blanks or
    // the final line break would still show up in the comparison below.
    other->setPlainText("  Behälterarten und Töpfe \n");
    f.rt.messages().expect(Expect{"Message Text has been saved", "Confirmation"});
    click(s, "cmdChange2");
  });
  EXPECT_EQ(stored("GA604S2801").second, cp("Behälterarten und Töpfe"));

  // The remembered key has gone: nothing saved, the screen stays.
  run([&](QWidget& s) {
    // The record is deleted while the screen is up. The screen holds no open table, only the key,
    // and so meets the loss when it tries to save.
    xbase::WorkArea& m = messages();
    m.seek(Value("GA604S2801"));
    m.deleteRecord();
    f.rt->data().close("messages");
    // Makes the session pass over records marked as deleted, so the search for the key fails.
    f.rt->data().deleted = true;
    f.rt.messages().expect(Expect{"ERROR- NOT saved. Record not found.", "Warning"});
    click(s, "cmdChange2");
    EXPECT_TRUE(s.isVisible());
    click(s, "cmdCancel");
  });
}

TEST_F(HelpScreen, AMessageWithoutItsLanguageCannotBeEdited) {
  xbase::WorkArea& m = messages();
  m.goTop();
  m.replace("altlangno", Value(7));
  f.rt->data().close("messages");
  f.rt->vars().set("zoppaguy", Value(true));
  // Queued before the screen is built, so it also covers a warning given during start(), before
  // the driver runs.
  f.rt.messages().expect(Expect{"Record not found in Language", "Warning"});
  run([&](QWidget& s) {
    // Being staff is not enough: without the language record the save button is hidden and the
    // text is read-only, as for an ordinary user.
    EXPECT_FALSE(s.property("oktochg").toBool());
    EXPECT_TRUE(child<QAbstractButton>(s, "masterEdit")->isHidden());
    EXPECT_TRUE(box(s, "Mesage")->isReadOnly());
    click(s, "Command1");
  });
}

TEST_F(HelpScreen, PrintsTheTextShownAfterThePrinterDialog) {
  testsupport::TempDir out;
  const std::string pdf = out.file("help.pdf");
  f.rt->vars().set("pa_altlang", Value(true));
  run([&](QWidget& s) {
    // Stands in for the user at the printer dialog: it points the dialog's own printer at a PDF
    // file and then accepts, so the page can be read back as text.
    f.rt.screens().replaceNext(QDialog::Accepted, [&](QWidget& w) {
      auto* dialog = qobject_cast<QPrintDialog*>(&w);
      ASSERT_NE(dialog, nullptr);
      dialog->printer()->setOutputFileName(QString::fromStdString(pdf));
    }, "printDialog");
    click(s, "cmdPRINT");
    // The table used for printing must be closed again once the page is out.
    EXPECT_FALSE(f.rt->data().used("printtop"));
    f.rt.screens().replaceNext(QDialog::Rejected, {}, "printDialog");
    click(s, "cmdPRINT");   // cancelled: nothing printed, nothing said
    click(s, "Command1");
  });
  const std::string text = testsupport::pdfText(pdf);
  EXPECT_NE(text.find("Help Content for screen:-GA604S28"), std::string::npos) << text;
  // The second language was on screen, so its text must be on the page.
  EXPECT_NE(text.find("Behälterarten"), std::string::npos) << text;
  EXPECT_NE(text.find("GA000R01"), std::string::npos) << text;
}

TEST_F(HelpScreen, TheTypesEditorsInformationButtonOpensTheTypesHelp) {
  f.addType(1, "Basket");
  f.area("potTypes").go(1);
  screens::GA628S05 editor(f.rt.rt(), false, 0);
  ASSERT_TRUE(editor.start());
  // Starts with a key that belongs to no help text, to show that the button itself sets the right
  // one before it opens the screen.
  f.rt->vars().set("callcode", Value("x"));
  QString shown;
  // The text is copied inside the callback, while the help screen still exists, and compared after
  // the click returns.
  f.rt.screens().replaceNext(0, [&](QWidget& help) { shown = box(help, "Mesage")->toPlainText(); }, "GA000S01");
  click(editor, "cmdInfo");
  EXPECT_EQ(f.rt->vars().str("callcode"), "GA604S2801");
  EXPECT_EQ(shown, "Container types\nSee www.example.org");
}

}  // namespace
