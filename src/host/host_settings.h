// The host's settings: the two folders and every session variable that the
// suite's menu hands to the programs it runs. They come from an INI file in the
// user's configuration folder (QStandardPaths::AppConfigLocation), with a
// default for each; `--db DIR` and `--home DIR` override the folders for one run.
//
// INI layout:
//   [folders]  database=DIR  home=DIR       (defaults: <data location>/database, <data location>)
//   [session]  datefmt=BRITISH  varnocode=I  puusercd=1  ...   (one key per host variable)
//   [drives]   D: = /media/ann/PHOTOS   //nas/photos = /mnt/nas-photos   (the drive map,
//              platform/drive_map.h; read line by line in the order written, kept
//              as the user wrote it; written commented out on first start)
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/drive_map.h"
#include "xbase/value.h"

namespace host {

// One host session variable and its value; the default's type is the variable's type.
// A preference is the user's and lives in the settings file; run-time state
// (close flags, counters, tutorial steps, which language is showing) starts
// from its default every run and is never written there.
struct HostVariable {
  std::string name;
  xbase::Value value;
  bool preference = true;
};

// Every host variable of the session with its default, in declaration order.
// Folder variables (`fipath`, `progspath`) and the arrays and objects
// (`mths`, `DRVS`, `objThisform`) are not among them: the host sets those itself.
std::vector<HostVariable> defaultHostVariables();

struct HostSettings {
  QString databaseFolder;   // the garden database (fipath)
  QString homeFolder;       // the per-user home folder, made the current folder
  std::vector<HostVariable> variables;
  platform::DriveMap driveMap = platform::defaultDriveMap();   // from [drives]
  std::vector<std::string> driveMapErrors;   // the [drives] lines that could not be read
  QString file;             // the settings file these came from (empty: none)
};

// The lines of the section `[name]` of an INI file as written (without the
// header); empty when the file or the section is missing.
std::vector<std::string> iniSectionLines(const QString& iniFile, const QString& name);

// The settings file: <AppConfigLocation>/zoppavarno.ini.
QString defaultSettingsFile();
// The default folders: <AppDataLocation> and <AppDataLocation>/database.
QString defaultHomeFolder();
QString defaultDatabaseFolder();

// Reads the settings in `iniFile`. A missing preference takes its default, and
// is written to the file so that the user finds every setting there (a missing
// file is created). A value that does not fit the variable's type (text for a
// number) keeps the default. Run-time state takes its default and any key of
// it left in the file is removed.
HostSettings loadSettings(const QString& iniFile);

// Writes the database folder to the settings' file (the user chose another).
void saveDatabaseFolder(const HostSettings& settings);

// The program's version, as --version prints it.
QString programVersion();

// Command-line overrides: --db DIR, --home DIR; and --settings FILE for another INI.
// Parsed before any application object exists, so --help and --version work
// without a display.
struct CommandLine {
  std::optional<QString> database;
  std::optional<QString> home;
  std::optional<QString> settingsFile;
  bool help = false;        // --help, -h: print `usage` and stop
  bool version = false;     // --version, -v: print the version and stop
  QString usage;            // the help text
  QString error;            // not empty when the arguments could not be read
};
CommandLine parseCommandLine(const QStringList& arguments);
// argv as a list, decoded as the local 8-bit encoding (no application object needed).
QStringList argumentsOf(int argc, char** argv);
void applyOverrides(HostSettings& settings, const CommandLine& cmd);

}  // namespace host
