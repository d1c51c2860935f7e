// caldatepicker, the date entry control: the date text box `txtDate` (the
// session's date format, strict entry, single-key jumps), the read-only
// weekday box `cdate` and the calendar button `cmdCalendar` (not a tab stop),
// which opens the pop-up calendar under the text box, modeless. The date
// chosen there comes back in the session variable `dSelectedDate`; the owning
// screen takes it when it gets the focus back (takeSelectedDate below).
//
//   auto* spring = new claslibs::caldatepicker(rt, this);
//   spring->setObjectName("springdate");
//   spring->pickerNo = 1;                       // datepickerNo of the screen on mouse enter
//   spring->setChangeHandler([this] { showSeason(); });
//   ...
//   // the screen's GotFocus:
//   claslibs::takeSelectedDate(rt, *this);
//
// A date typed that cannot be read (31/02/2024, a part left blank) is refused
// with the "Invalid Date" message when the box is left, and the box keeps the
// date it had. Leaving the box with a date other than `wasdate` (the date when
// it got the focus) runs the change handler, as does every key press.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "runtime/runtime.h"
#include "xbase/date.h"

class QLineEdit;
class QToolButton;

namespace claslibs {

class caldatebox;
class calcalendar;
struct PickerPart;

// The message for a date that cannot be read, and its title.
extern const char* const kInvalidDateText;
extern const char* const kInvalidDateTitle;

class caldatepicker : public QWidget {
  Q_OBJECT

 public:
  // `controlsource`: a session variable ("m.dspring") or a field ("gardener.springdt")
  // the text box is bound to; empty for none (the box starts empty).
  explicit caldatepicker(runtime::Runtime& rt, QWidget* parent = nullptr, std::string controlsource = {});
  ~caldatepicker() override;

  // The text box's date (empty when the box is empty or cannot be read).
  xbase::Date value() const;
  // Sets the text box and the weekday name (and the control source).
  void setValue(xbase::Date date);
  const std::string& controlsource() const { return controlsource_; }
  xbase::Date wasdate() const { return wasdate_; }

  bool isagodatebox = false;
  // When not 0, entering the picker with the mouse sets the screen's form
  // property `datepickerNo` to this number.
  int pickerNo = 0;

  // Replaces the class's own change handler.
  void setChangeHandler(std::function<void()> handler) { onChange_ = std::move(handler); }
  // The change handler: the replacement when set; else the class's own, which
  // presses the container's `cmdGoDate` when `isagodatebox` is on and the date
  // is not empty, then refreshes the weekday name.
  void interactivechange();
  // Places the open calendar (`calendar`, or the one in `oCalendar`) under the text box.
  void positioncalendar(calcalendar* calendar = nullptr);
  // Reads the control source again and refreshes the weekday name.
  void refresh();
  // What cmdCalendar does: opens the pop-up calendar on the box's date.
  void openCalendar();
  calcalendar* calendar() const;

  QLineEdit* txtDate() const;
  QLineEdit* cdate() const { return cdate_; }
  QToolButton* cmdCalendar() const { return cmdCalendar_; }
  QSize sizeHint() const override;

 signals:
  void clicked();
  void rightClicked();
  void entered();

 protected:
  void enterEvent(QEnterEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  bool leaveBox();
  void showWeekday();
  void writeSource(xbase::Date date);
  std::vector<PickerPart> parts() const;

  runtime::Runtime& rt_;
  std::string controlsource_;
  caldatebox* txtDate_;
  QLineEdit* cdate_;
  QToolButton* cmdCalendar_;
  xbase::Date committed_;   // the last date the box held that could be read
  xbase::Date wasdate_;
  std::function<void()> onChange_;
  QPointer<calcalendar> calendar_;
  QPointer<QWidget> boundScreen_;
  qreal designedPointSize_;
};

// The owning screen's GotFocus: when `dSelectedDate` holds a date, sets it into
// the picker of `form` whose pickerNo is the form's `datepickerNo` and releases
// the variable. True when a picker took the date.
bool takeSelectedDate(runtime::Runtime& rt, QWidget& form);

// Reads and writes a control source: a session variable, or alias.field of an open table.
xbase::Value readSource(runtime::Runtime& rt, const std::string& source);
void writeSource(runtime::Runtime& rt, const std::string& source, const xbase::Value& value);

}  // namespace claslibs
