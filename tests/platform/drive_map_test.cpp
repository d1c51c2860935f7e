// The drive map: settings lines, Windows-shaped paths to Linux folders (letter
// case, network roots, the refusals) and back.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/drive_map.h"
#include "runtime/variables.h"
#include "support/core/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using platform::DriveMap;
using platform::DriveRoot;

// Checks the drive map in both directions. Settings lines are parsed into the roots of a DriveMap,
// toLinux resolves Windows paths against real temporary folders, toWindows takes Linux paths back
// through the same map, and the last test sends a map through the session variables. The ToLinux
// tests use one folder tree and map, built anew for each test, so the names created in the fixture
// and the expected paths have to change together.
TEST(DriveMapLine, ReadsLettersAndNetworkRootsAndRefusesTheRest) {
  struct Case {
    const char* line;
    const char* root;    // nullptr: no root
    const char* folder;
    bool error;
  };
  // A line has three outcomes: a root, an error, or neither for an empty line or a comment.
  // Accepted lines come out in one form: "  d=/media/usb/ " gives "D:" and "/media/usb", with the
  // letter raised, the blanks trimmed and the last slash dropped.
  const Case cases[] = {
      {"D: = /media/usb", "D:", "/media/usb", false},
      {"  d=/media/usb/ ", "D:", "/media/usb", false},
      {"\\\\nas\\Photos = /mnt/photos", "\\\\nas\\Photos", "/mnt/photos", false},
      {"//nas/Photos=/mnt/photos", "\\\\nas\\Photos", "/mnt/photos", false},
      {"\\\\nas = /mnt/nas", "\\\\nas", "/mnt/nas", false},
      {"", nullptr, nullptr, false},
      {"# D: = /media/usb", nullptr, nullptr, false},
      {"; comment", nullptr, nullptr, false},
      {"D: /media/usb", nullptr, nullptr, true},
      {"DD: = /media/usb", nullptr, nullptr, true},
      {"1: = /media/usb", nullptr, nullptr, true},
      {"D: = media/usb", nullptr, nullptr, true},
      {"D: =", nullptr, nullptr, true},
      {"D: = /media/../etc", nullptr, nullptr, true},
      {"\\\\nas\\a\\b = /mnt/x", nullptr, nullptr, true},
  };
  for (const Case& c : cases) {
    std::string error;
    auto root = platform::parseDriveMapLine(c.line, error);
    EXPECT_EQ(!error.empty(), c.error) << c.line << ": " << error;
    // Stops the test on a mismatch, so past the next line both the parsed root and c.root are set
    // and no null pointer is compared.
    ASSERT_EQ(root.has_value(), c.root != nullptr) << c.line;
    if (!root) continue;
    EXPECT_EQ(root->root, c.root) << c.line;
    EXPECT_EQ(root->folder, c.folder) << c.line;
  }
}

TEST(DriveMap, StartsFromCOnTheRootAndLinesReplaceOrAdd) {
  EXPECT_EQ(platform::parseDriveMap({}).letter('c')->folder, "/");
  std::vector<std::string> errors;
  // Of the five lines, c: takes the place of the default C:, D: is new, the two spellings of the
  // share make one root, and Q is refused because its folder does not start with a slash: three
  // roots and one error.
  const DriveMap map = platform::parseDriveMap(
      {"c: = /srv/c", "D: = /media/usb", "\\\\NAS\\photos = /mnt/a", "\\\\nas\\PHOTOS = /mnt/b", "Q = nowhere"}, &errors);
  ASSERT_EQ(map.roots.size(), 3u) << "C: replaced, D: added, the share named twice kept once";
  EXPECT_EQ(map.letter('C')->folder, "/srv/c");
  EXPECT_EQ(map.letter('d')->folder, "/media/usb");
  EXPECT_EQ(map.roots[2].folder, "/mnt/b") << "the later line wins";
  EXPECT_EQ(map.letter('Q'), nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Q = nowhere"), std::string::npos);
}

// The server \\Nas and its share \\nas\Photos lead to different folders, so an expected path shows
// which of the two roots was chosen. The default C: on / stays in this map as well.
class ToLinux : public ::testing::Test {
 protected:
  ToLinux() {
    fs::create_directories(dir.file("d/Photos/Garden 2024"));
    dir.write("d/Photos/Img_01.jpg", "x");
    fs::create_directories(dir.file("nas/2024"));
    fs::create_directories(dir.file("share"));
    map = platform::parseDriveMap({"D: = " + dir.file("d"), "\\\\Nas = " + dir.file("nas"),
                                   "\\\\nas\\Photos = " + dir.file("share")});
  }
  testsupport::TempDir dir;
  DriveMap map;
};

TEST_F(ToLinux, FindsFilesAndFoldersIgnoringLetterCase) {
  struct Case {
    const char* windows;
    std::string expected;
  };
  const Case cases[] = {
      {"D:\\Photos\\IMG_01.jpg", dir.file("d/Photos/Img_01.jpg")},
      {"d:\\PHOTOS\\img_01.JPG", dir.file("d/Photos/Img_01.jpg")},
      {"D:\\photos\\", dir.file("d/Photos/")},
      {"D:\\Photos\\garden 2024\\", dir.file("d/Photos/Garden 2024/")},
      {"D:/Photos/./IMG_01.JPG", dir.file("d/Photos/Img_01.jpg")},
      {"D:\\Photos\\NEW.JPG", dir.file("d/Photos/NEW.JPG")},
      {"D:\\", dir.file("d/")},
      {"\\\\NAS\\photos\\2024\\", dir.file("share/2024/")},
      {"\\\\nas\\other\\", dir.file("nas/other/")},
      {"\\\\nas\\2024\\", dir.file("nas/2024/")},
      {"//nas/2024/", dir.file("nas/2024/")},
  };
  for (const Case& c : cases) {
    const platform::LinuxPath p = platform::toLinux(map, c.windows);
    EXPECT_TRUE(p.ok()) << c.windows << ": " << p.reason;
    EXPECT_EQ(p.path, c.expected) << c.windows;
  }
}

TEST_F(ToLinux, RefusesWhatWouldLeaveTheMappedFolders) {
  struct Case {
    // A std::string because the last row holds a NUL: its length of 6 is given, where a char
    // pointer would end the text after D:\a.
    std::string windows;
    const char* reason;
  };
  const Case cases[] = {
      {"D:\\Photos\\..\\..\\etc\\passwd", "\"..\""},
      {"D:\\Photos/../../etc/", "\"..\""},
      {"D:..\\x", "\"..\""},
      {"\\\\nas\\Photos\\..\\..\\x", "\"..\""},
      {"E:\\Photos\\", "The drive E: is not mapped on this computer"},
      {"\\\\server\\share\\a.jpg", "The network folder \\\\server\\share is not mapped on this computer"},
      {"Photos\\a.jpg", "has no drive letter"},
      {"/etc/passwd", "has no drive letter"},
      {".\\", "has no drive letter"},
      {std::string("D:\\a\0b", 6), "NUL"},
  };
  for (const Case& c : cases) {
    const platform::LinuxPath p = platform::toLinux(map, c.windows);
    EXPECT_FALSE(p.ok()) << c.windows;
    EXPECT_TRUE(p.path.empty()) << c.windows;
    EXPECT_NE(p.reason.find(c.reason), std::string::npos) << c.windows << ": " << p.reason;
  }
}

TEST_F(ToLinux, MapsBackThroughTheClosestRoot) {
  // The temporary folder lies below / too, so C: would also fit; D: wins as the closer root. The
  // last argument asks for a folder's closing backslash.
  EXPECT_EQ(platform::toWindows(map, dir.file("d/Photos/Garden 2024"), true), "D:\\Photos\\Garden 2024\\");
  EXPECT_EQ(platform::toWindows(map, dir.file("d/Photos/Img_01.jpg")), "D:\\Photos\\Img_01.jpg");
  EXPECT_EQ(platform::toWindows(map, dir.file("d"), true), "D:\\");
  EXPECT_EQ(platform::toWindows(map, dir.file("share/2024/"), true), "\\\\nas\\Photos\\2024\\");
  EXPECT_EQ(platform::toWindows(map, "/usr/share", true), "C:\\usr\\share\\") << "the default C:";
  EXPECT_EQ(platform::toWindows(map, "relative/folder"), std::nullopt);
  // A Windows shape maps to the same folder again.
  const std::string folder = dir.file("d/Photos/Garden 2024/");
  EXPECT_EQ(platform::toLinux(map, *platform::toWindows(map, folder, true)).path, folder);
}

TEST_F(ToLinux, MapsBackThroughLinksAndRefusesWhatNoRootHolds) {
  const DriveMap noC = platform::parseDriveMap({"C: = " + dir.file("c"), "D: = " + dir.file("d")});
  EXPECT_EQ(platform::toWindows(noC, "/usr/share"), std::nullopt);
  // The link stands beside d, not below it, so its spelled path fits no root of this map; only the
  // resolved target, d/Photos, leads to D:.
  fs::create_directory_symlink(dir.file("d/Photos"), dir.file("link"));
  EXPECT_EQ(platform::toWindows(noC, dir.file("link/Garden 2024"), true), "D:\\Photos\\Garden 2024\\");
  fs::create_directories(dir.file("d/Snow \xE2\x98\x83"));
  EXPECT_EQ(platform::toWindows(noC, dir.file("d/Snow \xE2\x98\x83")), std::nullopt)
      << "a snowman has no place in the code page";
  fs::create_directories(dir.file("d/Caf\xC3\xA9"));
  // Windows paths hold code page bytes, Linux names UTF-8: C3 A9 becomes E9 here, and the capital
  // C9 below finds the same folder.
  EXPECT_EQ(platform::toWindows(noC, dir.file("d/Caf\xC3\xA9"), true), "D:\\Caf\xE9\\");
  EXPECT_EQ(platform::toLinux(noC, "D:\\CAF\xC9\\").path, dir.file("d/Caf\xC3\xA9/"))
      << "letter case beyond ASCII is ignored too";
}

TEST(DriveMapVariable, RoundTripsThroughTheSessionAndDefaultsWhenMissing) {
  runtime::Variables vars;
  EXPECT_EQ(platform::driveMapOf(vars).roots.size(), 1u);
  const DriveMap map = platform::parseDriveMap({"D: = /media/usb", "\\\\nas\\p = /mnt/p"});
  platform::storeDriveMap(vars, map);
  const DriveMap back = platform::driveMapOf(vars);
  // The default C: counts along with the two parsed lines. The size is asserted first because the
  // loop indexes the roots.
  ASSERT_EQ(back.roots.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(back.roots[i].root, map.roots[i].root);
    EXPECT_EQ(back.roots[i].folder, map.roots[i].folder);
  }
  EXPECT_TRUE(back.roots[2].isNetwork());
}

}  // namespace
