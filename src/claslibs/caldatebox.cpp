// The pickers' date box and the placing of their parts; see caldatebox.h.
#include "claslibs/caldatebox.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolButton>
#include <cmath>

namespace claslibs {
namespace {

// Turns the key, focus and mouse events of a date box into calls of the owner's hooks, and lays
// out a picker's parts. Two flags carry state between events: inside_ lets entered run once per
// visit, and leaving_ keeps a focus change made during a leave from running the left hook a second
// time. partsSize adds up the designed widths, and placeParts sets the real geometry from the same
// kind of list.
constexpr int kGap = 2;

bool leavesTheControl(Qt::FocusReason reason) {
  return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

}  // namespace

caldatebox::caldatebox(QWidget* parent, Hooks hooks) : QLineEdit(parent), hooks_(std::move(hooks)) {
  setObjectName("txtDate");
}

void caldatebox::keyPressEvent(QKeyEvent* e) {
  // Keys such as the arrows give no text, so they skip the jump hook and reach QLineEdit.
  const QString text = e->text();
  const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
  if (enter) {
    // The hook may move the focus itself; with the flag set, focusOutEvent returns early and does
    // not call left again.
    leaving_ = true;
    const bool ok = !hooks_.left || hooks_.left();
    leaving_ = false;
    if (ok) {
      // Cleared by hand, since focusOutEvent returns early while leaving_ is set and would not do
      // it.
      inside_ = false;
      leaving_ = true;   // the move to the next control is this leave
      focusNextChild();
      leaving_ = false;
    }
  } else if (std::optional<xbase::Date> d = text.size() == 1 && hooks_.jump ? hooks_.jump(text[0]) : std::nullopt) {
    if (hooks_.jumped) hooks_.jumped(*d);
    e->accept();
  } else {
    QLineEdit::keyPressEvent(e);
  }
  if (hooks_.afterKey) hooks_.afterKey();
}

void caldatebox::focusInEvent(QFocusEvent* e) {
  QLineEdit::focusInEvent(e);
  if (inside_) return;   // back from a message box, the calendar or another window
  inside_ = true;
  if (hooks_.entered) hooks_.entered();
}

void caldatebox::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  if (!leavesTheControl(e->reason()) || leaving_) return;
  leaving_ = true;
  const bool ok = !hooks_.left || hooks_.left();
  leaving_ = false;
  // On a refusal inside_ stays true, so the focus coming back does not run entered and the visit
  // goes on as before.
  if (ok) {
    inside_ = false;
  } else {
    // Back into the box once the focus change that is under way has ended.
    QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
  }
}

void caldatebox::mousePressEvent(QMouseEvent* e) {
  QLineEdit::mousePressEvent(e);
  if (hooks_.clicked) hooks_.clicked(e->button());
}

QToolButton* calendarButton(QWidget* parent, std::function<void()> open) {
  auto* button = new QToolButton(parent);
  button->setObjectName("cmdCalendar");
  button->setIcon(calendarButtonPicture());
  button->setFocusPolicy(Qt::NoFocus);
  button->setToolTip("Open the calendar");
  button->setAccessibleName("Open the calendar");
  QObject::connect(button, &QToolButton::clicked, parent, std::move(open));
  return button;
}

QPixmap calendarButtonPicture() {
  QPixmap picture(16, 16);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setPen(QColor(60, 60, 60));
  p.setBrush(Qt::white);
  p.drawRect(1, 2, 13, 11);
  p.fillRect(2, 3, 12, 3, QColor(200, 60, 40));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(40, 40, 40));
  p.drawPolygon(QPolygon({QPoint(4, 8), QPoint(12, 8), QPoint(8, 12)}));
  return picture;
}

QSize partsSize(const std::vector<PickerPart>& parts, int height) {
  int width = 0;
  for (const PickerPart& p : parts) width += p.width + kGap;
  return {width - kGap, height};
}

void placeParts(QWidget& picker, const std::vector<PickerPart>& parts) {
  const QWidget* screen = picker.window();
  const double designed = screen ? screen->property("nOriginalwidth").toDouble() : 0;
  const bool scaled = designed > 0;
  const double ratio = scaled ? screen->width() / designed : 1.0;
  int left = 0;
  for (const PickerPart& p : parts) {
    const int width = static_cast<int>(std::lround(p.width * ratio));
    const int height = scaled ? picker.height() - (p.button ? 2 : 3) : picker.height();
    // left adds up designed widths and is scaled only here, so rounding errors do not pile up.
    // With a screen designed 800 wide and now 1200, a first part of 80 becomes 120 wide and the
    // second starts at 82 * 1.5 = 123.
    p.widget->setGeometry(static_cast<int>(std::lround(left * ratio)), 0, width, height);
    if (scaled && p.pointSize > 0) {
      QFont f = p.widget->font();
      f.setPointSize(std::max(1, static_cast<int>(std::floor(p.pointSize * ratio))));
      p.widget->setFont(f);
    }
    left += p.width + kGap;
  }
}

}  // namespace claslibs
