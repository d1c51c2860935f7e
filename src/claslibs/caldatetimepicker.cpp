// The date-and-time picker; see caldatetimepicker.h.
#include "claslibs/caldatetimepicker.h"

#include <QEvent>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>

#include "claslibs/caldatebox.h"
#include "claslibs/caldatepicker.h"
#include "claslibs/caldates.h"
#include "claslibs/calcalendar.h"
#include "runtime/screen_runner.h"

namespace claslibs {
namespace {

using runtime::MsgButtons;
using runtime::MsgIcon;

// Holds one date-time in value_ and shows it as two edit boxes. split() writes value_ out to the
// boxes, and join() reads the boxes back, stores the result and passes it to the control source
// when one is named. Leaving a box and closing the calendar go through join(); the spinner changes
// value_ directly and then calls split(). The time helpers work on fixed columns of the text, so a
// time has to arrive with its blanks in place.
constexpr int kDayMs = 24 * 60 * 60 * 1000;

// The two digits of a part, or `fallback` when its number lies outside [low, high].
QString part(const QString& text, int low, int high, const char* fallback) {
  // Blank or half-filled places such as "  " fail toInt and take the fallback, just as a number
  // out of range does; " 7" is trimmed and comes out as "07".
  bool ok = false;
  const int n = text.trimmed().toInt(&ok);
  if (!ok || n < low || n > high) return fallback;
  return QString("%1").arg(n, 2, 10, QChar('0'));
}

}  // namespace

// With seconds, " 7: 5:61 PM" gives "07", "05" and, since 61 is out of range, "00": the result is
// "07:05:00 PM".
QString validtime(const QString& time, bool seconds) {
  // The fixed places of the mask: hours 0-1, minutes 3-4, seconds 6-7, the marker after a blank.
  const QString hh = time.mid(0, 2), mm = time.mid(3, 2), ss = time.mid(6, 2);
  // Without seconds the text is three columns shorter, so the marker starts at 6 instead of 9.
  const QString marker = time.mid(seconds ? 9 : 6, 2).toUpper();
  QString out = part(hh, 1, 12, "12") + ":" + part(mm, 0, 59, "00");
  if (seconds) out += ":" + part(ss, 0, 59, "00");
  // The size test comes first because a short text leaves fewer than two characters to index.
  const bool kept = marker.size() == 2 && (marker[0] == 'A' || marker[0] == 'P') && marker[1] == 'M';
  return out + " " + (kept ? marker : QString("AM"));
}

// Whole seconds count and any rest is dropped. 68,709,000 ms is 68,709 s, so 19 h, 5 min, 9 s,
// shown as "07:05:09 PM"; hours 0 and 12 both show as 12.
QString timeText(int msec, bool seconds) {
  const int total = msec / 1000;
  const int h24 = total / 3600, m = total / 60 % 60, s = total % 60;
  const int h12 = h24 % 12 == 0 ? 12 : h24 % 12;
  QString out = QString("%1:%2").arg(h12, 2, 10, QChar('0')).arg(m, 2, 10, QChar('0'));
  if (seconds) out += QString(":%1").arg(s, 2, 10, QChar('0'));
  return out + (h24 < 12 ? " AM" : " PM");
}

int timeOf(const QString& time, bool seconds) {
  // The remainder turns 12 into 0 before the PM half day is added: "12:30 AM" gives 1,800,000 ms
  // and "12:30 PM" 45,000,000 ms.
  const int h = time.mid(0, 2).toInt() % 12, m = time.mid(3, 2).toInt();
  const int s = seconds ? time.mid(6, 2).toInt() : 0;
  const bool pm = time.mid(seconds ? 9 : 6, 1).toUpper() == "P";
  return (((h + (pm ? 12 : 0)) * 60 + m) * 60 + s) * 1000;
}

clshiddendt::clshiddendt(QWidget* parent) : QLineEdit(parent) {
  setObjectName("Clshiddendt1");
  // Hidden explicitly, so showing the picker does not bring this box up with the other children.
  setVisible(false);
  setFocusPolicy(Qt::NoFocus);
}

caldatetimepicker::caldatetimepicker(runtime::Runtime& rt, QWidget* parent, std::string controlsource, bool seconds)
    : QWidget(parent), rt_(rt), controlsource_(std::move(controlsource)), seconds_(seconds) {
  setObjectName("caldatetimepicker");
  hidden_ = new clshiddendt(this);
  caldatebox::Hooks hooks;
  hooks.jump = [this](QChar key) {
    // A date that cannot be read counts as empty, and dateTimeKeyJump() then steps from today.
    const xbase::Date shown = readDate(txtDate_->displayText(), rt_.data().dateFormat).value_or(xbase::Date{});
    return dateTimeKeyJump(key, shown, xbase::Date::today());
  };
  // Puts the new date in the box only; value_ and the control source follow when join() runs.
  hooks.jumped = [this](xbase::Date d) {
    txtDate_->setText(QString::fromStdString(xbase::formatDate(d, rt_.data().dateFormat)));
  };
  hooks.left = [this] { return join(); };
  txtDate_ = new caldatebox(this, std::move(hooks));
  txtDate_->setInputMask(dateMask(rt_.data().dateFormat));
  txtDate_->setAccessibleName("Date");
  txtTime_ = new QLineEdit(this);
  txtTime_->setObjectName("txtTime");
  // A 9 lets a place stay blank, the > turns the marker letter into upper case, the M is fixed
  // text, and the blank after the semicolon fills the places not typed.
  txtTime_->setInputMask(seconds_ ? "99:99:99 >AM; " : "99:99 >AM; ");
  txtTime_->setAccessibleName("Time");
  connect(txtTime_, &QLineEdit::editingFinished, this, [this] {
    // displayText() keeps the blanks of unfilled places, where text() would drop them and shift
    // the columns validtime() cuts at. The corrected text goes into the box before join() reads
    // it.
    txtTime_->setText(validtime(txtTime_->displayText(), seconds_));
    join();
  });
  spinner_ = new QSpinBox(this);
  spinner_->setObjectName("Spinner1");
  // The spinner rests at 0, so a click either way yields the direction, 1 or -1, that step()
  // takes.
  spinner_->setRange(-1, 1);
  spinner_->setAccessibleName(seconds_ ? "One second on or back" : "One minute on or back");
  connect(spinner_, &QSpinBox::valueChanged, this, [this](int v) {
    if (v != 0) step(v);
  });
  cmdCalendar_ = calendarButton(this, [this] { openCalendar(); });
  setFocusProxy(txtDate_);
  // Must be set before sizeHint() is called below, as parts() hands this size on.
  designedPointSize_ = font().pointSizeF();
  if (!controlsource_.empty()) setValue(readSource(rt_, controlsource_));
  else split();
  resize(sizeHint());
}

caldatetimepicker::~caldatetimepicker() = default;

QLineEdit* caldatetimepicker::txtDate() const { return txtDate_; }

// One list serves both sizeHint() and resizeEvent(), so the preferred size and the layout come
// from the same widths. The box widths are measured on sample texts in the date box's font.
std::vector<PickerPart> caldatetimepicker::parts() const {
  const QFontMetrics m(txtDate_->font());
  const int h = txtDate_->sizeHint().height();
  return {{txtDate_, m.horizontalAdvance(" 00/00/0000 ") + 8, false, designedPointSize_},
          {txtTime_, m.horizontalAdvance(seconds_ ? " 00:00:00 AM " : " 00:00 AM ") + 8, false, designedPointSize_},
          {spinner_, h - 4, true, 0},
          {cmdCalendar_, h, true, 0}};
}

QSize caldatetimepicker::sizeHint() const { return partsSize(parts(), txtDate_->sizeHint().height()); }

void caldatetimepicker::setValue(const xbase::Value& value) {
  // A plain date gets time 0, shown as 12 AM. Setting a value does not write to the control
  // source.
  if (value.type() == xbase::ValueType::Date) value_ = xbase::DateTime{value.date(), 0};
  else if (value.type() == xbase::ValueType::DateTime) value_ = value.dateTime();
  else return;
  split();
}

void caldatetimepicker::split() {
  const xbase::DateFormat format = rt_.data().dateFormat;
  if (value_.empty()) {
    txtDate_->clear();
    txtTime_->setText(seconds_ ? "  :  :   AM" : "  :   AM");
  } else {
    txtDate_->setText(QString::fromStdString(xbase::formatDate(value_.date, format)));
    txtTime_->setText(timeText(value_.msec, seconds_));
  }
  hidden_->setText(value_.empty() ? QString() : QString::fromStdString(xbase::formatDateTime(value_, format)));
}

// An unreadable date brings a message, and split() then restores both boxes from the unchanged
// value_; nothing is written and the result is false.
bool caldatetimepicker::join() {
  const std::optional<xbase::Date> date = readDate(txtDate_->displayText(), rt_.data().dateFormat);
  if (!date) {
    rt_.messages().show(kInvalidDateText, kInvalidDateTitle, MsgIcon::Stop, MsgButtons::Ok);
    split();
    return false;
  }
  // An empty date empties the whole value, whatever the time box holds. The time is corrected
  // again here because the date box or the calendar may join while the time is still blank; a
  // blank time becomes 12 AM, 0 ms.
  value_ = date->empty() ? xbase::DateTime{} : xbase::DateTime{*date, timeOf(validtime(txtTime_->displayText(), seconds_), seconds_)};
  hidden_->setText(value_.empty() ? QString()
                                  : QString::fromStdString(xbase::formatDateTime(value_, rt_.data().dateFormat)));
  if (!controlsource_.empty()) writeSource(rt_, controlsource_, xbase::Value(value_));
  return true;
}

void caldatetimepicker::step(int direction) {
  {
    // Back to 0, or a second click the same way would find the spinner at its limit and report no
    // change. The blocker keeps this reset from sending valueChanged.
    QSignalBlocker block(spinner_);
    spinner_->setValue(0);
  }
  if (value_.empty()) return;
  long long ms = value_.msec + static_cast<long long>(direction) * (seconds_ ? 1000 : 60000);
  int days = 0;
  // A step is far shorter than a day, so one correction is enough. One second back from midnight
  // on 1 March 2025 gives -1000 ms, which becomes 86,399,000 ms on 28 February.
  if (ms < 0) {
    ms += kDayMs;
    days = -1;
  } else if (ms >= kDayMs) {
    ms -= kDayMs;
    days = 1;
  }
  value_ = xbase::DateTime{value_.date.addDays(days), static_cast<int32_t>(ms)};
  split();
  if (!controlsource_.empty()) writeSource(rt_, controlsource_, xbase::Value(value_));
}

// The variable dSelectedDate carries the date to and from the calendar. It starts as the date
// shown, which therefore stands if nothing changes it before runModal() returns.
void caldatetimepicker::openCalendar() {
  runtime::Variables& v = rt_.vars();
  v.declare("dSelectedDate");
  v.declare("oCalendar");
  const xbase::Date shown = readDate(txtDate_->displayText(), rt_.data().dateFormat).value_or(xbase::Date{});
  v.set("dSelectedDate", xbase::Value(shown));
  calcalendar calendar(rt_, window());
  calendar.setup(shown);
  v.setObject("oCalendar", &calendar);
  positioncalendar(calendar);
  open_ = &calendar;
  // The filter is needed only while the calendar is open: it lets the calendar follow when the
  // window moves. open_ is set before it, since eventFilter() tests it.
  window()->installEventFilter(this);
  rt_.screens().runModal(calendar);
  window()->removeEventFilter(this);
  open_ = nullptr;
  const xbase::Date chosen = v.date("dSelectedDate", shown);
  txtDate_->setText(chosen.empty() ? QString()
                                   : QString::fromStdString(xbase::formatDate(chosen, rt_.data().dateFormat)));
  // Setting the text alone leaves value_ as it was; join() combines the chosen date with the time
  // box and stores both.
  join();
  v.release("dSelectedDate");
  // oCalendar refers to a local object, so it is released before the calendar goes out of scope.
  v.release("oCalendar");
}

void caldatetimepicker::positioncalendar(calcalendar& calendar) { placeCalendar(calendar, *this, *txtDate_); }

bool caldatetimepicker::eventFilter(QObject* watched, QEvent* e) {
  if (open_ && watched == window() && e->type() == QEvent::Move) positioncalendar(*open_);
  return QWidget::eventFilter(watched, e);
}

void caldatetimepicker::resizeEvent(QResizeEvent* e) {
  placeParts(*this, parts());
  QWidget::resizeEvent(e);
}

}  // namespace claslibs
