// Help balloons; see balloons.h.
#include "g6common/balloons.h"

#include <QCheckBox>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>

#include "gaprocs/table_use.h"
#include "runtime/text.h"

namespace g6common {
namespace {

// Draws a speech balloon, places it beside a control according to a placement code and fills it
// with a help text read from a table. The form's objBalloon property and the balloon's object name
// link the steps: showing a balloon stores the name in the property, and bursting reads the
// property to find the child to delete. Placement yields the corner, the turn of the picture and
// the inner offsets together, because the tail has to point at the control and the text has to
// stay inside the turned body.
constexpr const char* kBalloonName = "BGimg";
constexpr int kTextTop = 40;    // below the tail, as drawn
constexpr int kShapeTop = 30;

// The balloon as drawn: a rounded body with its tail to the top left corner.
QImage balloonPicture(QSize size) {
  QImage picture(size, QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath body;
  // At 240 by 150 the body spans y 24 to 146, which leaves the strip above it free for the tail.
  body.addRoundedRect(QRectF(4, 24, size.width() - 8, size.height() - 28), 18, 18);
  QPainterPath tail;
  tail.moveTo(2, 2);
  tail.lineTo(44, 30);
  tail.lineTo(22, 34);
  tail.closeSubpath();
  p.setPen(QPen(QColor(60, 60, 60), 2));
  p.setBrush(QColor(255, 255, 225));
  // Uniting the two paths gives one outline; drawn separately, a border line would cross the place
  // where the tail joins the body.
  p.drawPath(body.united(tail));
  return picture;
}

// The first argument of mirrored is left to right, the second top to bottom. The tail, drawn at
// the top left, lands at the bottom right for 2, the top right for 4 and the bottom left for 6.
QImage turned(const QImage& picture, int rotateFlip) {
  switch (rotateFlip) {
    case 2: return picture.mirrored(true, true);
    case 4: return picture.mirrored(true, false);
    case 6: return picture.mirrored(false, true);
    default: return picture;
  }
}

}  // namespace

HelpBalloonTL::HelpBalloonTL(QWidget* parent) : QWidget(parent) {
  setObjectName(kBalloonName);
  resize(kSize);
  image_ = new QLabel(this);
  image_->setObjectName("image1");
  image_->setGeometry(0, 0, kSize.width(), kSize.height());
  shape_ = new QWidget(this);
  shape_->setObjectName("shape1");
  text_ = new QLabel(this);
  text_->setObjectName("balloontxt");
  text_->setWordWrap(true);
  text_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setInsideTops(kTextTop, kShapeTop);
  setRotateFlip(0);
  hide();
}

// The picture is drawn afresh each time, so turns do not add up over repeated calls.
void HelpBalloonTL::setRotateFlip(int rotateFlip) {
  rotateFlip_ = rotateFlip;
  image_->setPixmap(QPixmap::fromImage(turned(balloonPicture(kSize), rotateFlip)));
}

void HelpBalloonTL::setText(const QString& text) {
  text_->setText(text);
  text_->setAccessibleName(text);
}

// The sizes stay fixed and only the tops change: with text top 40 the text covers y 40 to 134,
// with 20 it covers 20 to 114.
void HelpBalloonTL::setInsideTops(int textTop, int shapeTop) {
  shape_->setGeometry(14, shapeTop, kSize.width() - 28, kSize.height() - 44);
  text_->setGeometry(22, textTop, kSize.width() - 44, kSize.height() - 56);
}

// The corner is chosen so that the tail meets the control. For a control at (300,200) of 80 by 20
// and a 240 by 150 balloon, "BR" gives (60,50), above and to the left, and an unknown code gives
// (380,220), below and to the right.
BalloonPlace balloonPlace(const std::string& code, const QRect& c, QSize b) {
  const int left = c.x(), top = c.y(), w = c.width(), h = c.height();
  if (code == "BR") return {{left - b.width(), top - b.height()}, 2, true};
  if (code == "BL") return {{left + w, top - b.height()}, 6, true};
  if (code == "BLL") return {{left, top - b.height()}, 6, true};
  if (code == "TR") return {{left - b.width(), top + h}, 4, false};
  if (code == "TRT") return {{left - b.width(), top}, 4, false};
  if (code == "TLL") return {{left, top + h}, 0, false};
  return {{left + w, top + h}, 0, false};
}

void showHelpballoon(runtime::Runtime& rt, QWidget& form, QWidget& control, const std::string& helpid,
                     bool locheckballoons, const std::string& crotflip) {
  if (!locheckballoons) {
    form.setProperty("objBalloon", QString());
    return;
  }
  std::string text = "Help message not found";
  {
    gaprocs::TableUse messages(rt, "", "messages", "callcode");
    if (messages->seek(xbase::Value(helpid)))
      text = messages->getString(rt.vars().flag("pa_altlang") ? "omesage" : "mesage");
  }
  if (form.findChild<HelpBalloonTL*>(kBalloonName, Qt::FindDirectChildrenOnly)) return;
  QPixmapCache::clear();
  form.setProperty("objBalloon", QString(kBalloonName));
  auto* balloon = new HelpBalloonTL(&form);
  // The balloon is a child of the form, while the control may sit deeper, for instance on a page,
  // so its position is converted to the form's coordinates.
  const QRect at(control.mapTo(&form, QPoint(0, 0)), control.size());
  const BalloonPlace place = balloonPlace(crotflip, at, balloon->size());
  balloon->setRotateFlip(place.rotateFlip);
  balloon->move(place.topLeft);
  // The image lies at y 0, so the tops become 20 and 10 instead of 40 and 30. The contents move up
  // because a picture flipped top to bottom has its body at y 4 to 126.
  if (place.insideMoved) balloon->setInsideTops(balloon->image().y() + 20, balloon->image().y() + 10);
  const size_t first = text.find_first_not_of(" \r\n\t");
  // A text of nothing but blanks and line ends becomes empty; the check keeps npos out of substr.
  text = first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(" \r\n\t") - first + 1);
  balloon->setText(runtime::displayText(text));
  balloon->show();
  balloon->raise();
  QPixmapCache::clear();
}

void burstBalloon(QWidget& form) {
  const QString name = form.property("objBalloon").toString();
  // Deleting the widget also detaches it from the form, and when no such child is found, deleting
  // the null pointer does nothing.
  if (!name.isEmpty()) delete form.findChild<HelpBalloonTL*>(name, Qt::FindDirectChildrenOnly);
  form.setProperty("objBalloon", QString());
  QPixmapCache::clear();
}

void getBalloonStatus(runtime::Runtime& rt, QWidget& form, const std::string& formname) {
  form.setProperty("showBalloons", false);
  form.setProperty("objBalloon", QString());
  auto* check = form.findChild<QCheckBox*>("chkballoons");
  // Unchecked is the starting state, and it stays when the screen has no record in balloons or its
  // showthem is false.
  if (check) check->setChecked(false);
  gaprocs::TableUse balloons(rt, "", "balloons", "formname");
  if (balloons->seek(xbase::Value(formname)) && balloons->get("showthem").asLogical() && check)
    check->setChecked(true);
}

}  // namespace g6common
