// The host: the stand-in for the suite's menu program. It makes the home folder
// the current folder, sets up the per-computer tables and (on first start) the
// demo database and the menu table, declares the host session variables,
// registers its main form "MAINFORM" in the form register, shows it as the
// menu window and runs a program through the program registry. When the
// program's last screen has closed the menu window takes over again; the
// session ends when the menu window is closed (MYshutdown), on EXIT, or
// through the error trap's fatal path (exit status 3).
//
//   runtime::Runtime rt(std::make_unique<runtime::QtMessageService>());
//   host::Host h(rt, settings);
//   if (!h.prepare()) return 0;          // the user quit over the database folder
//   addSuitePrograms(rt.programs());
//   h.run("GA628");
//   return app.exec();                  // the session's end status
#pragma once

#include <QCoreApplication>
#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "host/first_start.h"
#include "host/host_settings.h"
#include "host/host_window.h"
#include "runtime/program_registry.h"
#include "runtime/runtime.h"

namespace host {

// Declares every host session variable: the settings' variables, `fipath` and
// `progspath` (folders ending in a separator), `stpath`, the screen size when
// the settings leave it 0, the month names `mths`, the drive table `DRVS` and
// `objThisform`.
void declareHostVariables(runtime::Runtime& rt, const HostSettings& settings,
                          const std::string& programsFolder);

// Registers every program this host can run (GA628, the containers program).
void addSuitePrograms(runtime::ProgramRegistry& programs);

class Host : public QObject {
  Q_OBJECT
 public:
  Host(runtime::Runtime& rt, HostSettings settings);
  ~Host() override;

  // Makes the home folder and makes it current, makes its missing tables,
  // settles the database folder (database_choice.h: a folder that cannot be
  // used is asked about, another folder chosen is saved in the settings file),
  // makes the demo database when the folder does not exist, declares the host
  // variables, registers the main form, sets the ways out of the session (the
  // error trap's fatal path, MYshutdown on closing the menu window) and shows
  // the menu window with its menu bar. nullopt when the user chose to quit.
  // Errors: xbase::Error from the engine (a folder that cannot be made is 202).
  std::optional<FirstStartResult> prepare();

  // Runs the program; false when the registry could not launch it or it left
  // no screen open (the host then has nothing to wait for).
  bool run(const std::string& code);

  HostWindow& window() { return *window_; }
  // How the session's end leaves the application once the program's windows
  // are closed: QCoreApplication::exit by default, which ends main's event
  // loop with the status. Tests record the status instead (an exit with no
  // loop running would make every later local event loop return at once).
  void setApplicationExit(std::function<void(int status)> exit) { exit_ = std::move(exit); }
  const HostSettings& settings() const { return settings_; }
  // True while any window other than the host's own is shown.
  bool programScreensOpen() const;

 signals:
  // The program's last screen has closed and the menu window is up again
  // (not after the session has ended).
  void finished();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void checkFinished();

  runtime::Runtime& rt_;
  HostSettings settings_;
  std::unique_ptr<HostWindow> window_;
  std::function<void(int)> exit_ = [](int status) { QCoreApplication::exit(status); };
  bool running_ = false;
  bool checkQueued_ = false;
};

}  // namespace host
