// `cmake --install` into a temporary prefix gives the tree a Linux desktop
// expects: both programs in bin, the desktop entry, the icon (SVG and every PNG
// size, each of the size its folder says), the metainfo and the program's own
// pictures; the desktop entry and the metainfo pass desktop-file-validate and appstreamcli validate.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QSettings>
#include <filesystem>

#include "support/core/temp_dir.h"

namespace {

namespace fs = std::filesystem;

struct Finished {
  int exitCode;
  std::string output;
};

Finished run(const QString& program, const QStringList& arguments) {
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(program, arguments);
  if (!p.waitForFinished(60000)) return {-1, "did not finish: " + p.errorString().toStdString()};
  return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAll().toStdString()};
}

TEST(Install, TheTreeHoldsTheProgramsAndTheDesktopFilesAndTheyValidate) {
  testsupport::TempDir prefix;
  const Finished install = run("cmake", {"--install", POTS_BUILD_DIR, "--prefix", QString::fromStdString(prefix.path())});
  ASSERT_EQ(install.exitCode, 0) << install.output;
  const std::string share = prefix.file("share");
  const std::string id = "org.zoppavarno.Pots";

  for (const char* program : {"bin/zoppavarno", "bin/xbase"}) {
    const fs::path path = prefix.file(program);
    ASSERT_TRUE(fs::exists(path)) << program;
    EXPECT_NE(fs::status(path).permissions() & fs::perms::owner_exec, fs::perms::none) << program;
  }
  const Finished version = run(QString::fromStdString(prefix.file("bin/zoppavarno")), {"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.output, "zoppavarno 14.0\n");

  const std::string desktop = share + "/applications/" + id + ".desktop";
  const std::string metainfo = share + "/metainfo/" + id + ".metainfo.xml";
  const Finished entry = run("desktop-file-validate", {QString::fromStdString(desktop)});
  EXPECT_EQ(entry.exitCode, 0) << entry.output;
  EXPECT_EQ(entry.output, "");  // not even a hint
  const Finished meta = run("appstreamcli", {"validate", "--no-net", QString::fromStdString(metainfo)});
  EXPECT_EQ(meta.exitCode, 0) << meta.output;

  // The entry starts the installed program and shows the installed icon.
  QSettings entryFile(QString::fromStdString(desktop), QSettings::IniFormat);
  EXPECT_EQ(entryFile.value("Desktop Entry/Exec").toString(), "zoppavarno");
  EXPECT_EQ(entryFile.value("Desktop Entry/Icon").toString().toStdString(), id);
  EXPECT_TRUE(fs::exists(share + "/icons/hicolor/scalable/apps/" + id + ".svg"));
  for (int size : {16, 24, 32, 48, 64, 128, 256}) {
    const std::string folder = std::to_string(size) + "x" + std::to_string(size);
    const QImage icon(QString::fromStdString(share + "/icons/hicolor/" + folder + "/apps/" + id + ".png"));
    EXPECT_EQ(icon.size(), QSize(size, size)) << folder;
  }
  // The program's own pictures, where the installed program looks for them.
  for (const char* picture : {"window_shade.png", "backgrnd.jpg"})
    EXPECT_FALSE(QImage(QString::fromStdString(share + "/zoppavarno/bmps/" + picture)).isNull()) << picture;
}

}  // namespace
