// Drives: DRVS from the drive map and `mydisks`, volume serials of drives and
// network folders, drive type names, special folders and relative folders.
#include <gtest/gtest.h>

#include <QDir>
#include <QStandardPaths>
#include <filesystem>
#include <regex>

#include "g6common/drives.h"
#include "g6common/photo_folders.h"
#include "platform/drive_map.h"
#include "platform/volumes.h"
#include "runtime/error_traps.h"
#include "support/core/db_builder.h"
#include "support/qt/qt_helpers.h"

namespace {

namespace fs = std::filesystem;
using xbase::Value;

class Drives : public ::testing::Test {
 protected:
  // Sets up the cases the tests share: D: leads to an existing folder, E: to one that is never
  // created, and a network share to a third folder. The current folder is the test's home, so
  // tables are not taken from elsewhere.
  Drives() : here(db.homeDir()) {
    fs::create_directories(disk.file("d/zv"));
    fs::create_directories(disk.file("share/2024"));
    platform::storeDriveMap(rt->vars(), platform::parseDriveMap({"D: = " + disk.file("d"), "E: = " + disk.file("gone"),
                                                                 "\\\\nas\\photos = " + disk.file("share")}));
  }
  // D: and the share both lie in the one temporary folder, so the same serial is expected for
  // each.
  std::string serialOfDisk() const { return platform::volumeOf(disk.path()).serial; }
  testsupport::DbBuilder db;
  testsupport::CurrentFolder here;
  testsupport::TempDir disk;
  testsupport::TestRuntime rt;
};

TEST_F(Drives, TheDriveTableHoldsTheMappedDrivesWithAVolume) {
  // The serial links a disk to its name: this record should make D: show as "Photo disk".
  db.add("mydisks", {{"vserialno", serialOfDisk()}, {"mydiskname", "Photo disk"}});
  g6common::fillDRVS(rt.rt());
  const runtime::Array& drvs = rt->vars().array("DRVS");
  std::vector<std::string> letters;
  for (int r = 1; r <= drvs.rows(); ++r) letters.push_back(drvs.at(r, 1).asString());
  EXPECT_EQ(letters, (std::vector<std::string>{"c", "d"})) << "E:'s folder is missing; C: is the root by default";
  ASSERT_EQ(drvs.rows(), 2);
  // Row 2 is D:. Its columns are the letter, the volume type, the serial and the name, the last
  // trimmed because the table field may carry padding.
  EXPECT_EQ(drvs.at(2, 2).asNumber(), platform::volumeOf(disk.path()).type);
  EXPECT_EQ(drvs.at(2, 3).asString(), serialOfDisk());
  EXPECT_EQ(g6common::alltrim(drvs.at(2, 4).asString()), "Photo disk");
  EXPECT_FALSE(rt->data().used("mydisks")) << "opened for the build and closed again";
}

TEST_F(Drives, AnUnknownDiskIsUnnamedAndAnEmptyMapLeavesOnlyC) {
  // Creates mydisks without records, so no serial can match.
  db.table("mydisks");
  // Mapping C: to a missing folder overrides its default of the root. The new map also replaces
  // the fixture's, so D: is gone as well.
  platform::storeDriveMap(rt->vars(), platform::parseDriveMap({"C: = " + disk.file("gone")}));
  g6common::fillDRVS(rt.rt());
  EXPECT_EQ(rt->vars().array("DRVS").rows(), 0) << "A: is never examined and C:'s folder is missing";
  platform::storeDriveMap(rt->vars(), platform::parseDriveMap({"C: = " + disk.file("gone"), "D: = " + disk.path()}));
  g6common::fillDRVS(rt.rt());
  ASSERT_EQ(rt->vars().array("DRVS").rows(), 1);
  // D: is now the one row; with no record for its serial it gets this fixed name.
  EXPECT_EQ(rt->vars().array("DRVS").at(1, 4).asString(), "(Un-named)");
}

TEST_F(Drives, SerialsOfDrivesAndNetworkFolders) {
  const std::string serial = serialOfDisk();
  // Serials are eight upper-case hexadecimal digits, without a dash.
  ASSERT_TRUE(std::regex_match(serial, std::regex("[0-9A-F]{8}")));
  EXPECT_EQ(g6common::DiskSerial(rt.rt(), "d"), serial);
  // A blank is hexadecimal 20, so four of them make 20202020. E: is mapped to a missing folder and
  // Q: is not mapped at all, yet both give the same answer.
  EXPECT_EQ(g6common::DiskSerial(rt.rt(), "E"), "20202020") << "no volume: the four blanks";
  EXPECT_EQ(g6common::DiskSerial(rt.rt(), "Q"), "20202020");
  {
    // Block scope puts the previous current folder back before the next checks.
    testsupport::CurrentFolder inD(disk.file("d/zv"));
    EXPECT_EQ(g6common::DiskSerial(rt.rt(), ""), serial) << "the current drive is D:";
  }
  EXPECT_EQ(g6common::getnwSerialNO(rt.rt(), "\\\\nas\\photos\\"), serial);
  // For network folders failure is 00000000, not the 20202020 of a drive letter. A server name
  // without a share has no volume.
  EXPECT_EQ(g6common::getnwSerialNO(rt.rt(), "\\\\nas\\"), "00000000");
  // The path goes one folder below the share, and the serial is that of the share itself.
  EXPECT_EQ(g6common::GetSerial(rt.rt(), "\\\\nas\\photos\\2024\\"), serial) << "the share answers, the server not";
  EXPECT_EQ(g6common::GetSerial(rt.rt(), "\\\\nowhere\\x\\y\\"), "00000000");
  // For a path with a drive letter GetSerial answers with the serial of that drive.
  EXPECT_EQ(g6common::GetSerial(rt.rt(), "d:\\zv\\"), serial);
}

TEST(DiskType, NamesEachType) {
  // Numbers outside the named types, here 0 and 7, share the answer "No Type" with type 1.
  const std::pair<int, const char*> cases[] = {{1, "No Type"},   {2, "Flash Disk"}, {3, "Hard Disk"},
                                               {4, "Removable Drive or Network Drive"}, {5, "CD ROM"},
                                               {6, "RAM Disk"},  {7, "No Type"},   {0, "No Type"}};
  for (const auto& [type, name] : cases) EXPECT_EQ(g6common::getDiskType(type), name) << type;
}

TEST_F(Drives, SpecialFoldersByNameAndNumber) {
  // Cleaned in the same way on both sides, so a doubled or trailing slash cannot make equal
  // folders differ.
  const std::string documents =
      QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).toStdString();
  ASSERT_FALSE(documents.empty());
  // Names are taken in any case, and number 5 leads to the same folder as "personal".
  EXPECT_EQ(g6common::getFOLDER(rt.rt(), Value("personal")), documents);
  EXPECT_EQ(g6common::getFOLDER(rt.rt(), Value(5)), documents);
  EXPECT_EQ(g6common::getFOLDER(rt.rt(), Value("DESKTOP")),
            QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)).toStdString());
  EXPECT_FALSE(g6common::getFOLDER(rt.rt(), Value("AppData")).empty());
  EXPECT_EQ(g6common::getFOLDER(rt.rt(), Value(3)), "") << "a shell number the program does not know";
  // The warning has to be announced before the call that raises it. An unknown name shows this
  // message, while the unknown number above returns an empty string without one.
  rt.messages().expect({"Not programmed for this parametr type", std::string("Warning")});
  EXPECT_EQ(g6common::getFOLDER(rt.rt(), Value("MYMUSIC")), "");
  std::vector<int> trapped;
  // Records the error numbers and goes on, so the calls below return an empty string after the
  // error.
  rt->traps().install([&](const runtime::TrapInfo& info) {
    trapped.push_back(info.number);
    return runtime::TrapAction::GoOn;
  });
  // A logical value and a blank name both raise error 11, unlike an unknown but filled-in name.
  EXPECT_EQ(g6common::getFOLDER(rt.rt(), Value(true)), "");
  EXPECT_EQ(g6common::getFOLDER(rt.rt(), Value("   ")), "");
  EXPECT_EQ(trapped, (std::vector<int>{11, 11}));
}

TEST_F(Drives, RelativeFolderNamesBecomeTheCurrentFolderInTheWindowsShape) {
  testsupport::CurrentFolder inD(disk.file("d/zv"));
  // The current folder is d/zv and d is mapped to D:, so the leading dot becomes D:\zv.
  EXPECT_EQ(g6common::getGoodPath(rt.rt(), ".\\"), "D:\\zv\\");
  EXPECT_EQ(g6common::getGoodPath(rt.rt(), ".\\backup\\"), "D:\\zv\\backup\\");
  // The same folder name in capitals comes back untouched, as does a path that already starts with
  // a drive.
  EXPECT_EQ(g6common::getGoodPath(rt.rt(), ".\\BACKUP\\"), ".\\BACKUP\\");
  EXPECT_EQ(g6common::getGoodPath(rt.rt(), "C:\\x\\"), "C:\\x\\");
  // The result must lead back through the drive map to the real folder, with the trailing slash
  // kept.
  EXPECT_EQ(platform::toLinux(platform::driveMapOf(rt->vars()), g6common::getGoodPath(rt.rt(), ".\\")).path,
            disk.file("d/zv/"));
}

}  // namespace
