// Drawings of demo containers: a pot, a box or a basket outline filled with
// the container's colour, over a soil line, with the description beneath.
#include "host/demo_photos.h"

#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>

namespace host {
namespace {

// Draws small pictures of plant containers and saves them as image files named after their
// container codes. writeDemoPictures walks kDrawings, draw paints each entry on its own 640 x 480
// image, and outline supplies the body's path. The rim heights in draw repeat the offsets used in
// outline, so a change to a shape's geometry has to be made in both.
enum class Shape { Pot, Box, Basket, Trough };

struct Drawing {
  int potcd;
  Shape shape;
  QColor colour;
  const char* caption;
};

// Each potcd becomes a file name, so it must stay unique: a second entry with the same code would
// overwrite the first picture.
const Drawing kDrawings[] = {
    {2, Shape::Pot, QColor(196, 98, 45), "Rolled-rim pot, 30 cm"},
    {5, Shape::Pot, QColor(205, 120, 60), "Italian lemon pot, 45 cm"},
    {6, Shape::Box, QColor(160, 82, 45), "Cedar window box, kitchen"},
    {12, Shape::Basket, QColor(181, 140, 90), "Wicker hanging basket, 35 cm"},
    {18, Shape::Pot, QColor(0, 71, 171), "Cobalt glazed pot, 40 cm"},
    {21, Shape::Trough, QColor(200, 180, 140), "Stone sink trough"},
    {35, Shape::Pot, QColor(25, 25, 112), "Large glazed urn"},
};

QPainterPath outline(Shape shape, const QRectF& r) {
  QPainterPath p;
  switch (shape) {
    case Shape::Pot:
      p.moveTo(r.left(), r.top());
      p.lineTo(r.right(), r.top());
      // The sides taper by 15% of the width: with the 240 wide body of draw that is 36 on each
      // side, so the base runs from 236 to 404.
      p.lineTo(r.right() - r.width() * 0.15, r.bottom());
      p.lineTo(r.left() + r.width() * 0.15, r.bottom());
      p.closeSubpath();
      p.addRect(QRectF(r.left() - 8, r.top() - 18, r.width() + 16, 22));
      break;
    case Shape::Box:
      p.addRect(QRectF(r.left() - 40, r.top() + r.height() * 0.4, r.width() + 80, r.height() * 0.6));
      break;
    case Shape::Basket:
      p.moveTo(r.left(), r.top() + 30);
      // The ellipse is centred on top + 30, where the path starts. Qt counts angles anticlockwise
      // from three o'clock, so 180 plus a sweep of 180 follows the lower half. For draw's body the
      // lowest point is 170 + 133 = 303, which leaves the basket hanging above the ground at 330.
      p.arcTo(QRectF(r.left(), r.top() + 30 - r.height() * 0.7, r.width(), r.height() * 1.4), 180, 180);
      p.closeSubpath();
      break;
    case Shape::Trough:
      p.addRoundedRect(QRectF(r.left() - 30, r.top() + r.height() * 0.35, r.width() + 60, r.height() * 0.65), 10, 10);
      break;
  }
  return p;
}

QImage draw(const Drawing& d) {
  QImage image(640, 480, QImage::Format_RGB32);
  image.fill(QColor(236, 242, 230));
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillRect(QRectF(0, 330, 640, 150), QColor(120, 96, 70));  // the ground
  // The bottom, 140 + 190 = 330, is the top of the ground strip, so the pot, box and trough stand
  // on it.
  const QRectF body(200, 140, 240, 190);
  if (d.shape == Shape::Basket) {
    painter.setPen(QPen(QColor(60, 60, 60), 3));
    painter.drawLine(QPointF(320, 20), QPointF(body.left() + 10, body.top() + 30));
    painter.drawLine(QPointF(320, 20), QPointF(body.right() - 10, body.top() + 30));
  }
  painter.setPen(QPen(d.colour.darker(150), 3));
  painter.setBrush(d.colour);
  painter.drawPath(outline(d.shape, body));
  painter.setBrush(QColor(46, 125, 50));  // a little green above the rim
  painter.setPen(Qt::NoPen);
  // Must match the top edge that outline gives the shape; for the box that is 140 + 76 = 216.
  const double rim = d.shape == Shape::Box      ? body.top() + body.height() * 0.4
                   : d.shape == Shape::Trough ? body.top() + body.height() * 0.35
                   : d.shape == Shape::Basket ? body.top() + 30
                                              : body.top() - 18;
  for (int i = 0; i < 5; ++i) painter.drawEllipse(QPointF(250 + i * 35, rim - 8 - (i % 2) * 12), 26, 20);
  if (QGuiApplication::instance()) {  // text needs the fonts of a running application
    painter.setPen(QColor(250, 250, 250));
    QFont font = painter.font();
    font.setPointSize(18);
    painter.setFont(font);
    painter.drawText(QRectF(0, 400, 640, 60), Qt::AlignCenter, QString::fromUtf8(d.caption));
  }
  return image;
}

}  // namespace

std::vector<DemoPicture> writeDemoPictures(const std::string& folder) {
  std::vector<DemoPicture> out;
  const QString dir = QString::fromStdString(folder);
  if (!QDir().mkpath(dir)) return out;
  const bool jpeg = QImageWriter::supportedImageFormats().contains("jpg");
  const std::string type = jpeg ? "jpg" : "png";
  for (const Drawing& d : kDrawings) {
    // Codes below ten are padded to two digits: 2 gives POT02 and 12 gives POT12.
    const std::string name = "POT" + std::string(d.potcd < 10 ? "0" : "") + std::to_string(d.potcd);
    const QString path = dir + "/" + QString::fromStdString(name + "." + type);
    if (draw(d).save(path, type.c_str())) out.push_back({d.potcd, name, type});
  }
  return out;
}

}  // namespace host
