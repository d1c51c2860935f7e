// The date-and-time picker: the time corrected on leaving (validtime), the
// value split into the two boxes and joined back, only dates and date-times
// accepted, the spinner's steps, and the calendar it waits on.
#include "claslibs/caldatetimepicker.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "claslibs/calcalendar.h"
#include "claslibs/calday.h"
#include "claslibs/calmonth.h"
#include "support/qt/qt_helpers.h"

namespace {

using claslibs::caldatetimepicker;
using xbase::Date;
using xbase::DateTime;
using xbase::Value;

constexpr int kHour = 3600 * 1000;

TEST(ValidTime, EachPartIsCorrectedOnItsOwn) {
  struct Case {
    const char* typed;
    bool seconds;
    const char* expected;
  } cases[] = {
      {"07:05:09 PM", true, "07:05:09 PM"}, {"7 :5 :9  pm", true, "07:05:09 PM"},
      {"13:30:00 AM", true, "12:30:00 AM"}, {"00:60:60 XM", true, "12:00:00 AM"},
      {"  :  :   AM", true, "12:00:00 AM"}, {"12:59:59 P ", true, "12:59:59 AM"},
      {"09:15 PM", false, "09:15 PM"},      {"99:99 QM", false, "12:00 AM"},
  };
  for (const Case& c : cases) EXPECT_EQ(claslibs::validtime(c.typed, c.seconds), c.expected) << c.typed;
}

class DateTimePicker : public ::testing::Test {
 protected:
  void SetUp() override {
    rt->data().dateFormat = xbase::DateFormat::British;
    picker = std::make_unique<caldatetimepicker>(rt.rt(), nullptr);
    picker->show();
  }
  testsupport::TestRuntime rt;
  std::unique_ptr<caldatetimepicker> picker;
};

TEST_F(DateTimePicker, TheValueSplitsIntoTheBoxesAndJoinsBack) {
  EXPECT_TRUE(picker->value().empty());
  EXPECT_EQ(picker->txtTime()->displayText(), "  :  :   AM");
  picker->setValue(Value(DateTime{Date::fromYmd(2025, 6, 1), 19 * kHour + 5 * 60000 + 9000}));
  EXPECT_EQ(picker->txtDate()->text(), "01/06/2025");
  EXPECT_EQ(picker->txtTime()->displayText(), "07:05:09 PM");
  picker->setValue(Value("not a date"));
  EXPECT_EQ(picker->value().date, Date::fromYmd(2025, 6, 1)) << "anything else is ignored";
  picker->setValue(Value(Date::fromYmd(2025, 6, 2)));
  EXPECT_EQ(picker->value(), (DateTime{Date::fromYmd(2025, 6, 2), 0}));
  EXPECT_EQ(picker->txtTime()->displayText(), "12:00:00 AM");

  picker->txtTime()->setFocus();
  picker->txtTime()->setText("11:3 :  PM");
  emit picker->txtTime()->editingFinished();
  EXPECT_EQ(picker->txtTime()->displayText(), "11:03:00 PM");
  EXPECT_EQ(picker->value(), (DateTime{Date::fromYmd(2025, 6, 2), 23 * kHour + 3 * 60000}));
}

TEST_F(DateTimePicker, TheSpinnerStepsOneSecondAcrossMidnightAndReturnsToNought) {
  picker->setValue(Value(DateTime{Date::fromYmd(2025, 12, 31), 24 * kHour - 1000}));
  picker->spinner()->stepUp();
  EXPECT_EQ(picker->value(), (DateTime{Date::fromYmd(2026, 1, 1), 0}));
  EXPECT_EQ(picker->spinner()->value(), 0);
  picker->spinner()->stepDown();
  picker->spinner()->stepDown();
  EXPECT_EQ(picker->value(), (DateTime{Date::fromYmd(2025, 12, 31), 24 * kHour - 2000}));
  caldatetimepicker minutes(rt.rt(), nullptr, {}, false);
  minutes.setValue(Value(DateTime{Date::fromYmd(2025, 1, 1), kHour}));
  EXPECT_EQ(minutes.txtTime()->displayText(), "01:00 AM");
  minutes.spinner()->stepUp();
  EXPECT_EQ(minutes.value().msec, kHour + 60000);
}

TEST_F(DateTimePicker, TheCalendarButtonWaitsForTheDayAndKeepsTheTime) {
  picker->setValue(Value(DateTime{Date::fromYmd(2025, 2, 10), 8 * kHour}));
  rt.screens().driveNext([](QWidget& screen) {
    auto& calendar = static_cast<claslibs::calcalendar&>(screen);
    EXPECT_EQ(calendar.month().dateselected(), Date::fromYmd(2025, 2, 10));
    claslibs::calgrid& grid = calendar.month().grid();
    for (int r = 2; r <= 8; ++r)
      for (int c = 1; c <= 7; ++c)
        if (grid.cell(r, c)->dayText() == "14") QTest::mousePress(grid.cell(r, c)->button(), Qt::LeftButton);
  }, "calcalendar");
  picker->cmdCalendar()->click();
  EXPECT_EQ(picker->value(), (DateTime{Date::fromYmd(2025, 2, 14), 8 * kHour}));
  EXPECT_FALSE(rt->vars().exists("dSelectedDate"));
  EXPECT_FALSE(rt->vars().exists("oCalendar"));
}

}  // namespace
