// The calendar's small widgets: caltextbox, a text box that never takes the
// focus and ignores keys (cell texts and the month caption), and calday, one
// cell of the month grid: the day number or weekday initial `txtDay`, a
// one-character mark `txtOverlay` and a transparent button `CALBUTTON1` over
// the cell that reports a press.
#pragma once

#include <QLineEdit>
#include <QWidget>

class QPushButton;

namespace claslibs {

class caltextbox : public QLineEdit {
  Q_OBJECT
 public:
  explicit caltextbox(QWidget* parent = nullptr);
 protected:
  void keyPressEvent(QKeyEvent* e) override;
};

class calday : public QWidget {
  Q_OBJECT

 public:
  explicit calday(QWidget* parent = nullptr);

  // What the cell shows, with its colours (the suite's colour numbers).
  void display(const QString& day, const QString& overlay, int dayColour, int overlayColour, int backColour);
  QString dayText() const;
  int backColour() const { return backColour_; }
  caltextbox* txtDay() const { return txtDay_; }
  QPushButton* button() const { return button_; }

 signals:
  void pressed();

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  caltextbox* txtDay_;
  caltextbox* txtOverlay_;
  QPushButton* button_;
  int backColour_ = -1;
};

}  // namespace claslibs
