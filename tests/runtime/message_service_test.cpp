// Message boxes: the real QMessageBox (offscreen) and the scripted test double.
#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "runtime/qt_message_service.h"
#include "runtime/scripted_messages.h"
#include "support/qt/qt_helpers.h"

using runtime::MessageRequest;
using runtime::MsgAnswer;
using runtime::MsgButtons;
using runtime::MsgIcon;

// show() blocks in the box's own event loop, so the handler is registered before the call. It
// copies what it sees into locals while the box is open, and the checks on them run after show()
// returns.
TEST(QtMessageBox, ShowsTitleTextIconButtonsAndDefault) {
  runtime::QtMessageService service;
  QString title, text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
  testsupport::whenNextModal([&](QWidget& w) {
    auto* box = qobject_cast<QMessageBox*>(&w);
    // A failed ASSERT here returns only from the lambda; the test body carries on once show()
    // returns.
    ASSERT_NE(box, nullptr);
    title = box->windowTitle();
    text = box->text();
    icon = box->icon();
    buttons = box->standardButtons();
    // defaultButton() gives a push button pointer; standardButton() turns it back into the enum
    // value that the check compares.
    defaultButton = box->standardButton(box->defaultButton());
    box->button(QMessageBox::No)->click();
  });
  // Each \r must become a line feed, so "\r\r" gives one blank line, and the byte \x80 is the euro
  // sign in Windows-1252. The final 2 makes the second button of Yes/No, which is No, the default.
  MsgAnswer a = service.show("Delete this container?\r\rPrices \x80", "Confirmation required", MsgIcon::Question,
                             MsgButtons::YesNo, 2);
  EXPECT_EQ(a, MsgAnswer::No);
  EXPECT_EQ(title, "Confirmation required");
  EXPECT_EQ(text, QString::fromUtf8("Delete this container?\n\nPrices \u20ac"));
  EXPECT_EQ(icon, QMessageBox::Question);
  EXPECT_EQ(buttons, QMessageBox::Yes | QMessageBox::No);
  EXPECT_EQ(defaultButton, QMessageBox::No);
}

TEST(QtMessageBox, AnswersTheButtonClicked) {
  struct Case {
    MsgButtons set;
    QMessageBox::StandardButton click;
    MsgAnswer answer;
  };
  const Case cases[] = {
      {MsgButtons::Ok, QMessageBox::Ok, MsgAnswer::Ok},
      {MsgButtons::YesNoCancel, QMessageBox::Cancel, MsgAnswer::Cancel},
      {MsgButtons::AbortRetryIgnore, QMessageBox::Retry, MsgAnswer::Retry},
      {MsgButtons::RetryCancel, QMessageBox::Retry, MsgAnswer::Retry},
  };
  runtime::QtMessageService service;
  for (const Case& c : cases) {
    // A handler serves one box, so every pass registers its own. Capturing c by reference works
    // because show() returns before the pass ends.
    testsupport::whenNextModal([&](QWidget& w) {
      auto* box = qobject_cast<QMessageBox*>(&w);
      ASSERT_NE(box, nullptr);
      // Checked before the click because button() gives null for a button the set does not offer.
      ASSERT_NE(box->button(c.click), nullptr);
      box->button(c.click)->click();
    });
    EXPECT_EQ(service.show("Question", "Title", MsgIcon::Question, c.set), c.answer);
  }
}

TEST(QtMessageBox, EscapeAnswersCancelWhereTheSetHasOne) {
  runtime::QtMessageService service;
  // The key goes to the box and not to a button, so Qt's own escape handling picks Cancel.
  testsupport::whenNextModal([](QWidget& w) { QTest::keyClick(&w, Qt::Key_Escape); });
  EXPECT_EQ(service.show("Save?", "Confirmation", MsgIcon::Question, MsgButtons::OkCancel), MsgAnswer::Cancel);
}

TEST(QtMessageBox, TimeOutClosesTheBoxAndAnswersTimedOut) {
  runtime::QtMessageService service;
  // Nobody clicks: the box must close by itself. The guard only keeps a broken
  // time-out from hanging the test program.
  QTimer guard;
  // The guard fires from the event loop that show() runs, and it is destroyed at the end of the
  // test, so a box that closes in time never meets it.
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [] {
    if (QWidget* w = QApplication::activeModalWidget()) {
      ADD_FAILURE() << "the box did not close by itself";
      w->close();
    }
  });
  guard.start(30000);
  // The last field, 50, is the time-out. The only button is Ok, yet the answer must be TimedOut,
  // so a caller can tell an expired box from a clicked one.
  EXPECT_EQ(service.show(MessageRequest{"Printing completed", "For your Information", MsgIcon::Question,
                                        MsgButtons::Ok, 1, 50}),
            MsgAnswer::TimedOut);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(MessageButtons, DefaultAnswerFollowsTheDefaultButtonNumber) {
  struct Case {
    MsgButtons set;
    int defaultButton;
    MsgAnswer answer;
  };
  // Button numbers count from 1 in the order of the set: 2 in AbortRetryIgnore is Retry. A number
  // outside the set falls back to the first button, as 3 does for Ok and 0 for OkCancel.
  const Case cases[] = {
      {MsgButtons::YesNo, 2, MsgAnswer::No},        {MsgButtons::YesNo, 1, MsgAnswer::Yes},
      {MsgButtons::YesNoCancel, 3, MsgAnswer::Cancel}, {MsgButtons::AbortRetryIgnore, 2, MsgAnswer::Retry},
      {MsgButtons::Ok, 3, MsgAnswer::Ok},           {MsgButtons::OkCancel, 0, MsgAnswer::Ok},
  };
  for (const Case& c : cases) {
    MessageRequest r;
    r.buttons = c.set;
    r.defaultButton = c.defaultButton;
    EXPECT_EQ(runtime::defaultAnswer(r), c.answer) << int(c.set) << "/" << c.defaultButton;
  }
}

class ScriptedMessagesTest : public ::testing::Test {
 protected:
  std::vector<std::string> failures;
  // The callback writes to failures, so messages is declared after it: members are destroyed in
  // reverse order, and the list outlives the object that reports into it.
  runtime::ScriptedMessages messages{[this](const std::string& f) { failures.push_back(f); }};
};

TEST_F(ScriptedMessagesTest, AnswersFromTheScriptAndRecordsEveryBox) {
  // Entries are used in the order they were added. The short form gives only a text and answers
  // Ok; the long form also fixes the title and the answer. The text may be just a part of the real
  // one: "Delete" accepts "Delete Basket pot?".
  messages.expect("Invalid selection").expect({"Delete", std::string("Confirmation required"), MsgAnswer::Yes});
  EXPECT_EQ(messages.show("Invalid selection", "Information", MsgIcon::Question), MsgAnswer::Ok);
  EXPECT_EQ(messages.show("Delete Basket pot?", "Confirmation required", MsgIcon::Question, MsgButtons::YesNo, 2),
            MsgAnswer::Yes);
  EXPECT_TRUE(messages.verifyDone());
  EXPECT_TRUE(failures.empty());
  // An ASSERT, because the lines below index the second box.
  ASSERT_EQ(messages.shown().size(), 2u);
  EXPECT_EQ(messages.shown()[1].title, "Confirmation required");
  EXPECT_EQ(messages.shown()[1].icon, MsgIcon::Question);
  EXPECT_EQ(messages.shown()[1].buttons, MsgButtons::YesNo);
  EXPECT_EQ(messages.shown()[1].defaultButton, 2);
  EXPECT_EQ(messages.texts(), (std::vector<std::string>{"Invalid selection", "Delete Basket pot?"}));
}

TEST_F(ScriptedMessagesTest, UnexpectedBoxIsReportedAndAnsweredWithItsDefault) {
  // With nothing scripted, the double still answers, so the calling code can go on: default button
  // 2 of Yes/No gives No. The failure is reported through the callback and not thrown.
  EXPECT_EQ(messages.show("Delete?", "Confirmation", MsgIcon::Question, MsgButtons::YesNo, 2), MsgAnswer::No);
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find("unexpected message box \"Delete?\""), std::string::npos) << failures[0];
}

TEST_F(ScriptedMessagesTest, BoxNotMatchingTheScriptIsReported) {
  messages.expect({"Saved", std::string("Confirmation"), MsgAnswer::Ok});
  messages.show("Saved", "Warning");  // right text, wrong title
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find("does not match"), std::string::npos);
  // The entry that did not match is not used up, so it still counts as pending.
  EXPECT_EQ(messages.pending(), 1u);
}

TEST_F(ScriptedMessagesTest, ScriptedBoxThatNeverCameIsReported) {
  messages.expect("Printing completed");
  // The first call reports the leftover entry and drops it, which is why the second call below
  // returns true without adding a failure.
  EXPECT_FALSE(messages.verifyDone());
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find("Printing completed"), std::string::npos);
  EXPECT_TRUE(messages.verifyDone()) << "reported once";
}

TEST_F(ScriptedMessagesTest, UnscriptedNoticesMayBeAllowed) {
  // A notice here is a box with a time-out. It is answered TimedOut without touching the script,
  // so the "Delete?" entry is still there for the next box.
  messages.allowUnscriptedNotices(true);
  messages.expect("Delete?", MsgAnswer::Yes);
  EXPECT_EQ(messages.show(MessageRequest{"Saved", "Confirmation", MsgIcon::Question, MsgButtons::Ok, 1, 400}),
            MsgAnswer::TimedOut);
  EXPECT_EQ(messages.show("Delete?", "Confirmation", MsgIcon::Question, MsgButtons::YesNo), MsgAnswer::Yes);
  messages.show("Not a notice", "Warning");  // no time-out: still unexpected
  EXPECT_EQ(failures.size(), 1u);
  // Boxes are recorded whether they were scripted, allowed or unexpected, so all three appear
  // although only the last was reported.
  EXPECT_EQ(messages.shown().size(), 3u);
}
