// The photo viewer GA628S04; see ga628s04.h.
#include "screens/ga628s04.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "runtime/error_traps.h"
#include "screens/controls.h"
#include "screens/data_pictures.h"

namespace screens {

// Shows one photo as large as the window allows and closes on a click, a wheel turn over the Close
// button, or Esc. The constructor builds the controls and start() runs the frame's load and init()
// inside the error guard. fit() does the drawing: it runs at construction, in init() and again on
// each resize, so the picture follows the window. The path box doubles as a state flag, because
// fit() draws the background picture while that box is empty.
GA628S04::GA628S04(runtime::Runtime& rt, QString photoPath, QWidget* parent)
    : ScreenFrame(rt, "GA628S04", Parts{false}, parent), path_(std::move(photoPath)) {
  setWindowTitle("Pot Photos- GA628S04");
  // A title bar without close, minimise or maximise buttons.
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
  auto* top = new QVBoxLayout(this);
  image_ = named(new QLabel(this), "Image1");
  image_->setAccessibleName("Photo");
  image_->setAlignment(Qt::AlignCenter);
  image_->setCursor(Qt::CrossCursor);
  image_->setMinimumSize(64, 48);
  // A label's size hint follows its pixmap. Ignoring it keeps a large picture from pushing the
  // layout wider, which would resize the label and start another fit().
  image_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  pathText_ = readOnly(this, "pathxname");
  pathText_->setAccessibleName("Photo file");
  close_ = button(this, "cmdclose", "Clo&se");
  close_->setToolTip("Close the photo (right click: close the program; wheel: back to the first screen)");
  top->addWidget(image_, 1);
  auto* foot = new QHBoxLayout;
  foot->addWidget(pathText_, 1);
  foot->addWidget(close_);
  top->addLayout(foot);
  image_->installEventFilter(this);
  close_->installEventFilter(this);
  connect(close_, &QPushButton::clicked, this, [this] { guarded([&] { closeWith(nullptr); }); });
  fit();   // the background picture until the photo is set
}

GA628S04::~GA628S04() = default;

bool GA628S04::start() {
  return rt().traps().guard([&] {
    frameLoad();
    init();
  });
}

void GA628S04::init() {
  // Trimmed before it reaches the box, so a path of blanks counts as no photo.
  path_ = path_.trimmed();
  pathText_->setText(path_);
  fit();
  // Maximised; the whole available screen also where no window manager maximises it.
  if (const QScreen* shown = screen()) setGeometry(shown->availableGeometry());
  setWindowState(windowState() | Qt::WindowMaximized);
  frameEndInit();
}

void GA628S04::fit() {
  // Tests the box and not path_: during construction path_ is already filled, but the box stays
  // empty until init().
  const bool photoSet = !pathText_->text().isEmpty();
  const QString file = photoSet ? path_ : dataPicture("backgrnd.jpg");
  problem_.clear();
  if (file.isEmpty()) {
    image_->clear();
    return;
  }
  const FittedPicture picture = pictures_.get(file, image_->contentsRect().size());
  if (picture.ok()) {
    image_->setPixmap(picture.pixmap);
  } else {
    image_->clear();
    // A background that cannot be drawn just leaves the area blank; a photo that fails puts its
    // file name and problem in the picture's place, as in "rose.jpg: not a picture".
    if (photoSet) {
      problem_ = picture.problem;
      image_->setText(QFileInfo(file).fileName() + ": " + picture.problem);
    }
  }
}

void GA628S04::closeWith(const char* flag) {
  if (flag) rt().vars().set(flag, xbase::Value(true));
  close();
}

// Returning true swallows the event, so a right press on Close never reaches the button itself. A
// left press there falls through to the normal click.
bool GA628S04::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::MouseButtonPress) {
    const Qt::MouseButton b = static_cast<QMouseEvent*>(e)->button();
    if (watched == image_ && (b == Qt::LeftButton || b == Qt::RightButton)) {
      guarded([&] { closeWith(nullptr); });
      return true;
    }
    if (watched == close_ && b == Qt::RightButton) {
      guarded([&] { closeWith("getoutprog"); });
      return true;
    }
  } else if (e->type() == QEvent::Wheel && watched == close_) {
    guarded([&] { closeWith("goscreen1"); });
    return true;
  }
  return ScreenFrame::eventFilter(watched, e);
}

void GA628S04::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    close_->click();   // Close is the cancel button
    return;
  }
  ScreenFrame::keyPressEvent(e);
}

void GA628S04::resizeEvent(QResizeEvent* e) {
  ScreenFrame::resizeEvent(e);
  fit();
}

void GA628S04::closeEvent(QCloseEvent* e) {
  frameDestroy();
  e->accept();
}

}  // namespace screens
