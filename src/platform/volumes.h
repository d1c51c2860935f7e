// Volumes: the drive type and the volume serial of the file system that
// holds a Linux folder, read from the system's files without running a
// program: /proc/self/mountinfo (which mount holds the folder, its file system
// type and source), /sys/dev/block (removable and optical block devices),
// /dev/disk/by-uuid (the file system's identifier) and statfs.
//
// A mountinfo line (proc(5)); octal escapes such as \040 stand for blanks:
//   36 35 98:0 /mnt1 /mnt/parent rw,noatime master:1 - ext3 /dev/root rw
//   id parent major:minor root mount-point options [optional...] - type source super-options
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Drive types as the suite numbers them.
enum DriveType : int {
  kNoSuchDrive = 1,
  kRemovableDisk = 2,
  kLocalDisk = 3,
  kNetworkDrive = 4,
  kOpticalDisc = 5,
  kRamDisk = 6,
};

struct MountEntry {
  unsigned major = 0, minor = 0;
  std::string root;        // the folder of the file system mounted here
  std::string mountPoint;  // escapes undone
  std::string fsType;      // "ext4", "vfat", "fuse.sshfs", ...
  std::string source;      // "/dev/sdb1", "nas:/export", "tmpfs", ...
};
// The entries of a mountinfo text; lines that are not well formed are left out.
std::vector<MountEntry> parseMountInfo(std::string_view text);

// Where the system's files are read; tests point these at a prepared tree.
struct SystemFiles {
  std::string mountInfo = "/proc/self/mountinfo";
  std::string sysDevBlock = "/sys/dev/block";  // holds MAJOR:MINOR links to the device folders
  std::string diskByUuid = "/dev/disk/by-uuid";  // holds UUID links to the device nodes
};

// The mount that holds `folder` (absolute, symbolic links resolved): among the
// entries of device major:minor the one whose mount point is the longest
// prefix of the folder; without such an entry, the longest prefix of any.
// nullptr when none holds it.
const MountEntry* mountHolding(const std::vector<MountEntry>& mounts, const std::string& folder,
                               unsigned major, unsigned minor);

// The drive type of a mount: tmpfs and ramfs 6; network file systems (NFS,
// SMB/CIFS, sshfs, ...) 4; iso9660, udf or an optical block device 5; a block
// device the system marks removable (itself or, for a partition, its disk) 2;
// any other 3.
int driveTypeOf(const MountEntry& mount, const SystemFiles& files = {});

// The serial from a file system identifier: FAT and exFAT "ABCD-1234" give the
// volume serial "ABCD1234", NTFS's 16 hexadecimal digits its low half (the last
// eight), as Windows shows them; any other UUID its first eight hexadecimal
// digits. Upper case; empty when the identifier has fewer than eight digits.
std::string serialFromIdentifier(const std::string& identifier, const std::string& fsType);
// The identifier of the mount's block device from the by-uuid links, or empty.
std::string identifierOf(const MountEntry& mount, const SystemFiles& files = {});

struct Volume {
  int type = kNoSuchDrive;
  std::string serial;  // eight upper-case hexadecimal digits; empty when there is no volume
};
// The volume holding the folder: kNoSuchDrive and no serial when the folder
// does not exist. The serial comes from the identifier of the block device;
// without one (network, tmpfs, no by-uuid links) from statfs's file system id,
// and failing that from the device number.
Volume volumeOf(const std::string& folder, const SystemFiles& files = {});

}  // namespace platform
