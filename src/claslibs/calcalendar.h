// calcalendar, the pop-up month calendar: a borderless form without a title
// bar, always on top and out of the task bar, holding one month view
// `Calmonth1`. Choosing a day stores it in the session variable
// `dSelectedDate` and closes the calendar. It also closes when the user
// clicks elsewhere or it loses the activation, unless it is just being placed
// (`positioning`): then it shows itself again and clears the mark.
//
// calendarPlace gives where the calendar goes: its left edge at the picker's
// left edge and its top just below the text box, or above the text box when it
// would run past the bottom of the screen.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>

#include "runtime/runtime.h"
#include "xbase/date.h"

namespace claslibs {

class calmonth;

// Global coordinates throughout: the text box, the picker's left edge, the
// calendar's size and the screen's available area.
QPoint calendarPlace(const QRect& textBox, int pickerLeft, const QSize& calendar, const QRect& screen);

class calcalendar;
// Places `calendar` for a picker whose text box is `textBox` (positioncalendar),
// on the screen the picker is shown on, and marks it `positioning`.
void placeCalendar(calcalendar& calendar, const QWidget& picker, const QWidget& textBox);

class calcalendar : public QWidget {
  Q_OBJECT

 public:
  // `owner`: the screen the calendar belongs to (it stays above it).
  calcalendar(runtime::Runtime& rt, QWidget* owner);
  ~calcalendar() override;

  // The month view's delayed start: the month of `date` with `date` selected.
  void setup(xbase::Date date);
  calmonth& month() const { return *month_; }

  bool positioning = false;

 signals:
  void closed();

 protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  void lostActivation();

  runtime::Runtime& rt_;
  QWidget* owner_;
  calmonth* month_;
};

}  // namespace claslibs
