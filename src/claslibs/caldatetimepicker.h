// caldatetimepicker, the date-and-time entry control: a date box `txtDate`, a
// time box `txtTime` (input mask "99:99:99 AM", or "99:99 AM" without
// seconds), a spinner `Spinner1` that steps the time by one second (or
// minute) and the calendar button `cmdCalendar`, which opens the pop-up
// calendar and waits until it closes. The value is a date-time, held as text
// in the hidden box `Clshiddendt1` (class clshiddendt); leaving the date or
// time box joins date and time back into it. No screen of this program places
// one; the library holds it for the suite's other programs.
#pragma once

#include <QLineEdit>
#include <QWidget>
#include <string>
#include <vector>

#include "runtime/runtime.h"
#include "xbase/date.h"

class QSpinBox;
class QToolButton;

namespace claslibs {

class caldatebox;
class calcalendar;
struct PickerPart;

// The time box's text corrected on leaving: hours outside 1 to 12 become
// "12", other hours two digits; minutes (and seconds, when shown) outside 0 to
// 59 become "00", others two digits; the marker keeps "A" or "P" (either
// case) followed by "M", anything else becomes "AM".
//   validtime("7:5:61 pm", true) == "07:05:00 PM"
QString validtime(const QString& time, bool seconds);
// The time text of a time of day ("07:05:09 PM", or "07:05 PM" without seconds).
QString timeText(int msec, bool seconds);
// The time of day a (corrected) time text gives, in milliseconds.
int timeOf(const QString& time, bool seconds);

// The hidden box holding the picker's date-time as text.
class clshiddendt : public QLineEdit {
  Q_OBJECT
 public:
  explicit clshiddendt(QWidget* parent = nullptr);
};

class caldatetimepicker : public QWidget {
  Q_OBJECT

 public:
  // `seconds`: the time shows seconds (SET SECONDS ON).
  caldatetimepicker(runtime::Runtime& rt, QWidget* parent = nullptr, std::string controlsource = {},
                    bool seconds = true);
  ~caldatetimepicker() override;

  xbase::DateTime value() const { return value_; }
  // Takes a date or a date-time; any other value is ignored.
  void setValue(const xbase::Value& value);
  bool seconds() const { return seconds_; }

  // What cmdCalendar does: the calendar on the date shown, until it closes.
  void openCalendar();
  // Places `calendar` under the date box.
  void positioncalendar(calcalendar& calendar);

  QLineEdit* txtDate() const;
  QLineEdit* txtTime() const { return txtTime_; }
  QSpinBox* spinner() const { return spinner_; }
  QToolButton* cmdCalendar() const { return cmdCalendar_; }
  QSize sizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void split();          // value into the date and time boxes
  bool join();           // the two boxes back into the value; false for a date that cannot be read
  void step(int direction);
  std::vector<PickerPart> parts() const;

  runtime::Runtime& rt_;
  std::string controlsource_;
  bool seconds_;
  xbase::DateTime value_;
  clshiddendt* hidden_;
  caldatebox* txtDate_;
  QLineEdit* txtTime_;
  QSpinBox* spinner_;
  QToolButton* cmdCalendar_;
  calcalendar* open_ = nullptr;
  qreal designedPointSize_;
};

}  // namespace claslibs
