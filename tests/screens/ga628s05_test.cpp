// The container types editor GA628S05 run as the browser runs it: Init for
// adding and for changing, "Add", "Change" and "Delete" with their checks in
// order and every message as written, what each writes to potTypes, and a
// layout in which no text is cut off.
#include "screens/ga628s05.h"

#include <QAbstractButton>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include "support/qt/pots_fixture.h"
#include "runtime/screen_runner.h"

namespace {

using runtime::MsgAnswer;
using runtime::MsgButtons;
using runtime::MsgIcon;
using Expect = runtime::ScriptedMessages::Expectation;
using testsupport::child;

class TypesEditor : public ::testing::Test {
 protected:
  void SetUp() override { db.area("potTypes"); }
  runtime::Runtime& rt() { return db.rt.rt(); }
  runtime::ScriptedMessages& messages() { return db.rt.messages(); }

  // Every record of potTypes, deleted ones marked with a leading "*".
  std::vector<std::string> records() { return db.typeRecords(); }

  // Runs the editor modally; `driver` acts on it once it shows. Returns
  // whether the screen closed by itself (a driver that leaves it open is
  // reported by the screen runner, so such a driver ends with "Close").
  void run(bool adding, long long noc, std::function<void(QWidget&)> driver) {
    screens::GA628S05 editor(rt(), adding, noc);
    ASSERT_TRUE(editor.start());
    rt().screens().driveNext(std::move(driver), "GA628S05");
    rt().screens().runModal(editor);
  }
  // Stands potTypes on record `recno` as the browser does before opening the editor.
  void standOn(uint32_t recno) { db.area("potTypes").go(recno); }

  static void type(QWidget& s, const QString& text) { child<QLineEdit>(s, "pottypede")->setText(text); }
  static void click(QWidget& s, const char* name) { child<QAbstractButton>(s, name)->click(); }
  static bool open(QWidget& s) { return s.isVisible(); }

  testsupport::PotsFixture db;
};

TEST_F(TypesEditor, InitForAddingAndForChanging) {
  db.addType(1, "Basket");
  db.addType(7, "trough");
  screens::GA628S05 adding(rt(), true);
  ASSERT_TRUE(adding.start());
  EXPECT_EQ(adding.windowTitle(), "GA628S05  -  Working with Container Types");
  EXPECT_EQ(child<QLineEdit>(adding, "modemsg")->text(), "Adding a Container");
  EXPECT_TRUE(child<QLineEdit>(adding, "pottypede")->text().isEmpty());
  EXPECT_EQ(child<QLineEdit>(adding, "pottypede")->maxLength(), 60);
  EXPECT_TRUE(child<QWidget>(adding, "NOPframe")->isHidden());
  EXPECT_TRUE(child<QAbstractButton>(adding, "ADD")->isEnabled());
  EXPECT_FALSE(child<QAbstractButton>(adding, "CHANGE")->isEnabled());
  EXPECT_FALSE(child<QAbstractButton>(adding, "DELETE")->isEnabled());

  standOn(2);
  screens::GA628S05 changing(rt(), false, 3);
  ASSERT_TRUE(changing.start());
  EXPECT_EQ(child<QLineEdit>(changing, "modemsg")->text(), "Changing a Container");
  EXPECT_EQ(child<QLineEdit>(changing, "pottypede")->text(), "trough");
  EXPECT_TRUE(child<QAbstractButton>(changing, "ADD")->isHidden());
  EXPECT_FALSE(child<QWidget>(changing, "NOPframe")->isHidden());
  EXPECT_EQ(child<QLineEdit>(changing, "NOP")->text(), "3");
  EXPECT_EQ(child<QLabel>(changing, "lblNOP1")->text(), "For your information. ");
  EXPECT_EQ(child<QLabel>(changing, "lblNOP2")->text(), "Number of Containers of this type");
  EXPECT_EQ(changing.property("NOC").toLongLong(), 3);
  EXPECT_EQ(changing.property("oRecno").toLongLong(), 2);
  EXPECT_EQ(changing.property("opotTypeDe").toString().trimmed(), "trough");
}

TEST_F(TypesEditor, AddChecksBlankThenDuplicateThenAddsWithTheNextNumber) {
  db.addType(1, "TROUGH");
  db.addType(5, "Basket");
  db.deleteRecord("potTypes", 2);   // number 5 stays taken
  messages()
      .expect(Expect{"Container Type cannot be blank", "Warning"})
      .expect(Expect{"Cannot ADD\r\rA Container Type with this name already exists", "Warning"})
      .expect(Expect{"New Container Type has been added", "Information"});
  run(true, 0, [&](QWidget& s) {
    type(s, "   ");
    click(s, "ADD");
    EXPECT_TRUE(open(s));
    type(s, "Trough");
    click(s, "ADD");
    EXPECT_TRUE(open(s));
    EXPECT_EQ(records(), (std::vector<std::string>{"1 TROUGH", "*5 Basket"}));
    type(s, "Bowl");
    click(s, "ADD");
  });
  EXPECT_EQ(records(), (std::vector<std::string>{"1 TROUGH", "*5 Basket", "6 Bowl"}));
  const auto& shown = messages().shown();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].icon, MsgIcon::Exclamation);
  EXPECT_EQ(shown[1].icon, MsgIcon::Exclamation);
  EXPECT_EQ(shown[2].icon, MsgIcon::Information);
  for (const auto& box : shown) EXPECT_EQ(box.buttons, MsgButtons::Ok);
}

TEST_F(TypesEditor, ChangeOfLetterCaseIsSavedAndAnotherTypesNameRefused) {
  db.addType(1, "trough");
  db.addType(2, "Basket");
  standOn(1);
  run(false, 0, [&](QWidget& s) {
    type(s, "Trough");
    click(s, "CHANGE");   // no duplicate test: its own record would be one
  });
  EXPECT_EQ(records(), (std::vector<std::string>{"1 Trough", "2 Basket"}));

  messages()
      .expect(Expect{"potTypeDe cannot be blank", "Warning"})
      .expect(Expect{"Cannot change\r\rA Container Type with this name already exists", "Warning"});
  standOn(2);
  run(false, 0, [&](QWidget& s) {
    type(s, "");
    click(s, "CHANGE");
    type(s, "TROUGH");
    click(s, "CHANGE");
    EXPECT_TRUE(open(s));
    click(s, "cmdClose");
  });
  EXPECT_EQ(records(), (std::vector<std::string>{"1 Trough", "2 Basket"}));
}

TEST_F(TypesEditor, DeleteOfAnUnusedTypeAsksThenDeletesAndItsNumberIsNotGivenAgain) {
  db.addType(1, "Basket");
  db.addType(2, "Trough");
  const Expect question{"Are you sure you wish to delete this Container Type?", "Confirmation required",
                        MsgAnswer::No};
  Expect yes = question;
  yes.answer = MsgAnswer::Yes;
  messages().expect(question).expect(yes);
  standOn(2);
  run(false, 0, [&](QWidget& s) {
    type(s, "TROUGH");    // letter case alone is no edit
    click(s, "DELETE");   // answered No
    EXPECT_TRUE(open(s));
    EXPECT_EQ(records(), (std::vector<std::string>{"1 Basket", "2 Trough"}));
    click(s, "DELETE");   // answered Yes
  });
  EXPECT_EQ(records(), (std::vector<std::string>{"1 Basket", "*2 Trough"}));
  const runtime::MessageRequest& asked = messages().shown().at(0);
  EXPECT_EQ(asked.buttons, MsgButtons::YesNo);
  EXPECT_EQ(asked.defaultButton, 2);
  EXPECT_EQ(asked.icon, MsgIcon::Question);

  messages().expect(Expect{"New Container Type has been added", "Information"});
  run(true, 0, [&](QWidget& s) {
    type(s, "Trough");   // the deleted type's name is free again, its number is not
    click(s, "ADD");
  });
  EXPECT_EQ(records(), (std::vector<std::string>{"1 Basket", "*2 Trough", "3 Trough"}));
}

TEST_F(TypesEditor, DeleteRefusedAfterAnEditThenWhileContainersUseTheType) {
  db.addType(1, "Trough");
  messages()
      .expect(Expect{"Do NOT change Container Type before attempting to delete a record\r\r"
                     "You cannot be sure what you are going to delete\r\r"
                     "If you wish to delete this record, Press Close button and try again",
                     "Warning"})
      .expect(Expect{"Cannot delete yet.\r\rReason:\rThere are 2 Container(s) of this Container Type\r"
                     "Change each of these containers to another Container Type and Try again",
                     "Warning"});
  standOn(1);
  run(false, 2, [&](QWidget& s) {
    type(s, "Troughs");
    click(s, "DELETE");
    type(s, "Trough");
    click(s, "DELETE");
    EXPECT_TRUE(open(s));
    click(s, "cmdClose");
  });
  EXPECT_EQ(records(), (std::vector<std::string>{"1 Trough"}));
  EXPECT_EQ(messages().shown().at(1).icon, MsgIcon::Question);
}

TEST_F(TypesEditor, ATypedCharacterTheTablesCannotHoldIsRefusedAndNothingWritten) {
  db.addType(1, "Trough");
  messages().expect(Expect{"cannot be stored", "Warning"}).expect(Expect{"cannot be stored", "Warning"});
  run(true, 0, [&](QWidget& s) {
    type(s, QString::fromUtf8("Pot \u2603"));
    click(s, "ADD");
    EXPECT_TRUE(open(s));
    click(s, "cmdClose");
  });
  standOn(1);
  run(false, 0, [&](QWidget& s) {
    type(s, QString::fromUtf8("Trough \u2603"));
    click(s, "CHANGE");
    click(s, "cmdClose");
  });
  EXPECT_EQ(records(), (std::vector<std::string>{"1 Trough"}));
}

// Every visible label, button and field gets at least the room its text asks
// for and lies inside the form. With POTS_SCREENSHOTS set, the form is also
// saved there as GA628S05.png.
TEST_F(TypesEditor, NoTextIsCutOff) {
  db.addType(1, "Trough");
  standOn(1);
  screens::GA628S05 editor(rt(), false, 2);
  ASSERT_TRUE(editor.start());
  editor.show();
  editor.adjustSize();
  QApplication::processEvents();
  for (QWidget* w : editor.findChildren<QWidget*>()) {
    if (!w->isVisible() || w->objectName() == "windowshade") continue;
    if (!qobject_cast<QLabel*>(w) && !qobject_cast<QAbstractButton*>(w) && !qobject_cast<QLineEdit*>(w)) continue;
    const QSize need = w->minimumSizeHint();
    EXPECT_GE(w->width(), need.width()) << w->objectName().toStdString();
    EXPECT_GE(w->height(), need.height()) << w->objectName().toStdString();
    const QRect inForm(w->mapTo(&editor, QPoint(0, 0)), w->size());
    EXPECT_TRUE(editor.rect().contains(inForm)) << w->objectName().toStdString();
  }
  const QByteArray dir = qgetenv("POTS_SCREENSHOTS");
  if (!dir.isEmpty()) {
    EXPECT_TRUE(editor.grab().save(QDir(QString::fromLocal8Bit(dir)).filePath("GA628S05.png")));
  }
  editor.close();
}

}  // namespace
