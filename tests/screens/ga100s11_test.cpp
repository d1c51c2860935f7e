// The gardener profile editor GA100S11: the labels, boxes and caption by
// profile code, adding and changing with their name checks, text the table
// cannot hold refused naming the field, the season text from the spring date
// (also a date picked in the calendar), Save Changes of a profile gone,
// Delete with its warning and confirmation, and the close flags of "Close".
#include "screens/ga100s11.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <QTest>
#include <gtest/gtest.h>

#include "runtime/wait_notes.h"
#include "screens/contacts_fixture.h"

namespace {

using Expect = runtime::ScriptedMessages::Expectation;
using runtime::MsgAnswer;
using testsupport::child;
using testsupport::click;
using testsupport::ContactsFixture;
using testsupport::text;
using testsupport::type;

// isHidden() reports a widget's own hidden state, so it works on an editor that is never shown.
// isVisible() would be false for every box there and prove nothing.
bool hidden(const QWidget& screen, const char* name) { return child<QWidget>(screen, name)->isHidden(); }

TEST(GA100S11Init, LabelsCaptionAndHiddenBoxesFollowTheCode) {
  struct Case {
    const char* code;
    const char* caption;
    const char* first;
    const char* surname;
    // The label and the box are checked apart because they do not go together: code S hides the
    // surname label but keeps the box, while P and O hide both.
    bool surnameLabelHidden, surnameHidden, mainHidden;
  } cases[] = {
      {"G", "Work with Gardeners Profiles - GA100S11", "First Name(s)", "Surname", false, false, false},
      {"P", "Work with Supplier Profiles - GA100S11", "Suppliers name", "", true, true, true},
      {"S", "GA100S11", "Suppliers name:- SEED", "", true, false, true},
      {"O", "Work with OTHER Profiles - GA100S11", "Reviewers Name", "", true, true, true},
  };
  for (const Case& c : cases) {
    // A new fixture for each code, so no row sees variables or records left by the row before. The
    // code streamed after a check names the row that failed.
    ContactsFixture f;
    auto editor = f.editor(c.code);
    EXPECT_EQ(editor->windowTitle(), c.caption);
    EXPECT_EQ(child<QLabel>(*editor, "txtFirstname")->text(), c.first) << c.code;
    EXPECT_EQ(child<QLabel>(*editor, "txtSurname")->text(), c.surname) << c.code;
    EXPECT_EQ(hidden(*editor, "txtSurname"), c.surnameLabelHidden) << c.code;
    EXPECT_EQ(hidden(*editor, "surname"), c.surnameHidden) << c.code;
    EXPECT_EQ(hidden(*editor, "maingr"), c.mainHidden) << c.code;
    // grcodename stays hidden for all four codes, although its value is loaded and written back
    // when a profile is changed.
    EXPECT_TRUE(hidden(*editor, "grcodename"));
    EXPECT_EQ(text(*editor, "modemsg"), "Adding a NEW record");
    // An editor opened without a record is in adding mode, so ADD is the one enabled button of the
    // three.
    EXPECT_TRUE(child<QWidget>(*editor, "ADD")->isEnabled());
    EXPECT_FALSE(child<QWidget>(*editor, "CHANGE")->isEnabled());
    EXPECT_FALSE(child<QWidget>(*editor, "DELETE")->isEnabled());
  }
}

TEST(GA100S11Init, ChangingLoadsTheProfileAndItsSeasons) {
  ContactsFixture f;
  f.addProfile({.grno = 20, .code = "G", .first = "Ann", .surname = "Lee", .addr = {"Mill Lane", "", "Leeds"},
                .phone = "0113", .website = "Grows alpines", .maingr = true});
  // replace() writes to the record the work area stands on, which is the profile just added. It
  // fills the two fields that addProfile was not given.
  f.area("gardener").replace({{"springdate", xbase::Value(xbase::Date::fromYmd(2001, 3, 22))},
                              {"grcodename", xbase::Value("ANN")}});
  // The second argument names the record to change and puts the editor into changing mode. Without
  // it the same call opens an empty editor for adding.
  auto editor = f.editor("G", 1);
  EXPECT_EQ(text(*editor, "modemsg"), "Changing an EXISTING record");
  EXPECT_EQ(text(*editor, "firstname"), "Ann");
  EXPECT_EQ(text(*editor, "addr3"), "Leeds");
  EXPECT_EQ(text(*editor, "website"), "Grows alpines");
  EXPECT_EQ(text(*editor, "txtDate"), "22/03/2001");
  EXPECT_TRUE(child<QCheckBox>(*editor, "maingr")->isChecked());
  // The seasons are counted from the spring date in steps of three months with the day kept: 22
  // March gives 22 June, 22 September and 22 December.
  EXPECT_EQ(text(*editor, "seasonText"),
            "22nd March =Start of Spring\n22nd June =Start of Summer\n22nd September =Start of Autumn\n"
            "22nd December =Start of Winter");
  EXPECT_FALSE(child<QWidget>(*editor, "ADD")->isEnabled());
  // The season text follows the date as it is typed; an empty date has none.
  auto* date = child<QLineEdit>(*editor, "txtDate");
  date->setFocus();
  // Ctrl+A selects the old date first, so the digits that follow replace it.
  QTest::keyClick(date, Qt::Key_A, Qt::ControlModifier);
  // The digits are typed without separators and read as day, month, year: 02112001 is 2 November
  // 2001. Three months later the summer line passes the year end and gives 2 February.
  QTest::keyClicks(date, "02112001");
  EXPECT_TRUE(text(*editor, "seasonText").startsWith("2nd November =Start of Spring\n2nd February "));
  QTest::keyClick(date, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(date, Qt::Key_Delete);
  EXPECT_EQ(text(*editor, "seasonText"), "");
  // Saving keeps the code name it never shows.
  type(*editor, "txtDate", "01/04/2001");
  click(*editor, "CHANGE");
  // The date comes out as year, month, day, so 01/04/2001 reads 20010401. ANN in the middle shows
  // that saving did not blank the hidden field.
  EXPECT_EQ(f.records("gardener", {"grno", "grcodename", "springdate"}),
            std::vector<std::string>{"20 ANN 20010401"});
}

TEST(GA100S11Add, NamesAreCheckedThenTheProfileIsAddedAndNewgrSet) {
  ContactsFixture f;
  f.addProfile({.grno = 57, .code = "P", .first = "Old"});
  // The only profile, number 57, is marked deleted before the editor opens. The new one must still
  // get 58, so deleted records count when the next number is found.
  f.deleteRecord("gardener", 1);
  auto editor = f.editor("G");
  editor->show();
  // The expected message is queued before the click, because the message is asked for and answered
  // while click() is still running.
  f.rt.messages().expect(Expect{"Firstname cannot be blank", "Warning"});
  click(*editor, "ADD");
  // After a refusal the cursor stands in the box that was refused, ready for the correction.
  EXPECT_EQ(editor->focusWidget(), child<QWidget>(*editor, "firstname"));
  type(*editor, "firstname", "Ann");
  // The first name is now filled, so the same button gets as far as the second check.
  f.rt.messages().expect(Expect{"Surname cannot be blank", "Warning"});
  click(*editor, "ADD");
  EXPECT_EQ(editor->focusWidget(), child<QWidget>(*editor, "surname"));
  type(*editor, "surname", "Lee");
  type(*editor, "addr1", "Mill Lane");
  type(*editor, "website", "line one\nline two");
  type(*editor, "txtDate", "21/03/2020");
  click(*editor, "ADD");
  EXPECT_FALSE(editor->isVisible());
  // The number given to the new profile is left in newgr, where the caller can pick it up.
  EXPECT_EQ(f.v().integer("newgr"), 58);
  // A star in front marks a deleted record, and empty fields add nothing to the line. The deleted
  // record is still there and was not reused for the new profile.
  EXPECT_EQ(f.records("gardener", {"grno", "profilecd", "firstname", "surname", "addr1", "springdate"}),
            (std::vector<std::string>{"*57 P Old", "58 G Ann Lee Mill Lane 20200321"}));
  f.area("gardener").goBottom();
  // The line break typed as a single line feed is stored as carriage return and line feed.
  EXPECT_EQ(f.area("gardener").getString("website"), "line one\r\nline two");
}

// Text the table cannot hold is refused before anything is checked or
// written, by a message that names the field by its label.
TEST(GA100S11Refused, TextOutsideTheCodePageOrLongerThanTheFieldNamesTheField) {
  struct Case {
    const char* field;
    QString typed;
    // Positions count from 1: "Leeds " has six characters, so the seventh is the one refused. The
    // length rows go over the limit, such as 21 digits where phone holds 20.
    const char* message;
  } cases[] = {
      {"addr3", QString("Leeds ") + QChar(0x2603), "Town/City: The character U+2603 (position 7) cannot be stored"},
      {"firstname", QString("Ann") + QChar(0x0141), "First Name(s): The character U+0141"},
      {"website", QString("Notes ") + QChar(0x4E2D), "Notes: The character U+4E2D"},
      {"phone", QString(21, '1'), "Phone: at most 20 characters can be stored, and the text has 21."},
      {"email", QString(51, 'e'), "E-mail: at most 50 characters can be stored, and the text has 51."},
      {"addr2", QString(22, 'x'), "Address line 2: at most 20 characters"},
  };
  for (const Case& c : cases) {
    ContactsFixture f;
    f.addProfile({.grno = 20, .code = "G", .first = "Ann", .surname = "Lee"});
    // Both ways of saving must refuse alike. One fixture can serve both rounds because a refusal
    // leaves the table as it was.
    for (const char* button : {"ADD", "CHANGE"}) {
      auto editor = std::string(button) == "ADD" ? f.editor("G") : f.editor("G", 1);
      editor->show();
      // Both names are filled first, so a blank name cannot be the cause of the refusal. The
      // tested text comes last and replaces "Ann" when the field is firstname itself.
      type(*editor, "firstname", "Ann");
      type(*editor, "surname", "Lee");
      type(*editor, c.field, c.typed);
      f.rt.messages().expect(Expect{c.message, "Warning"});
      click(*editor, button);
      EXPECT_TRUE(editor->isVisible()) << c.field << button;
      EXPECT_EQ(editor->focusWidget(), child<QWidget>(*editor, c.field)) << c.field << button;
      // A single line "20" proves two things: ADD appended no second record, and CHANGE left the
      // address and phone fields empty.
      EXPECT_EQ(f.records("gardener", {"grno", "addr2", "addr3", "phone"}), std::vector<std::string>{"20"})
          << c.field << button;
    }
  }
}

TEST(GA100S11Refused, ASpringDateThatIsNoDateIsNotSaved) {
  ContactsFixture f;
  f.addProfile({.grno = 20, .code = "G", .first = "Ann", .surname = "Lee"});
  auto editor = f.editor("G", 1);
  // The date is complete, but February has no day 31. The season text stays empty at once, and the
  // message comes only when saving.
  type(*editor, "txtDate", "31/02/2001");
  EXPECT_EQ(text(*editor, "seasonText"), "");
  f.rt.messages().expect(Expect{"Invalid date", "Warning"});
  click(*editor, "CHANGE");
  EXPECT_EQ(f.records("gardener", {"springdate"}), std::vector<std::string>{""});
}

TEST(GA100S11Change, AProfileGoneMeanwhileGivesTheNoticeAndCloses) {
  ContactsFixture f;
  f.addProfile({.grno = 20, .code = "P", .first = "Hillside"});
  auto editor = f.editor("P", 1);
  editor->show();
  // The record goes after the editor has loaded it, so CHANGE has to find out at saving time that
  // it is no longer there.
  f.deleteRecord("gardener", 1);
  type(*editor, "firstname", "Hillside Plants");
  click(*editor, "CHANGE");
  EXPECT_FALSE(editor->isVisible());
  // The news comes as a wait note and not as a message box, which is why no message is queued
  // before the click.
  EXPECT_EQ(f.rt->waitNotes().current(), "Original record NOT FOUND in GARDENER");
  // The star and the old name show that the typed name was not written into the deleted record.
  EXPECT_EQ(f.records("gardener", {"firstname"}), std::vector<std::string>{"*Hillside"});
}

TEST(GA100S11Delete, AnEditedNameOrANoKeepsTheProfile) {
  ContactsFixture f;
  f.addProfile({.grno = 20, .code = "G", .first = "Ann", .surname = "Lee"});
  auto editor = f.editor("G", 1);
  editor->show();
  // Delete compares the name in the box with the stored one, so "Leigh" against "Lee" stops it
  // before any confirmation is asked.
  type(*editor, "surname", "Leigh");
  f.rt.messages().expect(
      Expect{"Do not tamper with a name before\rattempting to delete\rEscape and try again", "WARNING"});
  click(*editor, "DELETE");
  type(*editor, "surname", " Lee ");   // blanks round the name do not count
  // The two messages come in this order within one click: the confirmation, answered No, and then
  // the notice that nothing was deleted.
  f.rt.messages()
      .expect(Expect{"All Garden Area details etc will also be deleted", "Confirmation Required", MsgAnswer::No})
      .expect(Expect{"Record was not deleted", "Information"});
  click(*editor, "DELETE");
  EXPECT_TRUE(editor->isVisible());
  EXPECT_EQ(f.rt.messages().shown().back().timeoutMs, 1000);
  // Index 1 is the confirmation, since the warning about the edited name was shown first. It opens
  // with its second button as the default.
  EXPECT_EQ(f.rt.messages().shown()[1].defaultButton, 2);
  f.rt.messages().expect(Expect{"Do you wish to delete this record?", "Confirmation Required", MsgAnswer::Yes});
  // The box still holds the name with blanks round it, and the deletion goes through with Yes.
  click(*editor, "DELETE");
  EXPECT_FALSE(editor->isVisible());
  EXPECT_EQ(f.records("gardener", {"firstname"}), std::vector<std::string>{"*Ann"});
}

TEST(GA100S11Close, RightClickAndWheelOnCloseSetTheCloseFlags) {
  ContactsFixture f;
  {
    auto editor = f.editor("P");
    editor->show();
    QTest::mouseClick(child<QWidget>(*editor, "cmdClose"), Qt::RightButton);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_TRUE(f.v().flag("getoutprog"));
    EXPECT_FALSE(f.v().flag("goscreen1"));
  }
  // The fixture is shared by both halves, so the flag set by the right click is cleared. Otherwise
  // the check after the wheel could not tell who set it.
  f.v().set("getoutprog", xbase::Value(false));
  auto editor = f.editor("P");
  editor->show();
  auto* close = child<QWidget>(*editor, "cmdClose");
  // The event is built by hand with the position in the button and on the screen. The angle of
  // -120 is one notch towards the user.
  QWheelEvent wheel(QPointF(2, 2), close->mapToGlobal(QPointF(2, 2)), {}, QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(close, &wheel);
  EXPECT_FALSE(editor->isVisible());
  EXPECT_TRUE(f.v().flag("goscreen1"));
  EXPECT_FALSE(f.v().flag("getoutprog"));
  EXPECT_EQ(f.records("gardener", {"grno"}), std::vector<std::string>{});
}

// Typing marks the screen changed (`chgs`); leaving the box takes the leading
// blanks off the typed text and clears the mark. Text set by the screen is left as it is.
TEST(GA100S11Typing, LeavingATypedBoxTakesOffItsLeadingBlanks) {
  ContactsFixture f;
  auto editor = f.editor("G");
  auto* phone = child<QLineEdit>(*editor, "phone");
  // setText() does not emit textEdited, so this text does not count as typed and keeps its blanks
  // when the box is left.
  phone->setText("  set");
  emit phone->editingFinished();
  EXPECT_EQ(phone->text(), "  set");
  phone->clear();
  // Real key presses do count as typing. Only the leading blanks go: "  0113 " becomes "0113 ",
  // with the blank at the end kept.
  QTest::keyClicks(phone, "  0113 ");
  EXPECT_TRUE(f.v().flag("chgs"));
  emit phone->editingFinished();
  EXPECT_EQ(phone->text(), "0113 ");
  EXPECT_FALSE(f.v().flag("chgs"));
}

// GotFocus takes a date picked in the pop-up calendar, recomputes the
// seasons and releases `dSelectedDate`, and names the screen in `objThisform`.
TEST(GA100S11GotFocus, APickedDateComesBackIntoTheSpringDate) {
  ContactsFixture f;
  auto editor = f.editor("G");
  // The variable is set directly to what the calendar would leave behind, so no calendar has to be
  // opened.
  f.v().set("dSelectedDate", xbase::Value(xbase::Date::fromYmd(2010, 9, 1)));
  // Window activation is what the editor gets when the user returns from the calendar. It is sent
  // directly, so the test does not depend on a window manager.
  QEvent activate(QEvent::WindowActivate);
  QCoreApplication::sendEvent(editor.get(), &activate);
  EXPECT_EQ(text(*editor, "txtDate"), "01/09/2010");
  EXPECT_TRUE(text(*editor, "seasonText").startsWith("1st September =Start of Spring\n1st December "));
  // The variable must be gone afterwards, or the next activation would put the picked date over
  // whatever was typed since.
  EXPECT_FALSE(f.v().exists("dSelectedDate"));
  EXPECT_EQ(f.v().object("objThisform"), editor.get());
}

}  // namespace
