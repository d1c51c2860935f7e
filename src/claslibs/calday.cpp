// The calendar's cell and text box; see calday.h.
#include "claslibs/calday.h"

#include <QKeyEvent>
#include <QPushButton>

#include "claslibs/calcolors.h"

namespace claslibs {
namespace {

// Builds a calendar cell from two read-only text boxes with a transparent button over them.
// display() sets the texts and colours and decides whether the button responds, and a press on the
// button leaves the cell as its own pressed signal. The text boxes take neither focus, mouse nor
// keys.
void setColours(QWidget& w, QPalette::ColorRole role, const QColor& colour) {
  QPalette p = w.palette();
  p.setColor(role, colour);
  w.setPalette(p);
}

}  // namespace

caltextbox::caltextbox(QWidget* parent) : QLineEdit(parent) {
  setReadOnly(true);
  setFocusPolicy(Qt::NoFocus);
  setFrame(false);
  setAlignment(Qt::AlignCenter);
  setContextMenuPolicy(Qt::NoContextMenu);
  // Mouse events pass through to whatever lies beneath, so the text cannot be selected or clicked.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setTextMargins(0, 0, 0, 0);
  setMinimumSize(0, 0);
  setColours(*this, QPalette::Base, Qt::transparent);
}

// An ignored key event goes on to the parent widget, which a read-only line edit would prevent for
// the keys it handles itself.
void caltextbox::keyPressEvent(QKeyEvent* e) { e->ignore(); }

calday::calday(QWidget* parent) : QWidget(parent) {
  setAutoFillBackground(true);
  txtDay_ = new caltextbox(this);
  txtDay_->setObjectName("txtDay");
  txtOverlay_ = new caltextbox(this);
  txtOverlay_->setObjectName("txtOverlay");
  QFont small = txtOverlay_->font();
  small.setPointSizeF(small.pointSizeF() * 0.7);
  txtOverlay_->setFont(small);
  button_ = new QPushButton(this);
  button_->setObjectName("CALBUTTON1");
  button_->setFlat(true);
  button_->setFocusPolicy(Qt::NoFocus);
  button_->setStyleSheet("QPushButton { background: transparent; border: none; }");
  // Keeps the button above both text boxes, so the whole cell takes the press.
  button_->raise();
  connect(button_, &QPushButton::pressed, this, &calday::pressed);
}

void calday::display(const QString& day, const QString& overlay, int dayColour, int overlayColour, int backColour) {
  txtDay_->setText(day);
  txtOverlay_->setText(overlay);
  setColours(*txtDay_, QPalette::Text, toQColor(dayColour));
  setColours(*txtOverlay_, QPalette::Text, toQColor(overlayColour));
  // The background palette is set again only when the colour differs from the last one, as a
  // redraw of the month repeats it for most cells.
  if (backColour != backColour_) {
    setColours(*this, QPalette::Window, toQColor(backColour));
    backColour_ = backColour;
  }
  // Weekday initials and blanks fail the conversion, which disables their buttons.
  bool number = false;
  day.trimmed().toInt(&number);
  button_->setEnabled(number);   // only a day of the month responds
}

QString calday::dayText() const { return txtDay_->text(); }

void calday::resizeEvent(QResizeEvent* e) {
  txtDay_->setGeometry(rect());
  // The mark is a square in the top right corner: a cell of 30 by 25 gives side 12 at x 18.
  const int mark = height() / 2;
  txtOverlay_->setGeometry(width() - mark, 0, mark, mark);
  button_->setGeometry(rect());
  QWidget::resizeEvent(e);
}

}  // namespace claslibs
