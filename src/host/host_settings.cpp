// Host settings: defaults, the INI file, command-line overrides.
#include "host/host_settings.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>

#include "runtime/text.h"

namespace host {
namespace {

using xbase::Value;

// Loads the host settings from an INI file, writes missing defaults back to it and reads the
// command line. QSettings handles the folders and session variables, while the drives section is
// read and written as plain lines. Both work on the same file, so the order matters: save the raw
// lines, let QSettings write and sync, then put the lines back. loadSettings and
// saveDatabaseFolder both follow it. applyOverrides lays command-line folders over the loaded
// settings in memory.
QString text(const std::string& s) { return runtime::toQt(s); }

// The INI value, converted to the default's type; nullopt when it does not fit.
std::optional<Value> fromIni(const QVariant& raw, const Value& fallback) {
  const QString s = raw.toString().trimmed();
  // The type of the default decides how the text is read, since an INI file holds no types.
  switch (fallback.type()) {
    case xbase::ValueType::Logical: {
      const QString l = s.toLower();
      if (l == "true" || l == "1" || l == "yes" || l == ".t.") return Value(true);
      if (l == "false" || l == "0" || l == "no" || l == ".f.") return Value(false);
      // Any other word, such as "on", does not fit, and loadSettings then keeps the default.
      return std::nullopt;
    }
    case xbase::ValueType::Number: {
      bool ok = false;
      // The whole text must be a number: "12" gives 12, while "12px" or an empty text gives
      // nullopt.
      const double n = s.toDouble(&ok);
      return ok ? std::optional<Value>(Value(n)) : std::nullopt;
    }
    case xbase::ValueType::Character: {
      // Kept as written (leading blanks count in texts like tradebit1).
      auto bytes = runtime::fromQt(raw.toString());
      return bytes ? std::optional<Value>(Value(*bytes)) : std::nullopt;
    }
    default:
      return std::nullopt;
  }
}

QVariant toIni(const Value& v) {
  switch (v.type()) {
    case xbase::ValueType::Logical: return v.logical();
    case xbase::ValueType::Number: return v.number();
    default: return text(v.asString());
  }
}

// The drive map as first start writes it: every line a comment, so the map is
// the default until the user writes lines of their own.
const char* const kDrivesDefault =
    "; The drive map: which Linux folder each drive letter or network root of the\n"
    "; stored photo folders names, one line each. Without a line for C: it is /.\n"
    "; C: = /\n"
    "; D: = /media/ann/PHOTOS\n"
    "; //nas/photos = /mnt/nas-photos\n";

QString sectionHeader(const QString& name) { return "[" + name + "]"; }

// The brackets must be the first and last characters after trimming, so a comment such as ";
// [drives]" does not end a section.
bool isSectionHeader(const QString& line) {
  const QString t = line.trimmed();
  return t.startsWith('[') && t.endsWith(']');
}

// Puts the section back as written after QSettings has rewritten the file
// (QSettings would read its keys as groups and escape its backslashes).
void putSection(const QString& iniFile, const QString& name, const QStringList& lines) {
  QFile file(iniFile);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return;
  const QStringList all = QString::fromUtf8(file.readAll()).split('\n');
  file.close();
  QStringList out;
  for (int i = 0; i < all.size(); ++i) {
    // Drops every section of this name, in whatever case it is written. The inner loop stops on
    // the section's last line, and the outer ++i then moves to the next header, which is checked
    // in its turn.
    if (all[i].trimmed().compare(sectionHeader(name), Qt::CaseInsensitive) == 0) {
      while (i + 1 < all.size() && !isSectionHeader(all[i + 1])) ++i;
      continue;
    }
    out << all[i];
  }
  while (!out.isEmpty() && out.last().trimmed().isEmpty()) out.removeLast();
  // The section moves to the end of the file, after one blank line. Trailing blank lines were
  // removed first, so the gap does not grow with each start.
  out << "" << sectionHeader(name) << lines;
  if (!file.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Truncate)) return;
  file.write(out.join('\n').toUtf8());
  // join puts no line end after the last line. An empty last line needs none, because the text
  // then already ends in one.
  if (!out.last().isEmpty()) file.write("\n");
}

// found tells a missing section from an empty one. loadSettings writes the default drive lines
// only for a missing section, so one that the user has emptied stays empty.
QStringList rawSection(const QString& iniFile, const QString& name, bool* found) {
  *found = false;
  QFile file(iniFile);
  QStringList lines;
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return lines;
  const QStringList all = QString::fromUtf8(file.readAll()).split('\n');
  for (int i = 0; i < all.size(); ++i) {
    if (all[i].trimmed().compare(sectionHeader(name), Qt::CaseInsensitive) != 0) continue;
    *found = true;
    // Steps past the header and collects up to the next one. Only the first section of this name
    // is read.
    for (++i; i < all.size() && !isSectionHeader(all[i]); ++i) lines << all[i];
    break;
  }
  while (!lines.isEmpty() && lines.last().trimmed().isEmpty()) lines.removeLast();
  return lines;
}

}  // namespace

// A missing section and an empty one both give an empty list here.
std::vector<std::string> iniSectionLines(const QString& iniFile, const QString& name) {
  bool found = false;
  std::vector<std::string> out;
  for (const QString& line : rawSection(iniFile, name, &found)) out.push_back(line.toStdString());
  return out;
}

// Each value is the default and also fixes the type that fromIni expects, so changing 0 to ""
// changes how the file's entry is read. Entries with a trailing false are run-time state:
// loadSettings does not read them and removes them from the file.
std::vector<HostVariable> defaultHostVariables() {
  return {
      // Supplied to the programs, only read by them.
      {"datefmt", Value("BRITISH")},
      {"tutorno", Value(0)},
      {"tutorde", Value("")},
      // The language flag shown on every screen: English first, German the other.
      {"eflag", Value(1)},
      {"oflag", Value(2)},
      {"pushowflag", Value(true)},
      {"zoppaguy", Value(false)},
      {"varnocode", Value("I")},
      {"puusercd", Value(1)},
      {"pucanusefiles", Value(true)},
      {"pudocolors", Value(false)},
      {"useresize", Value(true)},
      {"punagger", Value(false)},
      {"pufontsize", Value(0)},
      {"puuserfont", Value("")},
      {"pufontbold", Value(false)},
      {"putraceformlogs", Value(false)},
      {"puverstext", Value("Version")},
      {"scrwidth", Value(0)},   // 0 = the primary screen's width at start
      {"scrheight", Value(0)},
      {"pushowboth", Value(false)},
      {"windowshade", Value(true)},
      {"addtofont", Value(1)},
      {"pufullname", Value(false)},
      {"showagm", Value(true)},
      {"showdiv", Value(true)},
      {"showpbr", Value(true)},
      {"showsymbol", Value(true)},
      {"tradebit1", Value(" ")},
      {"tradebit2", Value("")},
      {"uomsystem", Value("M")},
      {"hemisphere", Value("N")},
      {"pusearchbase", Value("https://www.google.com/")},   // the web browser's search without sebits
      // Declared by the host, also set by the programs: two switches of the user's ...
      {"pshowballoons", Value(false)},
      {"usepredict", Value(false)},
      // The language the screens start in (the second one when true, with the flags below).
      {"pa_altlang", Value(false)},
      // ... and the run-time state, fresh every run.
      {"tutison", Value(false), false},
      {"sysissue", Value(""), false},
      {"punagcount", Value(0), false},
      {"pudoshutcode", Value(0), false},
      {"getoutprog", Value(false), false},
      {"goscreen1", Value(false), false},
      {"pumasteropen", Value(false), false},
      {"olangname", Value(""), false},
      {"altlangno", Value(0), false},
      {"stepno", Value(0), false},
  };
}

QString defaultSettingsFile() {
  return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + "/zoppavarno.ini";
}

QString defaultHomeFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

// Built on the default home folder, not the configured one, so changing the home entry does not
// move the database.
QString defaultDatabaseFolder() { return defaultHomeFolder() + "/database"; }

HostSettings loadSettings(const QString& iniFile) {
  // rawSection and putSection use QFile, which does not make missing folders.
  QDir().mkpath(QFileInfo(iniFile).absolutePath());
  bool hasDrives = false;
  // Read before QSettings writes to the file, because the section is removed further down.
  QStringList drives = rawSection(iniFile, "drives", &hasDrives);
  if (!hasDrives) drives = QString(kDrivesDefault).trimmed().split('\n');
  QSettings ini(iniFile, QSettings::IniFormat);
  HostSettings out;
  out.file = iniFile;
  // A missing key is written with its fallback, so that the user finds it in the file. A key with
  // a blank value also yields the fallback, but the blank entry is left as it is.
  auto folder = [&](const char* key, const QString& fallback) {
    const QString k = QString("folders/") + key;
    if (!ini.contains(k)) ini.setValue(k, fallback);
    const QString v = ini.value(k).toString().trimmed();
    return v.isEmpty() ? fallback : v;
  };
  out.homeFolder = folder("home", defaultHomeFolder());
  out.databaseFolder = folder("database", defaultDatabaseFolder());
  // Taken by value, so a setting from the file replaces the default in this copy only.
  for (HostVariable var : defaultHostVariables()) {
    const QString key = "session/" + QString::fromStdString(var.name);
    if (!var.preference) {
      ini.remove(key);
    } else if (ini.contains(key)) {
      // A value that does not fit leaves the default in force, and the user's text stays in the
      // file.
      if (auto v = fromIni(ini.value(key), var.value)) var.value = *v;
    } else {
      ini.setValue(key, toIni(var.value));
    }
    out.variables.push_back(std::move(var));
  }
  ini.remove("drives");   // kept as written, not as QSettings reads it
  // Writes all pending changes now. Without this, QSettings would write when it is destroyed at
  // the return, after putSection had already changed the file.
  ini.sync();
  putSection(iniFile, "drives", drives);
  std::vector<std::string> lines;
  for (const QString& line : drives) lines.push_back(line.toStdString());
  // Lines that cannot be used are collected in driveMapErrors, which Host::prepare logs as
  // warnings.
  out.driveMap = platform::parseDriveMap(lines, &out.driveMapErrors);
  return out;
}

// Writes only the database folder; the other settings in memory are not saved. Without a settings
// file it does nothing.
void saveDatabaseFolder(const HostSettings& settings) {
  if (settings.file.isEmpty()) return;
  bool hasDrives = false;
  const QStringList drives = rawSection(settings.file, "drives", &hasDrives);
  {
    // The enclosing block destroys this object before putSection opens the same file.
    QSettings ini(settings.file, QSettings::IniFormat);
    ini.setValue("folders/database", settings.databaseFolder);
    ini.remove("drives");
    ini.sync();
  }
  // No section is added where there was none; the next loadSettings writes the default lines.
  if (hasDrives) putSection(settings.file, "drives", drives);
}

QString programVersion() { return QStringLiteral(ZOPPAVARNO_VERSION); }

QStringList argumentsOf(int argc, char** argv) {
  QStringList out;
  // The program's name in argv[0] is kept, because QCommandLineParser::parse skips the first
  // entry.
  for (int i = 0; i < argc; ++i) out << QString::fromLocal8Bit(argv[i]);
  return out;
}

// Uses parse, not process, so help, version and errors come back in the result and the caller
// decides when to stop.
CommandLine parseCommandLine(const QStringList& arguments) {
  QCommandLineParser parser;
  parser.setApplicationDescription("Pots: the containers register of the Zoppa Varno garden database.");
  const QCommandLineOption db("db", "The garden database folder.", "DIR");
  const QCommandLineOption home("home", "The home folder for the per-computer tables.", "DIR");
  const QCommandLineOption settings("settings", "The settings file to use.", "FILE");
  const QCommandLineOption help(QStringList{"h", "help"}, "Show this help and stop.");
  const QCommandLineOption version(QStringList{"v", "version"}, "Show the program's version and stop.");
  parser.addOptions({db, home, settings, help, version});
  CommandLine out;
  // helpText() names the program from the application object, which does not exist yet.
  out.usage = parser.helpText().replace(QRegularExpression("^Usage: \\S*"), "Usage: zoppavarno");
  // On an unknown option or a missing value no option is read, but usage is already filled in for
  // the message.
  if (!parser.parse(arguments)) {
    out.error = parser.errorText();
    return out;
  }
  out.help = parser.isSet(help);
  out.version = parser.isSet(version);
  // Names only the first stray argument. The options are still read, so the caller has to check
  // error before using them.
  if (!parser.positionalArguments().isEmpty())
    out.error = "Unexpected argument: " + parser.positionalArguments().first();
  // Left unset when the option is absent, which tells applyOverrides to keep the folder from the
  // settings file.
  if (parser.isSet(db)) out.database = parser.value(db);
  if (parser.isSet(home)) out.home = parser.value(home);
  if (parser.isSet(settings)) out.settingsFile = parser.value(settings);
  return out;
}

void applyOverrides(HostSettings& settings, const CommandLine& cmd) {
  if (cmd.database) settings.databaseFolder = *cmd.database;
  if (cmd.home) settings.homeFolder = *cmd.home;
}

}  // namespace host
