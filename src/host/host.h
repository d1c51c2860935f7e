// The host: the stand-in for the suite's menu program. It makes the home folder
// the current folder, sets up the per-computer tables and (on first start) the
// demo database, declares the host session variables, registers its main form
// "MAINFORM" in the form register and runs a program through the program
// registry. It ends when the program's last screen has closed.
//
//   runtime::Runtime rt(std::make_unique<runtime::QtMessageService>());
//   host::Host h(rt, settings);
//   if (!h.prepare()) return 0;          // the user quit over the database folder
//   addSuitePrograms(rt.programs());
//   if (h.run("GA628")) app.exec();
#pragma once

#include <QObject>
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
  // variables, registers the main form and sets the error trap's shutdown (it
  // closes every other window and emits finished()). nullopt when the user chose to quit.
  // Errors: xbase::Error from the engine (a folder that cannot be made is 202).
  std::optional<FirstStartResult> prepare();

  // Runs the program; false when the registry could not launch it or it left
  // no screen open (the host then has nothing to wait for).
  bool run(const std::string& code);

  HostWindow& window() { return *window_; }
  const HostSettings& settings() const { return settings_; }
  // True while any window other than the host's own is shown.
  bool programScreensOpen() const;

 signals:
  // The program's last screen has closed: the host ends.
  void finished();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void checkFinished();

  runtime::Runtime& rt_;
  HostSettings settings_;
  std::unique_ptr<HostWindow> window_;
  bool running_ = false;
  bool checkQueued_ = false;
};

}  // namespace host
