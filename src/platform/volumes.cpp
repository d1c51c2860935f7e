// Volumes: mountinfo, the block devices' sysfs folders, by-uuid links, statfs.
#include "platform/volumes.h"

#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <system_error>

namespace platform {
namespace {

namespace fs = std::filesystem;

// mountinfo writes blank, tab, newline and backslash in paths as \ooo.
std::string unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    // Three digits must follow the backslash: \040 gives 0*64 + 4*8 + 0 = 32, a blank. The bound
    // on i + 3 keeps the look-ahead inside the text; any other backslash is copied as it stands.
    if (s[i] == '\\' && i + 3 < s.size() && std::isdigit(static_cast<unsigned char>(s[i + 1])) &&
        std::isdigit(static_cast<unsigned char>(s[i + 2])) && std::isdigit(static_cast<unsigned char>(s[i + 3]))) {
      out += static_cast<char>((s[i + 1] - '0') * 64 + (s[i + 2] - '0') * 8 + (s[i + 3] - '0'));
      i += 3;
    } else {
      out += s[i];
    }
  }
  return out;
}

// A prefix counts only at a path boundary: /mnt/a holds /mnt/a and /mnt/a/b but not /mnt/ab. The
// root has its own case because it already ends in the slash the boundary test looks for.
bool holds(const std::string& mountPoint, const std::string& folder) {
  if (mountPoint == "/") return !folder.empty() && folder[0] == '/';
  return folder.compare(0, mountPoint.size(), mountPoint) == 0 &&
         (folder.size() == mountPoint.size() || folder[mountPoint.size()] == '/');
}

// Gives empty text when the file cannot be read, so a missing sysfs attribute simply fails the
// comparisons in driveTypeOf.
std::string firstLine(const fs::path& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  return line;
}

// The device's folder under /sys/devices, through its MAJOR:MINOR link; empty when none.
fs::path deviceFolder(const MountEntry& m, const SystemFiles& files) {
  // Major 0 is the kernel's number for mounts without a block device of their own, such as tmpfs
  // and network file systems.
  if (m.major == 0) return {};
  std::error_code ec;
  // Resolving the link matters: the last name becomes the kernel's device name (sdb1), and the
  // parent of a partition's folder is its disk.
  fs::path dir = fs::canonical(fs::path(files.sysDevBlock) / (std::to_string(m.major) + ":" + std::to_string(m.minor)), ec);
  return ec ? fs::path() : dir;
}

const std::set<std::string>& networkTypes() {
  static const std::set<std::string> types{"nfs",  "nfs4",      "cifs",      "smb3",       "smbfs",     "ncpfs",
                                           "afs",  "ceph",      "glusterfs", "9p",         "fuse.sshfs", "sshfs",
                                           "davfs", "fuse.davfs2", "fuse.rclone", "fuse.glusterfs", "lustre"};
  return types;
}

std::string hexDigits(const std::string& s) {
  std::string out;
  for (char c : s)
    if (std::isxdigit(static_cast<unsigned char>(c))) out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::string hex8(unsigned long long v) {
  char buf[9];
  std::snprintf(buf, sizeof buf, "%08llX", v & 0xFFFFFFFFull);
  return buf;
}

}  // namespace

std::vector<MountEntry> parseMountInfo(std::string_view text) {
  std::vector<MountEntry> out;
  std::istringstream in{std::string(text)};
  std::string line;
  while (std::getline(in, line)) {
    // Words are split before the escapes are undone; the other way round, a blank inside a mount
    // point would break it into two words.
    std::istringstream words(line);
    std::vector<std::string> w{std::istream_iterator<std::string>(words), std::istream_iterator<std::string>()};
    const auto dash = std::find(w.begin(), w.end(), "-");
    // The optional words before the dash vary in number, so type and source are counted from the
    // dash. In the header's example it has index 7, with three words after it; fewer than six
    // before or two after drops the line.
    if (dash == w.end() || dash - w.begin() < 6 || w.end() - dash < 3) continue;
    MountEntry m;
    if (std::sscanf(w[2].c_str(), "%u:%u", &m.major, &m.minor) != 2) continue;
    m.root = unescape(w[3]);
    m.mountPoint = unescape(w[4]);
    m.fsType = *(dash + 1);
    m.source = unescape(*(dash + 2));
    out.push_back(std::move(m));
  }
  return out;
}

const MountEntry* mountHolding(const std::vector<MountEntry>& mounts, const std::string& folder,
                               unsigned major, unsigned minor) {
  // Both results point into `mounts`, so the caller must keep that vector alive and unchanged
  // while using them.
  const MountEntry* sameDevice = nullptr;
  const MountEntry* any = nullptr;
  for (const MountEntry& m : mounts) {
    if (!holds(m.mountPoint, folder)) continue;
    // With >= the later of two equally long mount points wins: a mount placed over another is
    // listed after it and hides it.
    if (!any || m.mountPoint.size() >= any->mountPoint.size()) any = &m;
    if (m.major == major && m.minor == minor &&
        (!sameDevice || m.mountPoint.size() >= sameDevice->mountPoint.size()))
      sameDevice = &m;
  }
  // The fallback serves file systems whose stat device number differs from the one in mountinfo,
  // such as btrfs subvolumes.
  return sameDevice ? sameDevice : any;
}

int driveTypeOf(const MountEntry& m, const SystemFiles& files) {
  // The file system type decides first, so an ISO image mounted from a hard disk still counts as
  // an optical disc.
  if (m.fsType == "tmpfs" || m.fsType == "ramfs") return kRamDisk;
  if (networkTypes().count(m.fsType)) return kNetworkDrive;
  if (m.fsType == "iso9660" || m.fsType == "udf") return kOpticalDisc;
  const fs::path dir = deviceFolder(m, files);
  if (dir.empty()) return kLocalDisk;
  if (dir.filename().string().rfind("sr", 0) == 0 || firstLine(dir / "device" / "type") == "5") return kOpticalDisc;
  std::error_code ec;
  // The removable flag is read from the whole disk: for sdb1, whose folder holds a `partition`
  // file, that is the parent folder sdb.
  const fs::path disk = fs::exists(dir / "partition", ec) ? dir.parent_path() : dir;
  return firstLine(disk / "removable") == "1" ? kRemovableDisk : kLocalDisk;
}

std::string serialFromIdentifier(const std::string& identifier, const std::string& fsType) {
  const std::string digits = hexDigits(identifier);
  if (digits.size() < 8) return {};
  // Sixteen digits without a hyphen count as NTFS under any type name, since a FUSE driver may
  // report another one: 1234567890ABCDEF gives 90ABCDEF.
  const bool ntfs = fsType == "ntfs" || fsType == "ntfs3" ||
                    (digits.size() == 16 && identifier.find('-') == std::string::npos);
  if (ntfs && digits.size() == 16) return digits.substr(8);
  return digits.substr(0, 8);
}

std::string identifierOf(const MountEntry& m, const SystemFiles& files) {
  // The kernel's name comes first because the links lead to it, while a mapped device may be
  // mounted under another name. The mount source serves only when there is no device folder.
  std::string device = deviceFolder(m, files).filename().string();
  if (device.empty() && m.source.rfind("/dev/", 0) == 0) device = fs::path(m.source).filename().string();
  if (device.empty()) return {};
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(files.diskByUuid, ec)) {
    std::error_code linkError;
    // The link is read, not followed: a target such as ../../sdb1 is compared by its last name
    // alone.
    const fs::path target = fs::read_symlink(e.path(), linkError);
    if (!linkError && target.filename() == device) return e.path().filename().string();
  }
  return {};
}

Volume volumeOf(const std::string& folder, const SystemFiles& files) {
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};
  std::error_code ec;
  const std::string real = fs::canonical(folder, ec).string();
  std::ifstream in(files.mountInfo);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const std::vector<MountEntry> mounts = parseMountInfo(text);
  // Mount points are matched against the resolved path, since a link may lead into another mount;
  // the folder as given serves only when resolving fails.
  const MountEntry* m = mountHolding(mounts, ec ? folder : real, major(st.st_dev), minor(st.st_dev));
  Volume v;
  v.type = m ? driveTypeOf(*m, files) : kLocalDisk;
  if (m) v.serial = serialFromIdentifier(identifierOf(*m, files), m->fsType);
  if (v.serial.empty()) {
    struct statfs sf {};
    if (::statfs(folder.c_str(), &sf) == 0) {
      int words[2];
      static_assert(sizeof words == sizeof sf.f_fsid);
      // The members of f_fsid are not open to portable access, so its bytes are copied; the
      // assertion stops the build if the sizes ever differ.
      std::memcpy(words, &sf.f_fsid, sizeof words);
      // Two zero words mean that the file system gives no id, which leaves the serial to the
      // device number.
      if (words[0] != 0 || words[1] != 0) v.serial = hex8(static_cast<unsigned>(words[0]));
    }
  }
  // Device 8:17 gives 8 * 65536 + 17, printed as 00080011.
  if (v.serial.empty()) v.serial = hex8((static_cast<unsigned long long>(major(st.st_dev)) << 16) | minor(st.st_dev));
  return v;
}

}  // namespace platform
