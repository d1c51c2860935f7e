// Qt test helpers (see qt_helpers.h).
#include "support/qt/qt_helpers.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>
#include <memory>

#include "runtime/scripted_dialogs.h"
#include "runtime/wait_notes.h"

namespace testsupport {

// Connects the scripted run-time to GoogleTest: this function is the callback given to the
// messages, the strict screen runner and the dialogs, so a surprise in one of them becomes a
// non-fatal failure and the test goes on. The other helpers search an object tree, poll for a
// modal widget from a timer, and run pdftotext as a child process.
void reportFailure(const std::string& what) { ADD_FAILURE() << what; }

TestRuntime::TestRuntime() {
  auto messages = std::make_unique<runtime::ScriptedMessages>(reportFailure);
  // Taken before the move below, which leaves the local pointer empty.
  messages_ = messages.get();
  rt_ = std::make_unique<runtime::Runtime>(std::move(messages));
  rt_->screens().setStrict(reportFailure);
  rt_->setDialogs(std::make_unique<runtime::ScriptedDialogs>(reportFailure));  // unscripted: a failure, not a hang
  rt_->waitNotes().setKeyWaiter([](const std::string&) {});
}

TestRuntime::~TestRuntime() {
  messages_->verifyDone();
  if (size_t left = rt_->screens().pendingHooks())
    ADD_FAILURE() << left << " scripted modal screen(s) never opened";
}

runtime::ScreenRunner& TestRuntime::screens() { return rt_->screens(); }

QObject* findNamed(const QObject& parent, const QString& name) {
  for (QObject* o : parent.findChildren<QObject*>())
    if (o->objectName().compare(name, Qt::CaseInsensitive) == 0) return o;
  return nullptr;
}

void whenNextModal(std::function<void(QWidget&)> callback, int waitMs) {
  // A timer still fires inside the nested event loop of a modal exec(), where the test's own code
  // is blocked.
  auto* timer = new QTimer(qApp);
  auto started = std::make_shared<QElapsedTimer>();
  started->start();
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, started, callback = std::move(callback), waitMs] {
    QWidget* w = QApplication::activeModalWidget();
    if (w && w->isVisible()) {
      // Stopped before the callback runs: a callback that enters an event loop would otherwise be
      // called again by the next tick.
      timer->stop();
      timer->deleteLater();
      callback(*w);
    } else if (started->elapsed() > waitMs) {
      timer->stop();
      timer->deleteLater();
      ADD_FAILURE() << "no modal widget appeared";
    }
  });
  timer->start();
}

std::string pdfText(const std::string& pdfPath) {
  QProcess p;
  p.start("pdftotext", {"-layout", QString::fromStdString(pdfPath), "-"});
  // waitForFinished also gives false when the program could not be started.
  if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
  QString text = QString::fromUtf8(p.readAllStandardOutput());
  text.replace(QChar(0xFB01), "fi").replace(QChar(0xFB02), "fl").replace(QChar(0xFB03), "ffi")
      .replace(QChar(0xFB00), "ff").replace(QChar(0xFB04), "ffl");
  return text.toStdString();
}

}  // namespace testsupport
