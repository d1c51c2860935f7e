// Wait notes: one frameless label window, reused for every note.
#include "runtime/wait_notes.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QTimer>

#include "runtime/text.h"

namespace runtime {

namespace {

// Ends a loop on a key press or a mouse click on the note.
class KeyWatcher : public QObject {
 public:
  explicit KeyWatcher(QEventLoop& loop) : loop_(loop) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::KeyPress || e->type() == QEvent::MouseButtonPress) {
      loop_.quit();
      return true;
    }
    return false;
  }
 private:
  QEventLoop& loop_;
};

}  // namespace

WaitNotes::WaitNotes() = default;
WaitNotes::~WaitNotes() = default;

QWidget* WaitNotes::window() const { return label_.get(); }

void WaitNotes::ensureWindow() {
  if (label_) return;
  label_ = std::make_unique<QLabel>();
  label_->setObjectName("waitNote");
  label_->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  label_->setFrameStyle(QFrame::Box | QFrame::Plain);
  label_->setMargin(6);
  label_->setAutoFillBackground(true);
  QPalette p = label_->palette();
  p.setColor(QPalette::Window, QColor(255, 255, 225));
  p.setColor(QPalette::WindowText, Qt::black);
  label_->setPalette(p);
  label_->setFocusPolicy(Qt::StrongFocus);
}

void WaitNotes::show(const std::string& text, int timeoutMs) {
  ensureWindow();
  current_ = text;
  history_.push_back(text);
  const int mine = ++generation_;
  label_->setText(displayText(text));
  label_->adjustSize();
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect area = screen->availableGeometry();
    label_->move(area.right() - label_->width() - 20, area.top() + 20);
  }
  label_->show();
  if (timeoutMs > 0)
    QTimer::singleShot(timeoutMs, label_.get(), [this, mine] {
      if (generation_ == mine) clear();
    });
}

void WaitNotes::showUntilKey(const std::string& text) {
  show(text);
  if (keyWaiter_) {
    keyWaiter_(text);
  } else {
    QEventLoop loop;
    KeyWatcher watcher(loop);
    label_->installEventFilter(&watcher);
    qApp->installEventFilter(&watcher);
    label_->activateWindow();
    label_->setFocus();
    loop.exec();
    qApp->removeEventFilter(&watcher);
    label_->removeEventFilter(&watcher);
  }
  clear();
}

void WaitNotes::clear() {
  ++generation_;
  current_.clear();
  if (label_) label_->hide();
}

}  // namespace runtime
