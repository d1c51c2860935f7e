// The month mover; see calmonthmover.h.
#include "claslibs/calmonthmover.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

#include "claslibs/caldates.h"
#include "claslibs/calday.h"
#include "claslibs/calengine.h"
#include "claslibs/calmonth.h"

namespace claslibs {

// Draws two arrow buttons around a caption and uses them to move the engine's date. A press makes
// calmonthmover step the date by a day, month or year, after which it renews the caption and has
// the grid read the rebuilt cursor. The engine and grid come from link(); until then the arrows
// have no effect.
calxpbutton::calxpbutton(Qt::ArrowType arrow, QWidget* parent) : QWidget(parent), arrow_(arrow) {
  setAttribute(Qt::WA_Hover);
  setCursor(Qt::PointingHandCursor);
  setFixedSize(22, 22);
}

void calxpbutton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  if (hovered_) {
    p.fillRect(rect(), toQColor(highlightcolor));
    p.setPen(QPen(palette().color(QPalette::WindowText), 1));
    // A one-pixel outline is drawn on the right and bottom edges of its rectangle plus one, so it
    // is shrunk by a pixel to stay inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }
  // At 22 by 22 the centre is 11, 11: the left arrow has its tip at x 7 and its base at x 14, from
  // y 6 to 16; the right arrow is its mirror image, with tip 15 and base 8.
  const int cx = width() / 2, cy = height() / 2, s = 5;
  QPolygon arrow;
  if (arrow_ == Qt::LeftArrow) arrow << QPoint(cx - s + 1, cy) << QPoint(cx + s - 2, cy - s) << QPoint(cx + s - 2, cy + s);
  else arrow << QPoint(cx + s - 1, cy) << QPoint(cx - s + 2, cy - s) << QPoint(cx - s + 2, cy + s);
  p.setPen(Qt::NoPen);
  p.setBrush(palette().color(QPalette::WindowText));
  p.drawPolygon(arrow);
}

void calxpbutton::enterEvent(QEnterEvent* e) {
  hovered_ = true;
  update();
  QWidget::enterEvent(e);
}

void calxpbutton::leaveEvent(QEvent* e) {
  hovered_ = false;
  update();
  QWidget::leaveEvent(e);
}

void calxpbutton::mousePressEvent(QMouseEvent* e) {
  // The signal goes out on the press, without waiting for the release. Other buttons are accepted
  // too, so they do not reach the parent.
  if (e->button() == Qt::LeftButton) emit clicked();
  e->accept();
}

calmonthmover::calmonthmover(QWidget* parent) : QWidget(parent) {
  setObjectName("Calmonthmover1");
  caption_ = new caltextbox(this);
  caption_->setObjectName("txtDateCaption");
  caption_->setAccessibleName("Month shown");
  QFont bold = caption_->font();
  bold.setBold(true);
  caption_->setFont(bold);
  back_ = new calxpbutton(Qt::LeftArrow, this);
  back_->setObjectName("Calxpbutton1");
  back_->setAccessibleName("Previous month");
  back_->setToolTip("Previous month");
  next_ = new calxpbutton(Qt::RightArrow, this);
  next_->setObjectName("Calxpbutton2");
  next_->setAccessibleName("Next month");
  next_->setToolTip("Next month");
  connect(back_, &calxpbutton::clicked, this, [this] { move(-1); });
  connect(next_, &calxpbutton::clicked, this, [this] { move(1); });
  setFixedHeight(25);
}

// Keeps plain pointers and takes no ownership, so both objects must outlive their use here. The
// caption is set at once from the engine's date.
void calmonthmover::link(calengine* engine, calgrid* grid) {
  engine_ = engine;
  grid_ = grid;
  setcaption();
}

void calmonthmover::setcaption() {
  if (!engine_) return;
  const xbase::Date d = engine_->currentdate();
  QString text;
  // Any type other than Day and Year is treated as a month, as in move(). The day caption is the
  // date as eight digits, "20250214" for 14 February 2025.
  switch (movertype) {
    case Day: text = QString::fromStdString(d.dtos()); break;
    case Year: text = QString::number(d.year()); break;
    default: text = monthName(d.month()) + " " + QString::number(d.year()); break;
  }
  caption_->setText(text);
}

QString calmonthmover::caption() const { return caption_->text(); }

// Stores the colour without asking for a repaint; it shows the next time a hovered button is
// painted.
void calmonthmover::setHighlightcolor(int colour) {
  back_->highlightcolor = colour;
  next_->highlightcolor = colour;
}

void calmonthmover::setCaptionColour(int colour) {
  QPalette p = caption_->palette();
  p.setColor(QPalette::Text, toQColor(colour));
  caption_->setPalette(p);
}

void calmonthmover::setShowmovers(bool show) {
  showmovers_ = show;
  back_->setVisible(show);
  next_->setVisible(show);
}

// setCurrentdate() rebuilds the cursor, so it must come before the grid's refresh, which would
// otherwise draw the old month.
void calmonthmover::move(int direction) {
  if (!engine_) return;
  const xbase::Date d = engine_->currentdate();
  switch (movertype) {
    case Day: engine_->setCurrentdate(d.addDays(direction)); break;
    case Year: engine_->setCurrentdate(addMonths(d, 12 * direction)); break;
    // The day is cut to the new month and not restored later: 31 January 2025 moves on to 28
    // February and then to 28 March. This is the engine's date; the selected date does not change.
    default: engine_->setCurrentdate(addMonths(d, direction)); break;
  }
  setcaption();
  if (grid_) grid_->refresh();
}

void calmonthmover::resizeEvent(QResizeEvent* e) {
  const int y = (height() - back_->height()) / 2;
  back_->move(2, y);
  next_->move(width() - next_->width() - 2, y);
  // The caption takes what the buttons leave: with buttons 22 wide it starts at 26 and is 52
  // narrower than the mover, which keeps it centred.
  caption_->setGeometry(back_->width() + 4, 0, width() - 2 * (back_->width() + 4), height());
  QWidget::resizeEvent(e);
}

}  // namespace claslibs
