// The host: preparing the session, running a program, ending with it.
#include "host/host.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include "g6common/formreg.h"
#include "g6common/menus.h"
#include "g6common/shutdown.h"
#include "gaprocs/shutdown.h"
#include "host/menu_nodefile.h"
#include "runtime/session_end.h"
#include "screens/ga000s00.h"
#include "host/database_choice.h"
#include "host/demo_database.h"
#include "runtime/error_traps.h"
#include "runtime/program_registry.h"
#include "runtime/text.h"
#include "xbase/error.h"

namespace host {
namespace {

using xbase::Value;

// Prepares the session, shows the menu window and runs programs from it. prepare settles the
// folders and tables first, then declares the variables, registers the main form and hooks up the
// session's ways out, because the later steps read what the earlier ones set. run launches a
// program and leaves the waiting to the application's event loop: eventFilter notices a window
// going away and queues checkFinished, which brings the menu window back once no program screen is
// left.
std::string folderText(const QString& dir) {
  QString path = QDir(dir).absolutePath();
  if (!path.endsWith('/')) path += '/';
  return runtime::fromQt(path).value_or(path.toStdString());
}

const char* const kMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                 "July",    "August",   "September", "October", "November", "December"};

}  // namespace

void declareHostVariables(runtime::Runtime& rt, const HostSettings& settings,
                          const std::string& programsFolder) {
  runtime::Variables& v = rt.vars();
  v.set("fipath", Value(folderText(settings.databaseFolder)));
  v.set("progspath", Value(programsFolder));
  v.set("stpath", Value(folderText(settings.homeFolder)));
  // Set after the folders, so a settings variable of the same name would replace them, and before
  // the screen size, which is filled in only where these values leave it at zero or less.
  for (const HostVariable& var : settings.variables) v.set(var.name, var.value);
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    if (v.num("scrwidth") <= 0) v.set("scrwidth", Value(screen->size().width()));
    if (v.num("scrheight") <= 0) v.set("scrheight", Value(screen->size().height()));
  }
  runtime::Array mths(12);
  // The runtime array counts from 1, so January goes to element 1 and December to element 12.
  for (int i = 0; i < 12; ++i) mths.at(i + 1) = Value(kMonths[i]);
  v.setArray("mths", std::move(mths));
  v.setArray("DRVS", runtime::Array(1, 4));
  platform::storeDriveMap(v, settings.driveMap);
  v.declare("objThisform");
}

Host::Host(runtime::Runtime& rt, HostSettings settings)
    : rt_(rt), settings_(std::move(settings)), window_(std::make_unique<HostWindow>()) {}

// The callbacks set in prepare capture this host, and the runtime is only referenced here and can
// outlive it, so each callback is taken back or replaced before the members go.
Host::~Host() {
  if (qApp) qApp->removeEventFilter(this);
  // The session's ways out named this host: with it gone they do nothing.
  rt_.traps().setShutdown(nullptr);
  rt_.sessionEnd().removeShutdownHandler();
  rt_.sessionEnd().setQuit([](int) {});
  // Withdrawn only if the runtime still points to this window; services set by someone else stay.
  if (rt_.hostServices() == window_.get()) rt_.setHostServices(nullptr);
}

std::optional<FirstStartResult> Host::prepare() {
  // Relative folders are taken from the folder the host was started in.
  settings_.homeFolder = QDir(settings_.homeFolder).absolutePath();
  // Both folders must be absolute before setCurrent below, or a relative database folder would
  // afterwards be looked up inside the home folder.
  settings_.databaseFolder = QDir(settings_.databaseFolder).absolutePath();
  const QString home = settings_.homeFolder;
  if (!QDir().mkpath(home) || !QDir::setCurrent(home))
    throw xbase::Error(xbase::kInvalidPath, "Cannot use the home folder " + home.toStdString());
  FirstStartResult result;
  result.homeTablesMade = preparePerComputerTables(home.toStdString());
  const std::optional<QString> database = settleDatabaseFolder(rt_.dialogs(), settings_.databaseFolder);
  // The user chose to quit: no variable is declared and no window shown, but the home tables made
  // above remain.
  if (!database) return std::nullopt;
  if (*database != settings_.databaseFolder) {
    settings_.databaseFolder = *database;
    saveDatabaseFolder(settings_);
  }
  for (const std::string& error : settings_.driveMapErrors)
    qWarning("Settings [drives]: %s", error.c_str());
  result.demoDatabaseMade = createDemoDatabase(settings_.databaseFolder.toStdString(), settings_.driveMap);
  std::string programs = folderText(QCoreApplication::applicationDirPath());
  declareHostVariables(rt_, settings_, programs);
  g6common::registerMainForm(rt_, window_.get(), window_.get());
  rt_.vars().set("pudoshutcode", Value(true));
  const std::string edition = rt_.vars().str("varnocode", "I");
  window_->setWindowTitle(edition == "B" ? "Tamrik Varno" : edition == "P" ? "Zoppa Varno Pro" : "Zoppa Varno");
  rt_.traps().setShutdown([this] { screens::fatalShutdown(rt_); });
  // Closes the visible program windows first, then leaves through exit_. That member is read at
  // the time of the call, so setApplicationExit still works after prepare.
  rt_.sessionEnd().setQuit([this](int status) {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w != window_.get() && w->isVisible()) w->close();
    exit_(status);
  });
  rt_.sessionEnd().setShutdownHandler([this] { g6common::MYshutdown(rt_); });
  window_->setOnClose([this] { rt_.sessionEnd().userLeaves(); });
  // The menu window: as large as the user left it, else half the display.
  if (const std::optional<gaprocs::FormPlace> size = gaprocs::savedMenuSize(rt_)) {
    window_->move(size->left, size->top);
    window_->resize(size->width, size->height);
  } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
    window_->resize(screen->availableSize() * 3 / 4);
  }
  // This table is not made by preparePerComputerTables, so its name is added to the result here.
  if (makeMenuNodefile(home.toStdString())) result.homeTablesMade.push_back("nodefile");
  g6common::DoOtherMenu(rt_);
  window_->show();
  return result;
}

bool Host::run(const std::string& code) {
  qApp->installEventFilter(this);
  // Set before the launch so that windows closing while the program starts are noticed too.
  running_ = true;
  if (!g6common::doProgramfromMenu(rt_, code + ".exe") || !programScreensOpen()) {
    running_ = false;
    return false;
  }
  return true;
}

// Tool tips and popups are top-level widgets as well, but they do not keep a program open.
bool Host::programScreensOpen() const {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != window_.get() && w->isVisible() && w->isWindow() &&
        w->windowType() != Qt::ToolTip && w->windowType() != Qt::Popup)
      return true;
  return false;
}

// Installed on the application, so it sees the events of every widget. It only observes: the
// result comes from the base class and no event is held back. checkQueued_ folds several closing
// windows into one check.
bool Host::eventFilter(QObject* watched, QEvent* event) {
  if (running_ && watched != window_.get() && (event->type() == QEvent::Hide || event->type() == QEvent::Close) &&
      watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow() && !checkQueued_) {
    checkQueued_ = true;
    // During the Close event the window still counts as visible, so the check waits until control
    // is back in the event loop.
    QTimer::singleShot(0, this, &Host::checkFinished);
  }
  return QObject::eventFilter(watched, event);
}

void Host::checkFinished() {
  // Cleared before the early return, or no later closing window could queue a check.
  checkQueued_ = false;
  if (rt_.sessionEnd().ended() || programScreensOpen()) return;
  // Control returns to the menu window, whose menu can run the next program.
  window_->show();
  window_->raise();
  window_->activateWindow();
  emit finished();
}

}  // namespace host
