// The date picker on a small form: typed dates and the "Invalid Date"
// message that keeps the old date, the key jumps in the box, the change
// handler on leaving with another date, the go-date button, the pop-up
// calendar opened on the box's date, closed by a chosen day (dSelectedDate,
// taken by the screen's datepickerNo) or by a click elsewhere, placed under
// the text box or above it near the bottom of the screen and following the
// screen when it moves.
#include "claslibs/caldatepicker.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "claslibs/calcalendar.h"
#include "claslibs/caldates.h"
#include "claslibs/calday.h"
#include "claslibs/calmonth.h"
#include "claslibs/calmonthmover.h"
#include "support/qt/qt_helpers.h"

namespace {

using claslibs::calcalendar;
using claslibs::caldatepicker;
using xbase::Date;
using xbase::Value;
using Expect = runtime::ScriptedMessages::Expectation;

Date ymd(int y, int m, int d) { return Date::fromYmd(y, m, d); }

// A screen with one picker and a second field to leave the box for.
class PickerForm : public ::testing::Test {
 protected:
  // Focus starts in the second field, so a later setFocus on the box is a real entry. The picker
  // reads its date on entry and checks it on leaving, and both depend on true focus changes.
  void SetUp() override {
    // British order makes typed digits read day first: "01042024" is 1 April 2024 and "31022024"
    // is 31 February.
    rt->data().dateFormat = xbase::DateFormat::British;
    form.setObjectName("TESTFORM");
    auto* layout = new QVBoxLayout(&form);
    picker = new caldatepicker(rt.rt(), &form);
    picker->setObjectName("springdate");
    // Has to equal the datepickerNo that the tests put on the form, because takeSelectedDate finds
    // the receiving picker by this number.
    picker->pickerNo = 1;
    other = new QLineEdit(&form);
    other->setObjectName("other");
    layout->addWidget(picker);
    layout->addWidget(other);
    form.move(100, 100);
    form.show();
    form.activateWindow();
    // Qt gives keyboard focus only to widgets of the active window. The ASSERT ends the test here,
    // before its body runs, instead of letting each focus check fail later.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    other->setFocus(Qt::TabFocusReason);
  }
  void TearDown() override {
    // The test that deletes the picker sets the pointer to null, hence the first check. An open
    // calendar is closed while the form and the runtime still exist.
    if (picker && picker->calendar()) picker->calendar()->close();
  }

  QLineEdit& box() { return *picker->txtDate(); }
  // Enters the box, types `keys` over its text and leaves it with Tab.
  void typeAndLeave(const QString& keys) {
    box().setFocus(Qt::TabFocusReason);
    box().clear();
    QTest::keyClicks(&box(), keys);
    other->setFocus(Qt::TabFocusReason);
    // Lets work queued by leaving the box run before the caller looks at the result.
    QApplication::processEvents();
  }
  // After a close picker->calendar() is null, so a test that opens the calendar a second time must
  // take the new reference.
  calcalendar& openCalendar() {
    picker->cmdCalendar()->click();
    QApplication::processEvents();
    EXPECT_NE(picker->calendar(), nullptr);
    return *picker->calendar();
  }
  // The cell of the open month showing day `day`.
  static claslibs::calday* dayCell(calcalendar& c, int day) {
    // Row 1 holds the weekday initials, so the search starts at row 2. The result is null when the
    // shown month lacks the day, which the mover test uses to tell 28-day from 29-day Februaries.
    for (int r = 2; r <= 8; ++r)
      for (int col = 1; col <= 7; ++col)
        if (c.month().grid().cell(r, col)->dayText() == QString::number(day)) return c.month().grid().cell(r, col);
    return nullptr;
  }

  // Declared before the form and so destroyed after it: the picker is a child of the form and was
  // built on this runtime.
  testsupport::TestRuntime rt;
  QWidget form;
  caldatepicker* picker = nullptr;
  QLineEdit* other = nullptr;
};

TEST_F(PickerForm, ADayThatDoesNotExistGivesTheMessageAndTheBoxKeepsItsDate) {
  picker->setValue(ymd(2024, 3, 15));
  int changes = 0;
  picker->setChangeHandler([&] { ++changes; });
  // The reply has to be scripted before the box is left, since leaving is what brings up the
  // message.
  rt.messages().expect(Expect{"The date you have entered is either\ra bad date (such as 02/31/2004 or 01/00/2004)\r"
                              "or the format is incorrect (enter dates as mm/dd/yyyy).",
                              "Invalid Date"});
  typeAndLeave("31022024");
  // ASSERT rather than EXPECT, because the next line indexes the first message.
  ASSERT_EQ(rt.messages().shown().size(), 1u);
  EXPECT_EQ(rt.messages().shown()[0].icon, runtime::MsgIcon::Stop);
  EXPECT_EQ(box().text(), "15/03/2024");
  EXPECT_EQ(picker->value(), ymd(2024, 3, 15));
  EXPECT_EQ(picker->cdate()->text(), "Friday");
  QApplication::processEvents();
  EXPECT_TRUE(box().hasFocus()) << "the focus goes back into the box";

  // A date half typed is refused the same way; a real one is taken.
  rt.messages().expect(Expect{"The date you have entered is either", "Invalid Date"});
  // Only day and month, no year. The scripted text this time is just the beginning of the message.
  typeAndLeave("0104");
  EXPECT_EQ(picker->value(), ymd(2024, 3, 15));
  // Drops whatever setValue and the refused entries counted, so the check below concerns the
  // accepted date alone.
  changes = 0;
  typeAndLeave("01042024");
  EXPECT_EQ(picker->value(), ymd(2024, 4, 1));
  EXPECT_EQ(picker->cdate()->text(), "Monday");
  // At least one rather than exactly one, because key presses run the handler as well as leaving.
  EXPECT_GE(changes, 1);
}

TEST_F(PickerForm, LeavingRunsTheChangeHandlerOnlyForAnotherDate) {
  picker->setValue(ymd(2024, 3, 15));
  int onLeave = 0;
  // Set around key presses, so that onLeave counts only the handler runs caused by leaving the
  // box.
  bool typing = false;
  picker->setChangeHandler([&] {
    if (!typing) ++onLeave;
  });
  box().setFocus(Qt::TabFocusReason);
  // wasdate is the date held on entry, which leaving compares with the current one: first 15
  // against 15 March, no run; after the plus key 16 against 15, one run.
  EXPECT_EQ(picker->wasdate(), ymd(2024, 3, 15));
  other->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(onLeave, 0) << "the same date";
  box().setFocus(Qt::TabFocusReason);
  typing = true;
  QTest::keyClick(&box(), Qt::Key_Plus);   // key presses run the handler too
  typing = false;
  other->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(onLeave, 1);
  EXPECT_EQ(picker->value(), ymd(2024, 3, 16));
}

TEST_F(PickerForm, KeysJumpInTheBoxAndTheWeekdayFollows) {
  box().setFocus(Qt::TabFocusReason);
  const Date today = Date::today();
  // From an empty box M gives the first of the current month. Pressed again when already on a
  // first, it goes to the first of the month before.
  QTest::keyClick(&box(), Qt::Key_M);
  EXPECT_EQ(picker->value(), ymd(today.year(), today.month(), 1));
  QTest::keyClick(&box(), Qt::Key_M);
  EXPECT_EQ(picker->value(), claslibs::addMonths(ymd(today.year(), today.month(), 1), -1));
  // T goes to today whatever the box held, then plus adds one day.
  QTest::keyClicks(&box(), "t+");
  EXPECT_EQ(picker->value(), today.addDays(1));
  EXPECT_EQ(picker->cdate()->text(), claslibs::weekdayName(today.addDays(1)));
  picker->setValue({});
  EXPECT_EQ(picker->cdate()->text(), "");
}

TEST_F(PickerForm, TheGoDateBoxPressesTheContainersGoButton) {
  auto* go = new QPushButton("Go", &form);
  // The picker is never handed this button; its object name and its place on the form are all that
  // connect the two.
  go->setObjectName("cmdGoDate");
  int pressed = 0;
  QObject::connect(go, &QPushButton::clicked, [&] { ++pressed; });
  box().setFocus(Qt::TabFocusReason);
  QTest::keyClick(&box(), Qt::Key_T);
  EXPECT_EQ(pressed, 0) << "isagodatebox is off";
  picker->isagodatebox = true;
  // The box already holds today from the first T, so the button is pressed even though the date
  // stays the same.
  QTest::keyClick(&box(), Qt::Key_T);
  EXPECT_EQ(pressed, 1);
  picker->setValue({});
  picker->interactivechange();
  EXPECT_EQ(pressed, 1) << "not for an empty date";
}

TEST_F(PickerForm, AChosenDayComesBackThroughTheScreensPickerNumber) {
  picker->setValue(ymd(2025, 3, 10));
  calcalendar& calendar = openCalendar();
  // Opening publishes the box's date and the calendar object as runtime variables; the chosen day
  // later replaces the date in the same variable.
  EXPECT_EQ(rt->vars().date("dSelectedDate"), ymd(2025, 3, 10));
  EXPECT_EQ(rt->vars().object("oCalendar"), &calendar);
  EXPECT_EQ(calendar.month().mover().caption(), "March 2025");
  EXPECT_EQ(dayCell(calendar, 10)->backColour(), claslibs::kOrange) << "the box's date is highlighted";
  EXPECT_EQ(dayCell(calendar, 11)->backColour(), claslibs::kWhite);
  // The press alone chooses the day and closes the calendar, so no release is sent.
  QTest::mousePress(dayCell(calendar, 22)->button(), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(picker->calendar(), nullptr) << "a chosen day closes the calendar";
  EXPECT_EQ(rt->vars().date("dSelectedDate"), ymd(2025, 3, 22));

  // The screen's GotFocus hands it to the picker its datepickerNo names.
  form.setProperty("datepickerNo", 1);
  // Taking the date also removes the variable, so the second call below finds nothing and returns
  // false.
  EXPECT_TRUE(claslibs::takeSelectedDate(rt.rt(), form));
  EXPECT_EQ(picker->value(), ymd(2025, 3, 22));
  EXPECT_EQ(picker->cdate()->text(), "Saturday");
  EXPECT_FALSE(rt->vars().exists("dSelectedDate"));
  EXPECT_FALSE(claslibs::takeSelectedDate(rt.rt(), form));
}

TEST_F(PickerForm, AnEmptyPickerOpensOnThisMonthAndAClickElsewhereLeavesItsDate) {
  calcalendar& calendar = openCalendar();
  const Date today = Date::today();
  EXPECT_EQ(calendar.month().mover().caption(), claslibs::monthName(today.month()) + " " + QString::number(today.year()));
  for (int r = 2; r <= 8; ++r)
    for (int c = 1; c <= 7; ++c)
      EXPECT_NE(calendar.month().grid().cell(r, c)->backColour(), claslibs::kOrange) << "no day is highlighted";
  // Header initials and blank cells do not respond.
  QTest::mousePress(calendar.month().grid().cell(1, 1)->button(), Qt::LeftButton);
  EXPECT_NE(picker->calendar(), nullptr);
  // Browsing to another month must not count as choosing a date: the variable is still empty after
  // the close.
  calendar.month().mover().move(1);
  QTest::mousePress(other, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(picker->calendar(), nullptr) << "a click elsewhere closes it";
  EXPECT_TRUE(rt->vars().date("dSelectedDate").empty());
  form.setProperty("datepickerNo", 1);
  claslibs::takeSelectedDate(rt.rt(), form);
  EXPECT_TRUE(picker->value().empty());
}

TEST_F(PickerForm, APickerThatGoesTakesItsOpenCalendarWithIt) {
  QPointer<calcalendar> calendar = &openCalendar();
  delete picker;
  // Keeps TearDown from touching the deleted picker.
  picker = nullptr;
  QApplication::processEvents();
  // processEvents leaves deferred deletions pending here, so they are delivered explicitly; a
  // calendar released through deleteLater would otherwise still exist at the check.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(calendar.isNull());
}

TEST_F(PickerForm, EnteringThePickerSetsTheScreensPickerNumber) {
  picker->pickerNo = 3;
  // The event is built and sent directly, so the result does not depend on where the real mouse
  // pointer is.
  QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
  QApplication::sendEvent(picker, &enter);
  EXPECT_EQ(form.property("datepickerNo").toInt(), 3);
}

// Below, y is the box's top plus its height: 536 + 24 = 560, and 240 more rows end at 799, the
// last row of the screen. From 537 they would end at 800, so y becomes 537 - 240 = 297. The x
// comes from the picker's left edge, not the box's.
TEST(CalendarPlace, BelowTheTextBoxOrAboveItNearTheBottom) {
  const QRect screen(0, 0, 1280, 800);
  const QSize calendar(214, 240);
  struct Case {
    QRect box;
    int pickerLeft;
    QPoint expected;
  } cases[] = {
      {QRect(300, 100, 90, 24), 300, QPoint(300, 124)},    // room below
      {QRect(300, 536, 90, 24), 296, QPoint(296, 560)},    // just fits: bottom edge at 799
      {QRect(300, 537, 90, 24), 296, QPoint(296, 297)},    // one pixel short: above
      {QRect(40, 760, 90, 24), 40, QPoint(40, 520)},       // at the bottom of the screen
  };
  for (const Case& c : cases)
    EXPECT_EQ(claslibs::calendarPlace(c.box, c.pickerLeft, calendar, screen), c.expected) << c.box.top();
}

TEST_F(PickerForm, TheCalendarOpensAboveNearTheBottomAndFollowsTheScreen) {
  calcalendar* calendar = &openCalendar();
  const QRect boxAt(box().mapToGlobal(QPoint(0, 0)), box().size());
  // QRect::bottom() is the last row inside the rectangle, so the first free row is one further.
  EXPECT_EQ(calendar->pos(), QPoint(picker->mapToGlobal(QPoint(0, 0)).x(), boxAt.bottom() + 1));
  EXPECT_TRUE(calendar->positioning);

  form.move(160, 130);
  QApplication::processEvents();
  const QRect moved(box().mapToGlobal(QPoint(0, 0)), box().size());
  // Compares with the box's left edge where the check before the move used the picker's; both hold
  // because the two edges coincide on this form.
  EXPECT_EQ(calendar->pos(), QPoint(moved.left(), moved.bottom() + 1)) << "it follows the screen";
  calendar->close();
  QApplication::processEvents();

  const QRect area = form.screen()->availableGeometry();
  // Leaves 10 pixels between the form and the end of the usable screen area, too little below the
  // box for the calendar.
  form.move(100, area.bottom() - form.height() - 10);
  QApplication::processEvents();
  calendar = &openCalendar();
  const QRect low(box().mapToGlobal(QPoint(0, 0)), box().size());
  EXPECT_EQ(calendar->pos().y(), low.top() - calendar->height()) << "above the box near the bottom";
  EXPECT_LE(calendar->geometry().bottom(), area.bottom());
}

TEST_F(PickerForm, TheMoverStepsByMonthDayOrYear) {
  picker->setValue(ymd(2024, 12, 31));
  calcalendar& calendar = openCalendar();
  claslibs::calmonthmover& mover = calendar.month().mover();
  mover.move(1);
  EXPECT_EQ(mover.caption(), "January 2025");
  // The highlight compares whole dates, not day numbers: 31 December was chosen, so 31 January
  // stays white.
  EXPECT_EQ(dayCell(calendar, 31)->backColour(), claslibs::kWhite) << "31 January is not the date chosen";
  mover.move(1);
  EXPECT_EQ(mover.caption(), "February 2025");
  EXPECT_EQ(dayCell(calendar, 29), nullptr);
  mover.movertype = claslibs::calmonthmover::Year;
  mover.move(-1);
  EXPECT_EQ(mover.caption(), "2024");
  EXPECT_NE(dayCell(calendar, 29), nullptr) << "February 2024 has 29 days";
  // The day step lands on 29 February, so the mover stood on 28 February 2024: the 31st had been
  // cut to the length of the shorter month on the way.
  mover.movertype = claslibs::calmonthmover::Day;
  mover.move(1);
  EXPECT_EQ(mover.caption(), "20240229");
  mover.setShowmovers(false);
  EXPECT_FALSE(calendar.findChild<QWidget*>("Calxpbutton1")->isVisible());
}

TEST_F(PickerForm, PartsFollowThePickerAndScaleWithTheDesignedWidth) {
  picker->setEnabled(false);
  EXPECT_FALSE(box().isEnabled());
  EXPECT_FALSE(picker->cmdCalendar()->isEnabled());
  picker->setEnabled(true);
  EXPECT_TRUE(box().isEnabled());
  EXPECT_TRUE(picker->cmdCalendar()->isEnabled());
  EXPECT_FALSE(picker->cdate()->isEnabled()) << "the weekday box stays disabled";
  int clicks = 0, rightClicks = 0;
  QObject::connect(picker, &caldatepicker::clicked, [&] { ++clicks; });
  QObject::connect(picker, &caldatepicker::rightClicked, [&] { ++rightClicks; });
  // Mouse clicks in the inner box come out as the picker's own signals, left and right kept apart,
  // so each counter ends at 1.
  QTest::mouseClick(&box(), Qt::LeftButton);
  QTest::mouseClick(&box(), Qt::RightButton);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(rightClicks, 1);

  // Without nOriginalwidth the parts keep their designed widths.
  const int designed = box().width();
  const int points = box().font().pointSize();
  // Half the present width as the designed width gives a scale of 2. The property has no effect on
  // the parts until the resize below.
  form.setProperty("nOriginalwidth", form.width() / 2.0);
  picker->resize(picker->width(), 40);
  EXPECT_EQ(box().width(), 2 * designed);
  EXPECT_EQ(box().height(), 37);
  EXPECT_EQ(picker->cmdCalendar()->height(), 38);
  EXPECT_EQ(box().font().pointSize(), 2 * points);
  // The designed gap of 2 pixels after the box is scaled along with the box's width.
  EXPECT_EQ(picker->cdate()->x(), 2 * (designed + 2));
}

TEST_F(PickerForm, AControlSourceIsReadAndWritten) {
  // Set before the picker is built, because the picker shows the variable's date without being
  // entered first.
  rt->vars().set("dspring", Value(ymd(2025, 4, 1)));
  auto* bound = new caldatepicker(rt.rt(), &form, "m.dspring");
  form.layout()->addWidget(bound);
  EXPECT_EQ(bound->value(), ymd(2025, 4, 1));
  EXPECT_EQ(bound->cdate()->text(), "Tuesday");
  bound->txtDate()->setFocus(Qt::TabFocusReason);
  // H goes to the last day of the month, 1 to 30 April; the variable is checked once the box has
  // been left.
  QTest::keyClick(bound->txtDate(), Qt::Key_H);
  other->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(rt->vars().date("dspring"), ymd(2025, 4, 30));
}

TEST_F(PickerForm, EveryPartHasAnAccessibleName) {
  calcalendar& calendar = openCalendar();
  // The calendar is searched as a root of its own beside the picker.
  for (QWidget* root : std::initializer_list<QWidget*>{picker, &calendar}) {
    for (QWidget* w : root->findChildren<QWidget*>()) {
      // Widgets that take no focus and are neither buttons nor line edits need no name of their
      // own.
      if (w->focusPolicy() == Qt::NoFocus && !qobject_cast<QAbstractButton*>(w) &&
          !qobject_cast<QLineEdit*>(w))
        continue;
      if (qobject_cast<claslibs::caltextbox*>(w) && w->objectName() != "txtDateCaption") continue;
      if (auto* b = qobject_cast<QAbstractButton*>(w); b && !b->isEnabled()) continue;   // blank cells
      EXPECT_FALSE(w->objectName().isEmpty()) << w->metaObject()->className();
      EXPECT_FALSE(w->accessibleName().isEmpty()) << w->objectName().toStdString();
    }
  }
}

}  // namespace
