// Modal screen running with test hooks.
#include "runtime/screen_runner.h"

#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <iostream>

#include "runtime/variables.h"

namespace runtime {

namespace {

// Ends a local event loop when the watched widget is hidden or closed.
class HideWatcher : public QObject {
 public:
  HideWatcher(QWidget& w, QEventLoop& loop) : loop_(loop) { w.installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Hide || e->type() == QEvent::Close) QTimer::singleShot(0, &loop_, [this] { loop_.quit(); });
    return false;
  }
 private:
  QEventLoop& loop_;
};

bool sameName(const std::string& a, const QString& b) {
  return Variables::normalise(a) == Variables::normalise(b.toStdString());
}

}  // namespace

void ScreenRunner::driveNext(Driver driver, std::string expectedName) {
  hooks_.push_back(Hook{std::move(expectedName), std::move(driver), std::nullopt});
}

void ScreenRunner::replaceNext(int result, Driver effect, std::string expectedName) {
  hooks_.push_back(Hook{std::move(expectedName), std::move(effect), result});
}

void ScreenRunner::fail(const std::string& what) {
  if (strict_) strict_(what);
  else std::cerr << "ScreenRunner: " << what << '\n';
}

std::vector<QWidget*> ScreenRunner::running() const { return running_; }

void ScreenRunner::closeAll() {
  std::vector<QPointer<QWidget>> open(running_.rbegin(), running_.rend());
  for (const QPointer<QWidget>& w : open) {
    if (!w) continue;
    if (auto* d = qobject_cast<QDialog*>(w.data())) d->reject();
    else w->close();
  }
}

int ScreenRunner::runModal(QWidget& screen) {
  const QString name = screen.objectName();
  history_.push_back(name.toStdString());

  if (!hooks_.empty()) {
    Hook hook = std::move(hooks_.front());
    hooks_.pop_front();
    if (!hook.expectedName.empty() && !sameName(hook.expectedName, name)) {
      fail("modal screen \"" + name.toStdString() + "\" opened where \"" + hook.expectedName + "\" was expected");
      return QDialog::Rejected;
    }
    if (hook.cannedResult) {
      if (hook.driver) hook.driver(screen);
      return *hook.cannedResult;
    }
    return exec(screen, hook.driver);
  }
  if (replacer_) {
    if (std::optional<int> r = replacer_(screen)) return *r;
  }
  if (strict_) {
    fail("unexpected modal screen \"" + name.toStdString() + "\"");
    return QDialog::Rejected;
  }
  return exec(screen, {});
}

int ScreenRunner::exec(QWidget& screen, const Driver& driver) {
  running_.push_back(&screen);
  struct Pop {
    ScreenRunner& r;
    ~Pop() { r.running_.pop_back(); }
  } pop{*this};

  QPointer<QWidget> guard(&screen);
  if (driver) {
    QTimer::singleShot(0, &screen, [this, guard, driver] {
      driver(*guard);
      if (guard && guard->isVisible()) {
        fail("modal screen \"" + guard->objectName().toStdString() + "\" was left open by its test driver");
        if (auto* d = qobject_cast<QDialog*>(guard.data())) d->reject();
        else guard->close();
      }
    });
  }

  if (auto* dialog = qobject_cast<QDialog*>(&screen)) return dialog->exec();

  QEventLoop loop;
  HideWatcher watcher(screen, loop);
  QObject::connect(&screen, &QObject::destroyed, &loop, &QEventLoop::quit);
  screen.setWindowModality(Qt::ApplicationModal);
  screen.show();
  loop.exec();
  if (!guard) return 0;
  QVariant r = guard->property("modalResult");
  return r.isValid() ? r.toInt() : 0;
}

}  // namespace runtime
