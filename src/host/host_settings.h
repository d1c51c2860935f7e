// The host's settings: the two folders and every session variable that the
// suite's menu hands to the programs it runs. They come from an INI file in the
// user's configuration folder (QStandardPaths::AppConfigLocation), with a
// default for each; `--db DIR` and `--home DIR` override the folders for one run.
//
// INI layout:
//   [folders]  database=DIR  home=DIR       (defaults: <data location>/database, <data location>)
//   [session]  datefmt=BRITISH  varnocode=I  puusercd=1  ...   (one key per host variable)
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "xbase/value.h"

namespace host {

// One host session variable and its value; the default's type is the variable's type.
struct HostVariable {
  std::string name;
  xbase::Value value;
};

// Every host variable of the session with its default, in declaration order.
// Folder variables (`fipath`, `progspath`) and the arrays and objects
// (`mths`, `DRVS`, `objThisform`) are not among them: the host sets those itself.
std::vector<HostVariable> defaultHostVariables();

struct HostSettings {
  QString databaseFolder;   // the garden database (fipath)
  QString homeFolder;       // the per-user home folder, made the current folder
  std::vector<HostVariable> variables;
};

// The settings file: <AppConfigLocation>/zoppavarno.ini.
QString defaultSettingsFile();
// The default folders: <AppDataLocation> and <AppDataLocation>/database.
QString defaultHomeFolder();
QString defaultDatabaseFolder();

// Reads the settings in `iniFile`. A missing key takes its default, and is
// written to the file so that the user finds every setting there (a missing
// file is created). A value that does not fit the variable's type (text for a
// number) keeps the default.
HostSettings loadSettings(const QString& iniFile);

// Command-line overrides: --db DIR, --home DIR; and --settings FILE for another INI.
struct CommandLine {
  std::optional<QString> database;
  std::optional<QString> home;
  std::optional<QString> settingsFile;
  QString error;            // not empty when the arguments could not be read
};
CommandLine parseCommandLine(const QStringList& arguments);
void applyOverrides(HostSettings& settings, const CommandLine& cmd);

}  // namespace host
