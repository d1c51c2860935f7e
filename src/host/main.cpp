// zoppavarno: the host program. Reads the settings, prepares the session and
// runs the containers program GA628; when its browser closes the menu window
// stays, and the program ends when the menu window is closed or EXIT chosen.
//
//   zoppavarno [--db DIR] [--home DIR] [--settings FILE] [--help] [--version]
//
// The command line is read before the application object exists, so --help,
// --version and a usage error need no display.
#include <QApplication>
#include <QMessageBox>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

#include "host/host.h"
#include "runtime/session_end.h"
#include "runtime/qt_message_service.h"
#include "screens/web_engine_setup.h"
#include "xbase/error.h"

namespace {

// With ZOPPAVARNO_QUIT_WHEN_SHOWN set, the program ends once the browser
// window has been painted for the first time, at once and without tearing
// anything down: the start-up benchmark times whole runs from start to the
// window shown. Nothing is written during start-up that would need it.
class QuitWhenShown : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && watched->objectName() == "GA628S01" && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->isWindow())
      QMetaObject::invokeMethod(qApp, [] { std::_Exit(0); }, Qt::QueuedConnection);
    return false;
  }
};

// Answers --help, --version and usage errors; the exit code when the program
// is to stop here, -1 when it is to start.
int answerCommandLine(const host::CommandLine& cmd) {
  if (cmd.help) {
    std::fputs(qPrintable(cmd.usage), stdout);
    return 0;
  }
  if (cmd.version) {
    std::printf("zoppavarno %s\n", qPrintable(host::programVersion()));
    return 0;
  }
  if (!cmd.error.isEmpty()) {
    std::fprintf(stderr, "zoppavarno: %s\n%s", qPrintable(cmd.error), qPrintable(cmd.usage));
    return 2;
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  const host::CommandLine cmd = host::parseCommandLine(host::argumentsOf(argc, argv));
  if (const int code = answerCommandLine(cmd); code >= 0) return code;

  screens::prepareWebEngine();
  QApplication app(argc, argv);
  QuitWhenShown quitWhenShown;
  if (qEnvironmentVariableIsSet("ZOPPAVARNO_QUIT_WHEN_SHOWN")) app.installEventFilter(&quitWhenShown);
  QApplication::setApplicationVersion(host::programVersion());
  QApplication::setDesktopFileName("org.zoppavarno.Pots");  // data/org.zoppavarno.Pots.desktop

  QApplication::setApplicationName("zoppavarno");
  QApplication::setQuitOnLastWindowClosed(false);

  host::HostSettings settings = host::loadSettings(cmd.settingsFile.value_or(host::defaultSettingsFile()));
  host::applyOverrides(settings, cmd);

  runtime::Runtime rt(std::make_unique<runtime::QtMessageService>());
  host::Host h(rt, settings);
  try {
    if (!h.prepare()) return 0;  // the user chose to quit over the database folder
  } catch (const xbase::Error& e) {
    QMessageBox::critical(nullptr, "Zoppa Varno", QString::fromLocal8Bit(e.what()));
    return 1;
  }
  host::addSuitePrograms(rt.programs());
  // The menu window stays up even when the program could not start; an error
  // that ended the session while the program started gives its status.
  h.run("GA628");
  if (rt.sessionEnd().ended()) return rt.sessionEnd().status();
  return app.exec();
}
