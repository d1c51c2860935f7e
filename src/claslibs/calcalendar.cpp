// The pop-up calendar; see calcalendar.h.
#include "claslibs/calcalendar.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include "claslibs/calmonth.h"

namespace claslibs {

// Runs a frameless month window beside a date box, from placing it to handing back the chosen day.
// placeCalendar turns widget positions into global ones and calendarPlace picks the spot; a chosen
// day goes into dSelectedDate and closes the window. Lost activation arrives through event and
// clicks elsewhere through the application-wide filter, and both lead to close, with the
// positioning mark letting one loss of activation pass.
QPoint calendarPlace(const QRect& textBox, int pickerLeft, const QSize& calendar, const QRect& screen) {
  // QRect::bottom() is top + height - 1, so a box at top 1000 with height 20 gives below = 1020. A
  // calendar 200 high would end at 1220, past a screen whose bottom() + 1 is 1080, and goes to top
  // 800 instead.
  const int below = textBox.bottom() + 1;
  if (below + calendar.height() > screen.bottom() + 1) return {pickerLeft, textBox.top() - calendar.height()};
  return {pickerLeft, below};
}

void placeCalendar(calcalendar& calendar, const QWidget& picker, const QWidget& textBox) {
  const QRect box(textBox.mapToGlobal(QPoint(0, 0)), textBox.size());
  const QScreen* screen = picker.window()->screen();
  const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1 << 20, 1 << 20);
  calendar.positioning = true;
  calendar.move(calendarPlace(box, picker.mapToGlobal(QPoint(0, 0)).x(), calendar.size(), area));
}

calcalendar::calcalendar(runtime::Runtime& rt, QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), rt_(rt), owner_(owner) {
  setObjectName("calcalendar");
  setAccessibleName("Calendar");
  month_ = new calmonth(rt, this);
  month_->setObjectName("Calmonth1");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(1, 1, 1, 1);
  layout->addWidget(month_);
  connect(month_, &calmonth::dateChosen, this, [this](xbase::Date date) {
    // Stored before close(), because closeEvent emits closed and a listener may go straight on to
    // read the variable.
    rt_.vars().set("dSelectedDate", xbase::Value(date));
    close();
  });
  qApp->installEventFilter(this);
}

calcalendar::~calcalendar() { qApp->removeEventFilter(this); }

void calcalendar::setup(xbase::Date date) {
  month_->setup(date);
  adjustSize();
}

void calcalendar::lostActivation() {
  if (!isVisible()) return;
  if (positioning) {
    positioning = false;
    show();
    raise();
    return;
  }
  close();
}

bool calcalendar::event(QEvent* e) {
  if (e->type() == QEvent::WindowDeactivate) {
    // The owner taking the activation (its title bar pressed to move it) is a
    // placing; a click into one of the program's windows closes the calendar
    // through the event filter.
    QWidget* active = QApplication::activeWindow();
    if (active && owner_ && active == owner_->window()) positioning = true;
    lostActivation();
  }
  return QWidget::event(e);
}

bool calcalendar::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::MouseButtonPress && isVisible()) {
    auto* target = qobject_cast<QWidget*>(watched);
    if (target && target->window() != this) {
      positioning = false;
      close();
    }
  } else if (e->type() == QEvent::ApplicationDeactivate && isVisible()) {
    positioning = false;
    close();
  }
  // False lets the click go on to the widget it was meant for.
  return false;
}

void calcalendar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(QColor(128, 128, 128));
  p.drawRect(rect().adjusted(0, 0, -1, -1));   // the border a form without a frame lacks
}

void calcalendar::closeEvent(QCloseEvent* e) {
  qApp->removeEventFilter(this);
  emit closed();
  QWidget::closeEvent(e);
}

}  // namespace claslibs
