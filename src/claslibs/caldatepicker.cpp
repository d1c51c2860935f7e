// The date picker; see caldatepicker.h.
#include "claslibs/caldatepicker.h"

#include <QAbstractButton>
#include <QEnterEvent>
#include <QLineEdit>
#include <QToolButton>

#include "claslibs/caldatebox.h"
#include "claslibs/caldates.h"
#include "claslibs/calcalendar.h"

namespace claslibs {
namespace {

using runtime::MsgButtons;
using runtime::MsgIcon;

// Keeps a date box, its weekday name and an optional bound variable or field in step, and takes
// days back from the pop-up calendar. Typed text is judged in leaveBox, while setValue takes ready
// dates from key jumps and the calendar; both update committed_, the date a refused entry falls
// back to, and wasdate_ decides whether leaving counts as a change. The calendar does not call the
// picker with its date: it leaves it in dSelectedDate, and takeSelectedDate, run by the screen,
// finds the picker through datepickerNo.
std::optional<std::pair<std::string, std::string>> fieldOf(runtime::Runtime& rt, const std::string& source) {
  const size_t dot = source.find('.');
  if (dot == std::string::npos) return std::nullopt;
  std::string alias = source.substr(0, dot), field = source.substr(dot + 1);
  // The m prefix means a variable, so the caller uses the whole source text as the variable's
  // name.
  if (alias == "m" || alias == "M") return std::nullopt;
  xbase::WorkArea* area = rt.data().find(alias);
  if (!area || !area->hasField(field)) return std::nullopt;
  return std::pair{alias, field};
}

}  // namespace

const char* const kInvalidDateText =
    "The date you have entered is either\r"
    "a bad date (such as 02/31/2004 or 01/00/2004)\r"
    "or the format is incorrect (enter dates as mm/dd/yyyy).";
const char* const kInvalidDateTitle = "Invalid Date";

xbase::Value readSource(runtime::Runtime& rt, const std::string& source) {
  if (auto f = fieldOf(rt, source)) return rt.data().area(f->first).get(f->second);
  return rt.vars().exists(source) ? rt.vars().get(source) : xbase::Value();
}

// Picks field or variable just as readSource does, so a value is read back from where it was
// written while the table stays open.
void writeSource(runtime::Runtime& rt, const std::string& source, const xbase::Value& value) {
  if (auto f = fieldOf(rt, source)) rt.data().area(f->first).replace(f->second, value);
  else rt.vars().set(source, value);
}

caldatepicker::caldatepicker(runtime::Runtime& rt, QWidget* parent, std::string controlsource)
    : QWidget(parent), rt_(rt), controlsource_(std::move(controlsource)) {
  setObjectName("caldatepicker");
  caldatebox::Hooks hooks;
  hooks.jump = [this](QChar key) {
    // A read-only box gives no jump date, so the key goes on to QLineEdit, which does not edit
    // read-only text.
    if (txtDate_->isReadOnly()) return std::optional<xbase::Date>();
    return dateKeyJump(key, value(), xbase::Date::today());
  };
  hooks.jumped = [this](xbase::Date d) { setValue(d); };
  hooks.afterKey = [this] {
    showWeekday();
    interactivechange();
  };
  hooks.entered = [this] { wasdate_ = value(); };
  hooks.left = [this] { return leaveBox(); };
  hooks.clicked = [this](Qt::MouseButton button) {
    if (button == Qt::RightButton) emit rightClicked();
    else emit clicked();
  };
  txtDate_ = new caldatebox(this, std::move(hooks));
  txtDate_->setInputMask(dateMask(rt_.data().dateFormat));
  txtDate_->setAccessibleName("Date");
  cdate_ = new QLineEdit(this);
  cdate_->setObjectName("cdate");
  cdate_->setReadOnly(true);
  cdate_->setEnabled(false);
  cdate_->setFocusPolicy(Qt::NoFocus);
  cdate_->setAccessibleName("Day of the week");
  cmdCalendar_ = calendarButton(this, [this] { openCalendar(); });
  setFocusProxy(txtDate_);
  setFocusPolicy(Qt::StrongFocus);
  // Taken before sizeHint(), which reads it through parts(); later the boxes' own fonts may be
  // scaled and no longer show the designed size.
  designedPointSize_ = font().pointSizeF();
  if (!controlsource_.empty()) refresh();
  resize(sizeHint());
}

caldatepicker::~caldatepicker() {
  if (!calendar_) return;
  calendar_->disconnect(this);   // the screen may be going too: nothing to give the focus back to
  calendar_->close();
}

QLineEdit* caldatepicker::txtDate() const { return txtDate_; }
calcalendar* caldatepicker::calendar() const { return calendar_; }

std::vector<PickerPart> caldatepicker::parts() const {
  const QFontMetrics m(txtDate_->font());
  return {{txtDate_, m.horizontalAdvance(" 00/00/0000 ") + 8, false, designedPointSize_},
          {cdate_, m.horizontalAdvance(" Wednesday ") + 8, false, designedPointSize_},
          {cmdCalendar_, txtDate_->sizeHint().height(), true, 0}};
}

QSize caldatepicker::sizeHint() const { return partsSize(parts(), txtDate_->sizeHint().height()); }

xbase::Date caldatepicker::value() const {
  return readDate(txtDate_->displayText(), rt_.data().dateFormat).value_or(xbase::Date{});
}

void caldatepicker::setValue(xbase::Date date) {
  txtDate_->setText(date.empty() ? QString() : QString::fromStdString(xbase::formatDate(date, rt_.data().dateFormat)));
  committed_ = date;
  // While the box has the focus wasdate_ stays, so a key jump from 1 May to 9 May still counts as
  // a change on leaving.
  if (!txtDate_->hasFocus()) wasdate_ = date;
  if (!controlsource_.empty()) writeSource(date);
  showWeekday();
}

void caldatepicker::refresh() {
  if (!controlsource_.empty()) {
    const xbase::Value v = readSource(rt_, controlsource_);
    const xbase::Date d = v.type() == xbase::ValueType::Date       ? v.date()
                          : v.type() == xbase::ValueType::DateTime ? v.dateTime().date
                                                                   : xbase::Date{};
    txtDate_->setText(d.empty() ? QString() : QString::fromStdString(xbase::formatDate(d, rt_.data().dateFormat)));
    committed_ = d;
  }
  showWeekday();
}

void caldatepicker::writeSource(xbase::Date date) { claslibs::writeSource(rt_, controlsource_, xbase::Value(date)); }

void caldatepicker::showWeekday() { cdate_->setText(weekdayName(value())); }

// Blank text reads as an empty date and is accepted; nullopt means digits that form no valid date.
// Such an entry is replaced by committed_, and the false result makes the box take the focus back.
bool caldatepicker::leaveBox() {
  const std::optional<xbase::Date> typed = readDate(txtDate_->displayText(), rt_.data().dateFormat);
  if (!typed) {
    rt_.messages().show(kInvalidDateText, kInvalidDateTitle, MsgIcon::Stop, MsgButtons::Ok);
    setValue(committed_);
    return false;
  }
  // Dates set by setValue are already in committed_ and in the source, so only a newly typed one
  // is written here.
  if (*typed != committed_) {
    committed_ = *typed;
    if (!controlsource_.empty()) writeSource(*typed);
  }
  // Runs before wasdate_ is updated, so a handler can still compare the new date with wasdate().
  if (*typed != wasdate_) interactivechange();
  wasdate_ = *typed;
  return true;
}

void caldatepicker::interactivechange() {
  // A replacement handler also skips the weekday refresh below; afterKey therefore calls
  // showWeekday itself first.
  if (onChange_) {
    onChange_();
    return;
  }
  if (isagodatebox && !value().empty() && parentWidget()) {
    auto* go = parentWidget()->findChild<QAbstractButton*>("cmdGoDate", Qt::FindDirectChildrenOnly);
    if (go) go->click();
  }
  showWeekday();
}

void caldatepicker::openCalendar() {
  runtime::Variables& v = rt_.vars();
  v.declare("dSelectedDate");
  v.declare("oCalendar");
  v.set("dSelectedDate", xbase::Value(value()));
  // Must come before the event filter is installed below: closing the old calendar runs its closed
  // handler, which would otherwise take the new filter away.
  if (calendar_) calendar_->close();
  auto* calendar = new calcalendar(rt_, window());
  calendar->setAttribute(Qt::WA_DeleteOnClose);
  // setup adjusts the calendar's size, which the placing below depends on.
  calendar->setup(value());
  calendar_ = calendar;
  v.setObject("oCalendar", calendar);
  positioncalendar(calendar);
  calendar->show();
  calendar->raise();
  calendar->activateWindow();
  boundScreen_ = window();
  boundScreen_->installEventFilter(this);
  connect(calendar, &calcalendar::closed, this, [this] {
    if (boundScreen_) {
      boundScreen_->removeEventFilter(this);
      boundScreen_->activateWindow();   // the screen's GotFocus takes the date
    }
  });
}

void caldatepicker::positioncalendar(calcalendar* calendar) {
  if (!calendar) calendar = qobject_cast<calcalendar*>(rt_.vars().object("oCalendar"));
  if (!calendar) return;
  placeCalendar(*calendar, *this, *txtDate_);
}

bool caldatepicker::eventFilter(QObject* watched, QEvent* e) {
  // The calendar is a window of its own and does not move along with the screen, so each move
  // places it again.
  if (watched == boundScreen_ && e->type() == QEvent::Move) positioncalendar();
  return QWidget::eventFilter(watched, e);
}

void caldatepicker::enterEvent(QEnterEvent* e) {
  emit entered();
  if (pickerNo != 0) window()->setProperty("datepickerNo", pickerNo);
  QWidget::enterEvent(e);
}

void caldatepicker::resizeEvent(QResizeEvent* e) {
  placeParts(*this, parts());
  QWidget::resizeEvent(e);
}

bool takeSelectedDate(runtime::Runtime& rt, QWidget& form) {
  runtime::Variables& v = rt.vars();
  if (!v.exists("dSelectedDate")) return false;
  const xbase::Value chosen = v.get("dSelectedDate");
  if (chosen.type() != xbase::ValueType::Date) return false;
  const int number = form.property("datepickerNo").toInt();
  bool taken = false;
  for (caldatepicker* picker : form.findChildren<caldatepicker*>()) {
    // A form without datepickerNo gives 0, which matches the first picker found whose pickerNo is
    // still 0.
    if (picker->pickerNo == number) {
      picker->setValue(chosen.date());
      taken = true;
      break;
    }
  }
  // Released even when no picker matched, so an old choice is not taken at a later focus.
  v.release("dSelectedDate");
  return taken;
}

}  // namespace claslibs
