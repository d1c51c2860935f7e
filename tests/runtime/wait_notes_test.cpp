// Wait notes: shown without waiting, cleared, replaced, timed, and waiting for a key.
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "runtime/wait_notes.h"

TEST(WaitNotes, NoteShowsItsTextUntilCleared) {
  runtime::WaitNotes notes;
  EXPECT_FALSE(notes.visible());
  notes.show("Searching for VIDEO on drive= D:");
  EXPECT_EQ(notes.current(), "Searching for VIDEO on drive= D:");
  ASSERT_NE(notes.window(), nullptr);
  EXPECT_TRUE(notes.window()->isVisible());
  EXPECT_EQ(static_cast<QLabel*>(notes.window())->text(), "Searching for VIDEO on drive= D:");
  EXPECT_TRUE(notes.window()->windowFlags() & Qt::FramelessWindowHint);
  notes.show("Searching for VIDEO on drive= E:");
  EXPECT_EQ(notes.current(), "Searching for VIDEO on drive= E:");
  notes.clear();
  EXPECT_FALSE(notes.visible());
  EXPECT_FALSE(notes.window()->isVisible());
  EXPECT_EQ(notes.history().size(), 2u);
}

TEST(WaitNotes, TimedNoteClearsItselfButNotALaterNote) {
  runtime::WaitNotes notes;
  notes.show("first", 20);
  notes.show("second");
  // A timer due after the first note's time-out looks at what is shown then.
  std::string shownAfterTimeOut;
  bool looked = false;
  QTimer::singleShot(60, [&] {
    shownAfterTimeOut = notes.current();
    looked = true;
  });
  ASSERT_TRUE(QTest::qWaitFor([&] { return looked; }, 5000));
  EXPECT_EQ(shownAfterTimeOut, "second") << "the first note's time-out must not clear the second";
  notes.show("third", 20);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !notes.visible(); }, 5000));
}

TEST(WaitNotes, ShowUntilKeyWaitsForAKeyPress) {
  runtime::WaitNotes notes;
  std::string seenWhileWaiting;
  QTimer::singleShot(0, [&] {
    seenWhileWaiting = notes.current();
    QTest::keyClick(notes.window(), Qt::Key_Space);
  });
  notes.showUntilKey("ERROR. Press a key");
  EXPECT_EQ(seenWhileWaiting, "ERROR. Press a key");
  EXPECT_FALSE(notes.visible());
}

TEST(WaitNotes, KeyWaiterReplacesTheWait) {
  runtime::WaitNotes notes;
  std::vector<std::string> waited;
  notes.setKeyWaiter([&](const std::string& text) { waited.push_back(text); });
  notes.showUntilKey("2n ERROR. Press a key");
  EXPECT_EQ(waited, std::vector<std::string>{"2n ERROR. Press a key"});
  EXPECT_FALSE(notes.visible());
}
