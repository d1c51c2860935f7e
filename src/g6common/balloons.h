// Help balloons: a cartoon speech balloon put next to one control of a
// screen, holding a short help text from `messages`. At most one balloon is
// on a screen at a time; the table `balloons` (order `formname`) holds per
// screen whether it shows balloons, and a screen offering the choice has the
// check box `chkballoons`.
//
//   g6common::getBalloonStatus(rt, *this, "GA628S02");
//   g6common::showHelpballoon(rt, *this, *potde, "GA628S0201", chk->isChecked(), "TL");
//   g6common::burstBalloon(*this);
#pragma once

#include <QLabel>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <string>

#include "runtime/runtime.h"

namespace g6common {

// The balloon object, added to a screen under the name "BGimg": a picture
// `image1` of a balloon whose tail points to the top left, turned by its
// rotate-flip setting, a text box `balloontxt` and a shape `shape1` (the
// balloon's inner frame).
class HelpBalloonTL : public QWidget {
  Q_OBJECT

 public:
  explicit HelpBalloonTL(QWidget* parent);

  static constexpr QSize kSize{240, 150};
  // The standard rotate-and-flip types: 0 none, 2 turned 180 degrees,
  // 4 mirrored left to right, 6 mirrored top to bottom.
  void setRotateFlip(int rotateFlip);
  int rotateFlip() const { return rotateFlip_; }
  void setText(const QString& text);
  // The tops of the text box and the shape inside the balloon.
  void setInsideTops(int textTop, int shapeTop);
  QLabel& image() { return *image_; }
  QLabel& text() { return *text_; }
  QWidget& shape() { return *shape_; }

 private:
  QLabel* image_;
  QLabel* text_;
  QWidget* shape_;
  int rotateFlip_ = 0;
};

// The placement of a balloon of `balloon` size at a control whose geometry on
// the screen is `control`, by placement code ("BR", "BL", "BLL", "TR", "TRT",
// "TLL", anything else): the balloon's top left corner, the picture's
// rotate-flip value, and whether the text and the shape move down inside it.
struct BalloonPlace {
  QPoint topLeft;
  int rotateFlip = 0;
  bool insideMoved = false;
};
BalloonPlace balloonPlace(const std::string& code, const QRect& control, QSize balloon);

// Shows the help text of `helpid` (the second-language text with `pa_altlang`)
// in a balloon at `control` of `form`, placed by `crotflip`; only with
// `locheckballoons` true (otherwise `objBalloon` is cleared). A balloon
// already on the screen stays as it is. A key without a record shows
// "Help message not found".
void showHelpballoon(runtime::Runtime& rt, QWidget& form, QWidget& control, const std::string& helpid,
                     bool locheckballoons, const std::string& crotflip);
// Removes the screen's balloon; clears `objBalloon`.
void burstBalloon(QWidget& form);
// Gives the screen its balloon properties (showBalloons false, objBalloon
// empty) and sets its check box chkballoons from `balloons`.
void getBalloonStatus(runtime::Runtime& rt, QWidget& form, const std::string& formname);

}  // namespace g6common
