// Photo usage and renaming: the usage counts, lassoed plants, and renaming a
// file whose name part ends in a blank with its three outcomes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "g6common/photo_usage.h"
#include "platform/drive_map.h"
#include "runtime/error_traps.h"
#include "runtime/runtime.h"
#include "support/core/db_builder.h"
#include "support/qt/qt_helpers.h"

namespace {

namespace fs = std::filesystem;
using runtime::MsgAnswer;
using xbase::Value;

// Two groups of tests share this file. The first fills the tables that refer to photos, runs the
// usage count and reads the answer from `wfPHDSusage`, a one-record table left open in the
// runtime. The second maps D: to a temporary folder holding a file with blanks around its name and
// follows renameFile through consent, refusal, a taken name, a missing file and a failing file
// system. There the return value is the new path on success and an empty string otherwise, and the
// contents "ours" and "theirs" tell which file survived.
class PhotoUsage : public ::testing::Test {
 protected:
  PhotoUsage() : here(db.homeDir()) {
    rt->vars().set("fipath", Value(db.fipath()));
    rt->vars().set("pathinuse", Value(""));
  }
  // Reads the current record of the result table, so testPHDSusage must have run first.
  double count(const char* column) { return rt->data().area("wfPHDSusage").getNumber(column); }
  testsupport::DbBuilder db;
  testsupport::CurrentFolder here;
  testsupport::TestRuntime rt;
};

TEST_F(PhotoUsage, CountsTheUsesOfOnePhoto) {
  db.add("picheads", {{"picno", 3}});
  db.add("picheads", {{"picno", 7}});
  // Photo 7 is used twice here, photos 8 and 6 once each.
  for (int picno : {7, 8, 7, 6}) db.add("plantpic", {{"picno", picno}, {"plantno", 10 + picno}});
  // A third use of photo 7 is added and deleted at once; counting deleted records would give 3
  // instead of 2.
  db.remove("plantpic", db.add("plantpic", {{"picno", 7}, {"plantno", 40}}));
  db.add("wsPlpics", {{"wspicno", 7}});
  // Number 70 begins with the digits of 7 and must not be counted for it.
  db.add("wsPlpics", {{"wspicno", 70}});
  db.add("gardpics", {{"picno", 8}});
  db.table("WPdets");  // potPICS and wsGApics have no file at all
  g6common::testPHDSusage(rt.rt(), 7);
  // `wfphrecno` is the record number in `picheads`, not the photo number: photo 7 is in record 2.
  // It is 0 when there is no such record.
  EXPECT_EQ(count("wfphrecno"), 2);
  EXPECT_EQ(count("countplpic"), 2) << "the deleted use does not count";
  EXPECT_EQ(count("countwpgpl"), 1);
  for (const char* none : {"countpopic", "countgapic", "countwpdet", "countwpgga"}) EXPECT_EQ(count(none), 0) << none;
  EXPECT_FALSE(rt->data().area("wfPHDSusage").get("targetfoun").logical());

  g6common::testPHDSusage(rt.rt(), 8);
  EXPECT_EQ(rt->data().area("wfPHDSusage").reccount(), 1u) << "recreated, one record";
  EXPECT_EQ(count("wfphrecno"), 0) << "photo 8 has no picheads record";
  // The `gardpics` record with picno 8 does not by itself raise this count.
  EXPECT_EQ(count("countgapic"), 0);
  EXPECT_FALSE(rt->data().used("plantpic"));
}

TEST_F(PhotoUsage, APlantIsLassooedOnlyOnAGardenAreaPhoto) {
  db.add("gardpics", {{"grno", 1}, {"gnareacd", 2}, {"picno", 7}});
  db.add("picdets", {{"picno", 7}, {"plantno", 12}});
  // Two records are needed for a yes: the photo in `gardpics` and the plant marked in `picdets`.
  // Photo 8 has only the second, and plant 13 on photo 7 only the first.
  db.add("picdets", {{"picno", 8}, {"plantno", 12}});
  EXPECT_TRUE(g6common::getLasooed(rt.rt(), 7, 12));
  EXPECT_FALSE(g6common::getLasooed(rt.rt(), 7, 13));
  EXPECT_FALSE(g6common::getLasooed(rt.rt(), 8, 12)) << "marked, but not a garden-area photo";
  EXPECT_FALSE(g6common::getLasooed(rt.rt(), 71, 12));
}

// A message service that answers Yes and, at the question, lets a file of the
// new name appear, as another program could between question and rename.
class RaceMessages : public runtime::MessageService {
 public:
  // Takes a real disk path, not one with a mapped drive letter, because the stream opens it
  // directly.
  explicit RaceMessages(std::string appears) : appears_(std::move(appears)) {}
  using MessageService::show;
  MsgAnswer show(const runtime::MessageRequest& r) override {
    titles.push_back(r.title);
    // The stream is a temporary, closed at the end of this statement, so the file is complete on
    // disk before Yes is returned.
    if (r.title == "Confirmation Required") std::ofstream(appears_) << "theirs";
    return r.buttons == runtime::MsgButtons::YesNo ? MsgAnswer::Yes : MsgAnswer::Ok;
  }
  std::vector<std::string> titles;

 private:
  std::string appears_;
};

class RenameFile : public ::testing::Test {
 protected:
  RenameFile() {
    fs::create_directories(dir.file("Photos"));
    dir.write("Photos/ rose bed .jpg", "ours");
    platform::storeDriveMap(rt->vars(), platform::parseDriveMap({"D: = " + dir.path()}));
  }
  // Must name the same file the constructor writes. Blanks stand at both ends of the name part,
  // and the rename removes both.
  const std::string stored = "D:\\Photos\\ rose bed .jpg";
  testsupport::TempDir dir;
  testsupport::TestRuntime rt;
};

TEST_F(RenameFile, AfterYesTheFileBearsTheTrimmedName) {
  rt.messages().expect({"Currrent Name= D:\\Photos\\ rose bed .jpg\r     New Name= D:\\Photos\\rose bed.jpg",
                        std::string("Confirmation Required"), MsgAnswer::Yes});
  EXPECT_EQ(g6common::renameFile(rt.rt(), stored), "D:\\Photos\\rose bed.jpg");
  EXPECT_EQ(dir.read("Photos/rose bed.jpg"), "ours");
  EXPECT_FALSE(fs::exists(dir.file("Photos/ rose bed .jpg")));
  EXPECT_EQ(rt.messages().shown().at(0).defaultButton, 2) << "No is the default";
}

TEST_F(RenameFile, OnNoNothingChanges) {
  // Another piece of the question whose two names the test above expects.
  rt.messages().expect({"Rename and use this file?", std::string("Confirmation Required"), MsgAnswer::No});
  EXPECT_EQ(g6common::renameFile(rt.rt(), stored), "");
  EXPECT_EQ(dir.read("Photos/ rose bed .jpg"), "ours");
  EXPECT_FALSE(fs::exists(dir.file("Photos/rose bed.jpg")));
}

TEST_F(RenameFile, ANameAlreadyTakenIsNeverReplaced) {
  dir.write("Photos/rose bed.jpg", "theirs");
  // Only the warning is scripted: with the name taken from the start, no question is due.
  rt.messages().expect({"A Disc File with this name WITHOUT THE SPACE already exists", std::string("WARNING")});
  EXPECT_EQ(g6common::renameFile(rt.rt(), stored), "");
  EXPECT_EQ(dir.read("Photos/rose bed.jpg"), "theirs");
  EXPECT_EQ(dir.read("Photos/ rose bed .jpg"), "ours");
}

TEST_F(RenameFile, AFileThatAppearsBeforeTheRenameIsNotReplaced) {
  auto race = std::make_unique<RaceMessages>(dir.file("Photos/rose bed.jpg"));
  // The pointer is moved into the runtime next; this reference stays valid as long as `own` lives.
  RaceMessages& seen = *race;
  runtime::Runtime own(std::move(race));
  // `own` has its own variables, so the map stored by the fixture does not reach it.
  platform::storeDriveMap(own.vars(), platform::parseDriveMap({"D: = " + dir.path()}));
  EXPECT_EQ(g6common::renameFile(own, stored), "");
  // The name was still free when the question was asked, so the rename step itself has to notice
  // the new file. A plain POSIX rename would silently replace it.
  EXPECT_EQ(seen.titles, (std::vector<std::string>{"Confirmation Required", "WARNING"}));
  EXPECT_EQ(dir.read("Photos/rose bed.jpg"), "theirs");
  EXPECT_EQ(dir.read("Photos/ rose bed .jpg"), "ours");
}

TEST_F(RenameFile, AMissingFileIsToldAndANameWithoutExtensionIsLeft) {
  rt.messages().expect({"File cannot be located - not Renamed and fixed", std::string("Warning")});
  EXPECT_EQ(g6common::renameFile(rt.rt(), "D:\\Photos\\gone .jpg"), "");
  dir.write("Photos/no extension ", "x");
  // Without an extension nothing is renamed, and no message is scripted for it.
  EXPECT_EQ(g6common::renameFile(rt.rt(), "D:\\Photos\\no extension "), "");
  EXPECT_TRUE(fs::exists(dir.file("Photos/no extension ")));
}

// Sets or clears the immutable flag of a folder (as chattr +i); false when
// the file system or the user's rights do not allow it.
bool immutable(const std::string& folder, bool on) {
  // The flags are changed through an open descriptor; O_DIRECTORY makes the call fail on anything
  // but a folder.
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return false;
  int flags = 0;
  // The flags are read first so that only the immutable bit changes and the others are written
  // back as they were.
  bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (ok) {
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  ::close(fd);
  return ok;
}

TEST_F(RenameFile, ARenameTheFileSystemRefusesGoesToTheTrap) {
  // An immutable folder refuses to have entries added, renamed or removed, even by root, so the
  // rename fails after the user's Yes.
  if (!immutable(dir.file("Photos"), true)) GTEST_SKIP() << "the folder cannot be made immutable here";
  std::vector<runtime::TrapInfo> trapped;
  rt->traps().install([&](const runtime::TrapInfo& info) {
    trapped.push_back(info);
    return runtime::TrapAction::GoOn;
  });
  rt.messages().expect({"Rename and use this file?", std::string("Confirmation Required"), MsgAnswer::Yes});
  const std::string result = g6common::renameFile(rt.rt(), stored);
  // Cleared before the checks: a failing ASSERT leaves the test at once, and the temporary folder
  // could then not be emptied.
  immutable(dir.file("Photos"), false);
  EXPECT_EQ(result, "");
  ASSERT_EQ(trapped.size(), 1u);
  EXPECT_EQ(trapped[0].number, 1705);
  // The error names the file by its stored path with the drive letter.
  EXPECT_NE(trapped[0].message.find(stored), std::string::npos);
  EXPECT_EQ(dir.read("Photos/ rose bed .jpg"), "ours");
}

}  // namespace
