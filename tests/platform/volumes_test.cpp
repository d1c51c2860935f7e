// Volumes: mountinfo read from a prepared text, drive types and serials from a
// prepared sysfs and by-uuid tree, and the real root file system.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "platform/volumes.h"
#include "support/core/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using platform::MountEntry;

// Runs the volume code on prepared text and a prepared folder tree, so that types and serials do
// not depend on the machine; the last test alone asks the real system. parseMountInfo turns the
// text into entries, mountHolding picks the entry that holds a folder, and driveTypeOf,
// identifierOf and serialFromIdentifier lead from an entry to its type and serial. The device
// numbers in the text are also the link names made by PreparedSystem, so the two must agree. Some
// checks index the entries by position, so the order of the lines matters.
constexpr const char* kMountInfo =
    "28 1 254:0 / / rw,relatime shared:1 - ext4 /dev/vda rw\n"
    "40 28 8:17 / /media/ann/USB\\040STICK rw,nosuid shared:7 master:2 - vfat /dev/sdb1 rw,fmask=0022\n"
    "41 28 8:2 /photos /srv/photos rw - ext4 /dev/sda2 rw\n"
    "42 28 8:2 / /data rw - ext4 /dev/sda2 rw\n"
    "43 28 0:50 / /mnt/nas rw - nfs4 nas:/export/photos rw,vers=4.2\n"
    "44 28 0:24 / /dev/shm rw - tmpfs tmpfs rw\n"
    "45 28 11:0 / /media/cdrom ro - iso9660 /dev/sr0 ro\n"
    "46 28 8:33 / /media/win rw - fuseblk /dev/sdc1 rw\n"
    "47 28 8:49 / /media/cam rw - exfat /dev/sdd1 rw\n"
    "this line is not a mount\n"
    "48 28 8:50 / /broken rw - \n";

TEST(MountInfo, ReadsEveryWellFormedLine) {
  const std::vector<MountEntry> m = platform::parseMountInfo(kMountInfo);
  // Eleven lines give nine entries: the sentence and the mount with nothing after its dash are
  // dropped without failing the rest.
  ASSERT_EQ(m.size(), 9u);
  EXPECT_EQ(m[1].major, 8u);
  EXPECT_EQ(m[1].minor, 17u);
  EXPECT_EQ(m[1].mountPoint, "/media/ann/USB STICK") << "octal escapes undone";
  // This line has two optional fields, shared:7 and master:2, and others have none, so the type
  // can only be located from the dash.
  EXPECT_EQ(m[1].fsType, "vfat") << "optional fields skipped";
  EXPECT_EQ(m[1].source, "/dev/sdb1");
  EXPECT_EQ(m[2].root, "/photos");
  EXPECT_EQ(m[4].source, "nas:/export/photos");
}

TEST(MountInfo, TheHoldingMountIsTheClosestOfTheFoldersDevice) {
  const std::vector<MountEntry> m = platform::parseMountInfo(kMountInfo);
  struct Case {
    const char* folder;
    unsigned major, minor;
    const char* mountPoint;
  };
  // Device and path both count. /srv/photos/2024 is on 8:2, which is mounted twice, and the path
  // decides for /srv/photos. /datax starts with the letters of /data but is not below it, so it
  // belongs to the root.
  const Case cases[] = {
      {"/media/ann/USB STICK/DCIM", 8, 17, "/media/ann/USB STICK"},
      {"/media/ann", 254, 0, "/"},
      {"/srv/photos/2024", 8, 2, "/srv/photos"},
      {"/data", 8, 2, "/data"},
      {"/datax", 254, 0, "/"},
      {"/srv/photos", 99, 9, "/srv/photos"},  // no entry of that device: the longest prefix
  };
  for (const Case& c : cases) {
    const MountEntry* e = platform::mountHolding(m, c.folder, c.major, c.minor);
    ASSERT_NE(e, nullptr) << c.folder;
    EXPECT_EQ(e->mountPoint, c.mountPoint) << c.folder;
  }
  EXPECT_EQ(platform::mountHolding({}, "/x", 8, 1), nullptr);
}

// A sysfs block tree and by-uuid links as udev makes them.
class PreparedSystem : public ::testing::Test {
 protected:
  PreparedSystem() {
    files.sysDevBlock = dir.file("sys/dev/block");
    files.diskByUuid = dir.file("dev/disk/by-uuid");
    fs::create_directories(files.sysDevBlock);
    fs::create_directories(files.diskByUuid);
    disk("254:0", "vda", nullptr, "0");
    disk("8:17", "sdb", "sdb1", "1");
    disk("8:2", "sda", "sda2", "0");
    // Marked removable like the USB disks, yet expected to be an optical disc: the flag alone does
    // not settle the type. It gets no by-uuid link, hence its empty serial.
    disk("11:0", "sr0", nullptr, "1");
    disk("8:33", "sdc", "sdc1", "0");
    disk("8:49", "sdd", "sdd1", "1");
    uuid("3e6be9de-8139-11d1-9106-a43f08d823a6", "vda");
    uuid("ABCD-1234", "sdb1");
    uuid("0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0", "sda2");
    uuid("0123456789ABCDEF", "sdc1");
    uuid("1a2b-3c4d", "sdd1");
  }
  // Makes the folder of a disk, with a partition folder inside it if one is named, and a link from
  // the device number to the innermost of them. The removable flag is written for the disk only,
  // so for 8:17 it has to be found one level above sdb1. A null partition means the file system is
  // on the whole disk.
  void disk(const std::string& number, const std::string& name, const char* partition, const char* removable) {
    const fs::path d = dir.file("sys/devices/" + name);
    fs::create_directories(d);
    std::ofstream(d / "removable") << removable << "\n";
    fs::path target = d;
    if (partition) {
      target = d / partition;
      fs::create_directories(target);
      std::ofstream(target / "partition") << "1\n";
    }
    fs::create_directory_symlink(target, fs::path(files.sysDevBlock) / number);
  }
  void uuid(const std::string& id, const std::string& device) {
    // The link dangles, since no device file is created under dev; the device can be recognised
    // only by the name the link holds.
    fs::create_symlink("../../" + device, fs::path(files.diskByUuid) / id);
  }
  testsupport::TempDir dir;
  platform::SystemFiles files;
};

TEST_F(PreparedSystem, TypesAndSerialsFollowTheFileSystems) {
  struct Case {
    const char* mountPoint;
    int type;
    const char* serial;
  };
  const Case cases[] = {
      {"/", platform::kLocalDisk, "3E6BE9DE"},                    // ext4: the UUID's first eight digits
      {"/media/ann/USB STICK", platform::kRemovableDisk, "ABCD1234"},  // FAT: the volume serial
      {"/srv/photos", platform::kLocalDisk, "0F1E2D3C"},
      {"/mnt/nas", platform::kNetworkDrive, ""},                 // no block device, no identifier
      {"/dev/shm", platform::kRamDisk, ""},
      {"/media/cdrom", platform::kOpticalDisc, ""},
      {"/media/win", platform::kLocalDisk, "89ABCDEF"},           // NTFS: the low half of its serial
      {"/media/cam", platform::kRemovableDisk, "1A2B3C4D"},       // exFAT
  };
  const std::vector<MountEntry> mounts = platform::parseMountInfo(kMountInfo);
  for (const Case& c : cases) {
    const auto m = std::find_if(mounts.begin(), mounts.end(), [&](const MountEntry& e) { return e.mountPoint == c.mountPoint; });
    ASSERT_NE(m, mounts.end()) << c.mountPoint;
    EXPECT_EQ(platform::driveTypeOf(*m, files), c.type) << c.mountPoint;
    // Mounts without an identifier go through the same two calls and must come out with an empty
    // serial.
    EXPECT_EQ(platform::serialFromIdentifier(platform::identifierOf(*m, files), m->fsType), c.serial) << c.mountPoint;
  }
}

TEST(VolumeSerial, FromTheIdentifierShapes) {
  struct Case {
    const char* identifier;
    const char* fsType;
    const char* serial;
  };
  // Each serial is eight capital hex digits: the last eight of a 16-digit NTFS serial, the first
  // eight of a UUID or of a disc's date once the dashes are gone. The four digits of "1234" are
  // too few and give an empty serial, not a padded one.
  const Case cases[] = {
      {"abcd-1234", "vfat", "ABCD1234"},
      {"0123456789abcdef", "ntfs3", "89ABCDEF"},
      {"0123456789ABCDEF", "fuseblk", "89ABCDEF"},
      {"3e6be9de-8139-11d1-9106-a43f08d823a6", "xfs", "3E6BE9DE"},
      {"2023-05-01-12-00-00-00", "iso9660", "20230501"},
      {"1234", "vfat", ""},
      {"", "ext4", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::serialFromIdentifier(c.identifier, c.fsType), c.serial) << c.identifier;
}

TEST(RealSystem, TheRootFileSystemIsALocalDiskWithASerial) {
  // Needs a machine whose root is on a local disk with a readable identifier.
  const platform::Volume root = platform::volumeOf("/");
  EXPECT_EQ(root.type, platform::kLocalDisk);
  EXPECT_TRUE(std::regex_match(root.serial, std::regex("[0-9A-F]{8}"))) << root.serial;
  EXPECT_NE(root.serial, "20202020");
  struct stat a {}, b {};
  ASSERT_EQ(::stat("/", &a), 0);
  // Where /usr is a file system of its own, the serials may differ, so the comparison is skipped.
  if (::stat("/usr", &b) == 0 && a.st_dev == b.st_dev) {
    EXPECT_EQ(platform::volumeOf("/usr").serial, root.serial) << "one file system, one serial";
  }
  const platform::Volume none = platform::volumeOf("/no/such/folder/here");
  EXPECT_EQ(none.type, platform::kNoSuchDrive);
  EXPECT_TRUE(none.serial.empty());
}

}  // namespace
