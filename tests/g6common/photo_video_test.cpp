// Thumbnails and video: the thumbnail folder by volume serial, video types,
// the preferred player started with the path as one argument, and the search
// for a video that moved to another drive.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QThread>
#include <filesystem>

#include "g6common/photo_video.h"
#include "platform/drive_map.h"
#include "runtime/wait_notes.h"
#include "support/core/db_builder.h"
#include "support/qt/qt_helpers.h"
#include "xbase/session.h"

namespace {

namespace fs = std::filesystem;
using xbase::Value;

// Temporary folders stand in for drives, and the runtime array `DRVS` tells the code which
// letters, drive types and volume serials exist. With these the tests look up the thumbnail
// folder, the video types and the preferred player, which is a real shell script here. The derived
// fixture VideoSearch adds three mapped drives, a network share and the folder list `pths`. Its
// tests put files on the drives, run the search through onVideo, and read the outcome from the
// one-record table `wfPAxNM` with expectAnswer.
class PhotoVideo : public ::testing::Test {
 protected:
  PhotoVideo() : here(db.homeDir()) { rt->vars().set("fipath", Value(db.fipath())); }
  // Fills `DRVS` with one row per drive: letter, type, serial. The fourth column is left unset.
  void drives(std::initializer_list<std::tuple<const char*, int, const char*>> rows) {
    runtime::Array drvs(static_cast<int>(rows.size()), 4);
    int r = 0;
    for (const auto& [letter, type, serial] : rows) {
      // Raised before use because the array's rows count from 1.
      ++r;
      drvs.at(r, 1) = Value(letter);
      drvs.at(r, 2) = Value(type);
      drvs.at(r, 3) = Value(serial);
    }
    rt->vars().setArray("DRVS", std::move(drvs));
  }
  testsupport::DbBuilder db;
  testsupport::CurrentFolder here;
  testsupport::TempDir disk;
  testsupport::TestRuntime rt;
};

TEST_F(PhotoVideo, TheThumbnailFolderIsFoundByItsVolumeSerial) {
  drives({{"d", 3, "11112222"}, {"e", 2, "ABCD1234"}});
  db.table("wpfoldrs");
  EXPECT_EQ(g6common::getTNpath(rt.rt()), "") << "no project 0";
  EXPECT_EQ(rt->data().selected().alias(), "wpfoldrs") << "left open and selected";
  // getTNpath leaves the table open, so it is closed before the builder adds a record to the same
  // file.
  rt->data().close("wpfoldrs");
  // The stored letter is "d", but the serial now belongs to e. The serial decides: row 2 of `DRVS`
  // gives "e", joined with ":" and `nodrvpath` to "e:\Web\thumbs\".
  const uint32_t rec = db.add("wpfoldrs", {{"projno", 0}, {"vserialno", "ABCD1234"}, {"drvletter", "d"},
                                           {"nodrvpath", "\\Web\\thumbs\\"}});
  EXPECT_EQ(g6common::getTNpath(rt.rt()), "e:\\Web\\thumbs\\") << "the disk now carries the letter E";
  rt->data().close("wpfoldrs");
  {
    // The inner block ends this session, and its hold on the table, before getTNpath opens it
    // again.
    xbase::Session s;
    xbase::WorkArea& wp = s.use(db.dbDir() + "/wpfoldrs.dbf");
    wp.go(rec);
    wp.replace("vserialno", Value("99999999"));
  }
  EXPECT_EQ(g6common::getTNpath(rt.rt()), "") << "no drive carries the serial";
  xbase::WorkArea& wp = rt->data().area("wpfoldrs");
  wp.go(rec);
  // A backslash as drive letter marks a network folder: `folderpath` is taken whole and trimmed,
  // and the serial 99999999, which no drive carries, does not matter.
  wp.replace({{"drvletter", Value("\\")}, {"folderpath", Value("\\\\nas\\web\\thumbs\\ ")}});
  EXPECT_EQ(g6common::getTNpath(rt.rt()), "\\\\nas\\web\\thumbs\\");
  // An empty serial gives no folder, even with the network letter still in place.
  wp.replace("vserialno", Value(""));
  EXPECT_EQ(g6common::getTNpath(rt.rt()), "") << "an empty serial";
}

TEST_F(PhotoVideo, VideoTypesComeFromTheTypeTable) {
  db.add("phototyp", {{"phototyp", "mp4"}, {"videotype", true}});
  db.add("phototyp", {{"phototyp", "MP4X"}, {"videotype", false}});
  db.add("phototyp", {{"phototyp", "JPG"}, {"videotype", false}, {"maintyp", true}});
  // Types are compared trimmed, whole and ignoring case: "MP" must not match "mp4", and an unknown
  // type such as "avi" is no video.
  const std::pair<const char*, bool> cases[] = {{"MP4", true}, {" mp4 ", true}, {"jpg", false}, {"avi", false}, {"MP", false}};
  for (const auto& [type, video] : cases) EXPECT_EQ(g6common::checkIfVideo(rt.rt(), type), video) << type;
  EXPECT_FALSE(rt->data().used("phototyp"));
}

TEST_F(PhotoVideo, ThePlayerGetsThePathAsOneArgument) {
  fs::create_directories(disk.file("My Videos"));
  // The blank, apostrophe and double quotes would be split or dropped if the path went through a
  // shell command line.
  const std::string video = disk.write("My Videos/it's \"one\" clip.mp4", "video");
  const std::string out = disk.file("argv.txt");
  // The script writes the number of arguments and then each argument on a line. It writes to a
  // ".part" file and renames it, so the wait loop, which looks only for the file's existence,
  // never reads a half-written one.
  const std::string player = disk.write("player.sh", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" + out + ".part'\nmv '" +
                                                         out + ".part' '" + out + "'\n");
  // A freshly written file is not executable; without this the script could not be started.
  fs::permissions(player, fs::perms::owner_all);
  db.add("players", {{"preferred", false}, {"playerfile", "/no/such/player"}});
  db.add("players", {{"preferred", true}, {"playerfile", player}});
  platform::storeDriveMap(rt->vars(), platform::parseDriveMap({"D: = " + disk.path()}));
  ASSERT_TRUE(g6common::playVideo(rt.rt(), "D:\\My Videos\\IT'S \"ONE\" CLIP.mp4"));
  // The player runs on its own after playVideo returns, so its output is awaited for up to ten
  // seconds.
  QElapsedTimer waited;
  waited.start();
  while (!fs::exists(out) && waited.elapsed() < 10000) QThread::msleep(20);
  // One argument, spelled as on the disk although the call used capitals.
  EXPECT_EQ(disk.read("argv.txt"), "1\n" + video + "\n");
  EXPECT_FALSE(rt->data().used("players"));
}

TEST_F(PhotoVideo, WithoutAPlayerOnlyBadNewsAndAMissingOneIsToldFirst) {
  db.add("players", {{"preferred", false}, {"playerfile", "/bin/true"}});
  rt.messages().expect({"Preferred Media Player not found", std::string("Bad news")});
  EXPECT_FALSE(g6common::playVideo(rt.rt(), "D:\\a.mp4"));
  db.add("players", {{"preferred", true}, {"playerfile", "/no/such/player"}});
  // A working preferred player in a later record is not tried once the first one is missing.
  db.add("players", {{"preferred", true}, {"playerfile", "/bin/true"}});
  rt.messages()
      .expect({"Preferred Media Player not found on this computer", std::string("Warning")})
      .expect({"Preferred Media Player not found", std::string("Bad news")});
  EXPECT_FALSE(g6common::playVideo(rt.rt(), "D:\\a.mp4")) << "only the first preferred player is looked at";
  // One message from the first call and two from the second.
  EXPECT_EQ(rt.messages().shown().size(), 3u);
}

// Adds drives D, E and F, each with a Videos folder, and a network share whose folder is never
// created, so a video there is always missing.
class VideoSearch : public PhotoVideo {
 protected:
  VideoSearch() {
    for (const char* d : {"d", "e", "f"}) fs::create_directories(disk.file(std::string(d) + "/Videos"));
    platform::storeDriveMap(rt->vars(), platform::parseDriveMap({"D: = " + disk.file("d"), "E: = " + disk.file("e"),
                                                                 "F: = " + disk.file("f"),
                                                                 "\\\\nas\\v = " + disk.file("nas")}));
    // Type 2 marks f as removable. It stands before e, so a search that did not skip it would find
    // the copy on f first.
    drives({{"d", 3, "11111111"}, {"f", 2, "33333333"}, {"e", 3, "22222222"}});
    // The same layout as the picking list: path, then folder code, with a leading blank before a
    // network path.
    runtime::Array pths(2, 3);
    pths.at(1, 1) = Value(" \\\\nas\\v\\");
    pths.at(1, 2) = Value(2);
    pths.at(2, 1) = Value("D:\\Videos\\");
    pths.at(2, 2) = Value(1);
    rt->vars().setArray("pths", std::move(pths));
  }
  void onVideo(int folder) {
    db.add("picheads", {{"picno", 1}, {"picpathcd", folder}, {"picfname", "clip "}, {"picftype", "mp4"}});
    // getVIDpaxnm is given no photo number and works from the current `picheads` record, so the
    // table must be open and on the right record.
    rt->data().use(db.dbDir() + "/picheads.dbf").goBottom();  // the record just added
    g6common::getVIDpaxnm(rt.rt());
  }
  // `diffdrive` means found on another drive than recorded; `gottit` means found at all.
  void expectAnswer(const std::string& path, bool diffdrive, bool gottit) {
    xbase::WorkArea& w = rt->data().area("wfPAxNM");
    ASSERT_EQ(w.reccount(), 1u);
    w.goTop();
    EXPECT_EQ(w.getString("pathxname"), path);
    EXPECT_EQ(w.get("diffdrive").logical(), diffdrive);
    EXPECT_EQ(w.get("gottit").logical(), gottit);
  }
};

TEST_F(VideoSearch, FoundWhereItWasRecorded) {
  disk.write("d/Videos/clip.mp4", "v");
  onVideo(1);
  expectAnswer("D:\\Videos\\CLIP.mp4", false, true);
}

TEST_F(VideoSearch, FoundOnAnotherDriveButNeverOnARemovableOne) {
  disk.write("e/Videos/CLIP.mp4", "v");
  disk.write("f/Videos/CLIP.mp4", "v");
  onVideo(1);
  // The answer takes the new letter as `DRVS` spells it, hence the small "e".
  expectAnswer("e:\\Videos\\CLIP.mp4", true, true);
  // The recorded drive is searched again first, and the notes show that f is passed over without a
  // look.
  EXPECT_EQ(rt->waitNotes().history(), (std::vector<std::string>{"Searching for VIDEO on drive= d:",
                                                                  "Searching for VIDEO on drive= e:"}));
}

TEST_F(VideoSearch, OnlyOnARemovableDriveOrNowhereIsNotFound) {
  disk.write("f/Videos/CLIP.mp4", "v");
  onVideo(1);
  // A video that is not found keeps its recorded path in the answer.
  expectAnswer("D:\\Videos\\CLIP.mp4", false, false);
}

TEST_F(VideoSearch, AMissingNetworkVideoAndAnUnlistedFolder) {
  onVideo(2);
  // A missing network video is not searched for on the drives; the answer is this fixed word
  // instead of a path.
  expectAnswer("ZZ-Server", false, false);
  rt->data().close("picheads");
  // Code 5 is not in `pths`, so no path can be built and the answer stays empty.
  onVideo(5);
  expectAnswer("", false, false);
}

}  // namespace
