// GA628S04, the photo viewer: one photo as large as the screen allows, its
// full path beneath, closed by almost any mouse action. The browser's photo
// panel opens it modally with the path of the picture it shows.
//
// Controls (objectName): Image1 (the photo fitted keeping its proportions;
// the background picture bmps/backgrnd.jpg until a photo is set; a cross-hair
// pointer; a click or right click closes the viewer), pathxname (the path),
// cmdclose "Close" (the cancel button, so Esc presses it; a right click sets
// `getoutprog`, a wheel turn over it sets `goscreen1`, each then closes).
// The frame's steps apply, without window shade or "Tutorial" button.
#pragma once

#include "screens/photo_picture.h"
#include "screens/screen_frame.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace screens {

class GA628S04 : public ScreenFrame {
  Q_OBJECT

 public:
  // `photoPath`: the full path of the photo file.
  GA628S04(runtime::Runtime& rt, QString photoPath, QWidget* parent = nullptr);
  ~GA628S04() override;

  // Load and Init inside the error guard; false when they did not run to their end.
  bool start();

  // What Image1 shows now: the photo's problem ("not a picture") when it could
  // not be shown, else empty.
  const QString& problem() const { return problem_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void init();
  void fit();                       // the photo (or the background) fitted to Image1
  void closeWith(const char* flag); // sets the close flag (if any) and closes

  QString path_;
  QString problem_;
  QLabel* image_ = nullptr;
  QLineEdit* pathText_ = nullptr;
  QPushButton* close_ = nullptr;
  PictureCache pictures_{2};
};

}  // namespace screens
