// calmonthmover, the caption of the month shown with a back and a next
// button: the caption box `txtDateCaption` ("February 2025"; in day mode the
// date as DTOS, in year mode the year) and the buttons `Calxpbutton1` (back)
// and `Calxpbutton2` (next), each a calxpbutton: a flat arrow that takes the
// highlight colour and a one-pixel border while the mouse is over it.
// Back and next move the engine's month by one day, month or year
// (`movertype` 1, 2, 3), rebuild the month and refresh the caption and grid.
#pragma once

#include <QWidget>

#include "claslibs/calcolors.h"

namespace claslibs {

class calengine;
class calgrid;
class caltextbox;

class calxpbutton : public QWidget {
  Q_OBJECT
 public:
  calxpbutton(Qt::ArrowType arrow, QWidget* parent = nullptr);
  int highlightcolor = kOrange;
  bool hovered() const { return hovered_; }

 signals:
  void clicked();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;

 private:
  Qt::ArrowType arrow_;
  bool hovered_ = false;
};

class calmonthmover : public QWidget {
  Q_OBJECT

 public:
  enum MoverType { Day = 1, Month = 2, Year = 3 };
  explicit calmonthmover(QWidget* parent = nullptr);

  int movertype = Month;
  // Links the mover to the engine and grid it moves, and sets the caption.
  void link(calengine* engine, calgrid* grid);
  void setcaption();
  void setHighlightcolor(int colour);
  void setCaptionColour(int colour);
  void setShowmovers(bool show);
  bool showmovers() const { return showmovers_; }
  // One step back (-1) or on (+1), as the two buttons do.
  void move(int direction);
  QString caption() const;

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  calengine* engine_ = nullptr;
  calgrid* grid_ = nullptr;
  caltextbox* caption_;
  calxpbutton* back_;
  calxpbutton* next_;
  bool showmovers_ = true;
};

}  // namespace claslibs
