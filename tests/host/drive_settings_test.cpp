// The drive map in the settings: the commented section first start writes,
// the user's lines read in the order written (bad lines reported, not used),
// the section kept as written when the host rewrites the file, and the map
// handed to the programs as the host variable `pudrivemap`, which the
// program's release of its variables leaves alone.
#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>

#include "ga004p01/pubvars.h"
#include "host/host.h"
#include "host/host_settings.h"
#include "support/core/temp_dir.h"
#include "support/qt/qt_helpers.h"

namespace {

using testsupport::TempDir;

QString readAll(const QString& file) {
  QFile f(file);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

void writeAll(const QString& file, const QString& text) {
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(text.toUtf8());
}

std::vector<std::string> roots(const platform::DriveMap& map) {
  std::vector<std::string> out;
  for (const platform::DriveRoot& r : map.roots) out.push_back(r.root + " " + r.folder);
  return out;
}

TEST(DriveSettings, FirstStartWritesTheSectionCommentedOut) {
  TempDir dir;
  const QString ini = QString::fromStdString(dir.file("zoppavarno.ini"));
  const host::HostSettings s = host::loadSettings(ini);
  EXPECT_EQ(roots(s.driveMap), roots(platform::defaultDriveMap()));
  EXPECT_TRUE(s.driveMapErrors.empty());
  const QString text = readAll(ini);
  EXPECT_TRUE(text.contains("\n[drives]\n")) << text.toStdString();
  EXPECT_TRUE(text.contains("; D: = /media/ann/PHOTOS")) << text.toStdString();
  // Read again, the section is not written a second time.
  host::loadSettings(ini);
  EXPECT_EQ(readAll(ini).count("[drives]"), 1);
}

TEST(DriveSettings, TheUsersLinesAreReadInOrderAndKeptAsWritten) {
  TempDir dir;
  const QString ini = QString::fromStdString(dir.file("zoppavarno.ini"));
  const QString drives =
      "[drives]\n"
      "; my disks\n"
      "D: = /media/ann/PHOTOS\n"
      "//nas/photos = /mnt/nas-photos\n"
      "E: = media/relative\n"
      "no equals sign here\n"
      "\\\\backup = /mnt/backup\n";
  writeAll(ini, "[session]\ndatefmt=AMERICAN\n\n" + drives);
  host::HostSettings s = host::loadSettings(ini);
  EXPECT_EQ(roots(s.driveMap), (std::vector<std::string>{"C: /", "D: /media/ann/PHOTOS",
                                                         "\\\\nas\\photos /mnt/nas-photos", "\\\\backup /mnt/backup"}));
  ASSERT_EQ(s.driveMapErrors.size(), 2u);
  EXPECT_NE(s.driveMapErrors[0].find("media/relative"), std::string::npos) << s.driveMapErrors[0];
  EXPECT_NE(s.driveMapErrors[1].find("no equals sign here"), std::string::npos) << s.driveMapErrors[1];
  // Rewritten by the host (new keys, another database folder), the section stays as written.
  EXPECT_TRUE(readAll(ini).contains(drives)) << readAll(ini).toStdString();
  s.databaseFolder = QString::fromStdString(dir.file("other"));
  host::saveDatabaseFolder(s);
  EXPECT_TRUE(readAll(ini).contains(drives)) << readAll(ini).toStdString();
  EXPECT_EQ(QSettings(ini, QSettings::IniFormat).value("session/datefmt").toString(), "AMERICAN");
  EXPECT_EQ(roots(host::loadSettings(ini).driveMap), roots(s.driveMap));
}

TEST(DriveSettings, TheHostHandsTheMapToTheProgramsAndItOutlivesTheirRelease) {
  TempDir dir;
  const QString ini = QString::fromStdString(dir.file("zoppavarno.ini"));
  writeAll(ini, "[drives]\nD: = /media/ann/PHOTOS\n");
  const host::HostSettings s = host::loadSettings(ini);
  testsupport::TestRuntime rt;
  host::declareHostVariables(rt.rt(), s, "/opt/zv/");
  EXPECT_EQ(roots(platform::driveMapOf(rt->vars())), roots(s.driveMap));
  ga004p01::relpubvars(rt.rt());
  EXPECT_TRUE(rt->vars().exists(platform::kDriveMapVariable));
  EXPECT_EQ(roots(platform::driveMapOf(rt->vars())), roots(s.driveMap));
}

}  // namespace
