// The close flags of a "Close" button; see close_flags.h.
#include "screens/close_flags.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPointer>

namespace screens {
namespace {

// Turns a right press or a wheel turn on the button into a session flag and then closes the
// screen. Other events pass through, so a left click works as usual. The button is the filter's
// parent and deletes it, so no caller keeps a pointer; the runtime is held by reference and must
// outlive the button.
class CloseFlags : public QObject {
 public:
  CloseFlags(QAbstractButton& close, QWidget& screen, runtime::Runtime& rt)
      : QObject(&close), screen_(&screen), rt_(rt) {
    close.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    const bool rightClick = e->type() == QEvent::MouseButtonPress &&
                            static_cast<QMouseEvent*>(e)->button() == Qt::RightButton;
    if (!rightClick && e->type() != QEvent::Wheel) return false;
    // Set before closing, so code that runs during or after the close already sees the flag.
    rt_.vars().set(rightClick ? "getoutprog" : "goscreen1", xbase::Value(true));
    // The guarded pointer is null once the screen has been deleted.
    if (screen_) screen_->close();
    return true;
  }

 private:
  QPointer<QWidget> screen_;
  runtime::Runtime& rt_;
};

}  // namespace

void watchCloseFlags(QAbstractButton& close, QWidget& screen, runtime::Runtime& rt) {
  new CloseFlags(close, screen, rt);
}

}  // namespace screens
