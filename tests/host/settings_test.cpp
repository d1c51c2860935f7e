// Host settings: every host variable has a default that lands in the INI file;
// values written there are read back in the variable's type; --db and --home
// override the folders.
#include <gtest/gtest.h>

#include <QSettings>
#include <QStandardPaths>

#include "host/host_settings.h"
#include "support/core/temp_dir.h"

namespace {

using host::HostSettings;
using testsupport::TempDir;
using xbase::Value;

// The result points into the variables of `s`, so it holds only while that HostSettings lives and
// its list is unchanged. That is why the tests keep the loaded settings in a named object instead
// of passing a temporary. An unknown name gives nullptr, and the first entry wins if a name occurs
// twice.
const Value* find(const HostSettings& s, const std::string& name) {
  for (const auto& v : s.variables)
    if (v.name == name) return &v.value;
  return nullptr;
}

TEST(HostSettings, DefaultsCoverTheHostVariablesAndAreWrittenToTheFile) {
  TempDir dir;
  // The test makes no conf folder itself, so the load also has to cope with a settings path whose
  // folder is not there yet.
  const QString ini = QString::fromStdString(dir.file("conf/zoppavarno.ini"));
  const HostSettings s = host::loadSettings(ini);
  const std::vector<std::pair<const char*, Value>> cases = {
      {"datefmt", Value("BRITISH")}, {"varnocode", Value("I")},   {"eflag", Value(1)},
      {"oflag", Value(2)},           {"puusercd", Value(1)},      {"addtofont", Value(1)},
      {"tutison", Value(false)},     {"getoutprog", Value(false)}, {"windowshade", Value(true)},
      {"pufontsize", Value(0)},      {"puuserfont", Value("")},   {"punagcount", Value(0)},
      {"tradebit1", Value(" ")},     {"showagm", Value(true)},    {"pa_altlang", Value(false)}};
  for (const auto& [name, want] : cases) {
    const Value* got = find(s, name);
    // The assertion leaves the test here when the name is missing, so the dereference below never
    // meets a null pointer.
    ASSERT_NE(got, nullptr) << name;
    EXPECT_EQ(*got, want) << name;
  }
  // For these names only the presence of the variable is checked, not its default.
  for (const char* name : {"tutorno", "tutorde", "pushowflag", "zoppaguy", "pucanusefiles", "pudocolors",
                           "useresize", "punagger", "pufontbold", "putraceformlogs", "puverstext",
                           "scrwidth", "scrheight", "pushowboth", "pufullname", "showdiv", "showpbr",
                           "showsymbol", "tradebit2", "uomsystem", "hemisphere", "sysissue",
                           "pshowballoons", "usepredict", "pudoshutcode", "goscreen1", "pumasteropen",
                           "olangname", "altlangno", "stepno"})
    EXPECT_NE(find(s, name), nullptr) << name;
  EXPECT_EQ(s.homeFolder, host::defaultHomeFolder());
  // The default database folder sits inside the default home folder.
  EXPECT_EQ(s.databaseFolder, host::defaultHomeFolder() + "/database");
  QSettings written(ini, QSettings::IniFormat);
  EXPECT_EQ(written.value("session/datefmt").toString(), "BRITISH");
  EXPECT_EQ(written.value("folders/home").toString(), host::defaultHomeFolder());
  // Read back from the file it wrote, the defaults come out the same.
  const HostSettings again = host::loadSettings(ini);
  // The second load starts from a file that already has its keys, so a default stored as text must
  // come back as an equal Value, not as a string that merely looks like it.
  for (const auto& v : s.variables) EXPECT_EQ(*find(again, v.name), v.value) << v.name;
}

// The file holds the user's preferences only: run-time state starts fresh every
// run, is never written there, and a key of it left by an older version goes.
TEST(HostSettings, RunTimeStateIsNeverWrittenToTheFile) {
  TempDir dir;
  const QString ini = QString::fromStdString(dir.file("zoppavarno.ini"));
  {
    // QSettings writes its pending changes when it is destroyed, so the inner block puts the three
    // keys on disk before loadSettings reads them.
    QSettings w(ini, QSettings::IniFormat);
    w.setValue("session/getoutprog", "true");
    // 12 differs from the default of 0, so a count taken from the file would show up in the check
    // below.
    w.setValue("session/punagcount", "12");
    w.setValue("session/pshowballoons", "true");
  }
  const HostSettings s = host::loadSettings(ini);
  EXPECT_EQ(*find(s, "getoutprog"), Value(false));
  EXPECT_EQ(*find(s, "punagcount"), Value(0));
  EXPECT_EQ(*find(s, "pshowballoons"), Value(true));  // a preference of the user's
  // Opened after the load, so it shows the keys as loadSettings left them.
  QSettings written(ini, QSettings::IniFormat);
  // Only getoutprog and punagcount were planted above and must have been removed; the other eight
  // must not have been added.
  for (const char* state : {"getoutprog", "goscreen1", "stepno", "punagcount", "pumasteropen", "tutison",
                            "pudoshutcode", "olangname", "altlangno", "sysissue"}) {
    EXPECT_FALSE(written.contains(QString("session/") + state)) << state;
    ASSERT_NE(find(s, state), nullptr) << state;  // still declared for the session
  }
  // The file began with three keys, so any other preference found here was added by the load.
  for (const host::HostVariable& v : host::defaultHostVariables()) {
    if (v.preference) {
      EXPECT_TRUE(written.contains("session/" + QString::fromStdString(v.name))) << v.name;
    }
  }
}

TEST(HostSettings, ValuesInTheFileAreReadInTheVariablesType) {
  TempDir dir;
  const QString ini = QString::fromStdString(dir.file("zoppavarno.ini"));
  {
    QSettings w(ini, QSettings::IniFormat);
    w.setValue("folders/database", "/srv/garden");
    w.setValue("folders/home", "/home/margaret/zv");
    w.setValue("session/datefmt", "AMERICAN");
    w.setValue("session/puusercd", "7");
    w.setValue("session/pudocolors", "true");
    w.setValue("session/varnocode", "P");
    // A failed number conversion in Qt yields 0, while the default is 1, so the check below tells
    // a kept default from an unchecked conversion.
    w.setValue("session/eflag", "not a number");  // does not fit: the default stays
    // Neither true nor false; the default is true, so reading unknown text as false would be
    // noticed.
    w.setValue("session/windowshade", "maybe");
  }
  const HostSettings s = host::loadSettings(ini);
  EXPECT_EQ(s.databaseFolder, "/srv/garden");
  EXPECT_EQ(s.homeFolder, "/home/margaret/zv");
  EXPECT_EQ(*find(s, "datefmt"), Value("AMERICAN"));
  EXPECT_EQ(*find(s, "puusercd"), Value(7));
  EXPECT_EQ(*find(s, "pudocolors"), Value(true));
  EXPECT_EQ(*find(s, "varnocode"), Value("P"));
  EXPECT_EQ(*find(s, "eflag"), Value(1));
  EXPECT_EQ(*find(s, "windowshade"), Value(true));
}

TEST(HostSettings, TheFileLivesInTheUsersConfigurationFolder) {
  // Both sides ask QStandardPaths in the same process, so the comparison holds whatever
  // application name the test runs under.
  EXPECT_EQ(host::defaultSettingsFile(),
            QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + "/zoppavarno.ini");
  EXPECT_EQ(host::defaultHomeFolder(), QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

TEST(HostCommandLine, FolderOptionsOverrideTheSettings) {
  HostSettings s;
  s.databaseFolder = "/from/settings/db";
  s.homeFolder = "/from/settings/home";
  // The program name comes first, as in argv. The two options cover both spellings, value as the
  // next argument and value after an equals sign.
  const auto cmd = host::parseCommandLine({"zoppavarno", "--db", "/tmp/db", "--home=/tmp/home"});
  ASSERT_TRUE(cmd.error.isEmpty()) << cmd.error.toStdString();
  host::applyOverrides(s, cmd);
  EXPECT_EQ(s.databaseFolder, "/tmp/db");
  EXPECT_EQ(s.homeFolder, "/tmp/home");

  HostSettings only;
  only.homeFolder = "/kept";
  // With no --home given, applying the command line must leave the home folder alone rather than
  // blank it.
  host::applyOverrides(only, host::parseCommandLine({"zoppavarno", "--db", "/x"}));
  EXPECT_EQ(only.homeFolder, "/kept");
  EXPECT_EQ(only.databaseFolder, "/x");
}

TEST(HostCommandLine, UnknownOptionsAndStrayArgumentsAreErrors) {
  // Errors come back as text in the result, and empty text means success. The three cases are an
  // unknown option, an argument that belongs to no option, and --db without its value.
  EXPECT_FALSE(host::parseCommandLine({"zoppavarno", "--colour", "red"}).error.isEmpty());
  EXPECT_FALSE(host::parseCommandLine({"zoppavarno", "somewhere"}).error.isEmpty());
  EXPECT_FALSE(host::parseCommandLine({"zoppavarno", "--db"}).error.isEmpty());
}

}  // namespace
