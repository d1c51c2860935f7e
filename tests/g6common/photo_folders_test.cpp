// Photo folders: the folder rules of `paths`, the full path of a photo found
// through the drive map, `pths`, and a folder's photographer and location.
#include <gtest/gtest.h>

#include <QObject>
#include <filesystem>

#include "g6common/photo_folders.h"
#include "ga004p01/pubvars.h"
#include "platform/drive_map.h"
#include "support/core/db_builder.h"
#include "support/qt/qt_helpers.h"
#include "xbase/session.h"

namespace {

namespace fs = std::filesystem;
using xbase::Value;

// The tests build small `paths`, `photogrs` and `locatns` tables with DbBuilder, point the runtime
// at them through the variable `fipath` and call the folder functions of g6common. Results come
// back in four ways: as return values, in the runtime array `pths`, as properties of a form
// object, or in the table itself, which a separate xbase session then reads. The path builder
// needs no tables and is tested without the fixture.
class PhotoFolders : public ::testing::Test {
 protected:
  PhotoFolders() { rt->vars().set("fipath", Value(db.fipath())); }
  // Gives back the record number, which the tests compare with `recno` or use to delete the
  // record. `photos` fills `pathP`, the flag that decides whether the folder is offered in the
  // picking list.
  uint32_t folder(int code, const std::string& text, bool photos = true) {
    return db.add("paths", {{"pathcd", code}, {"picpath", text}, {"pathP", photos}});
  }
  testsupport::DbBuilder db;
  testsupport::TestRuntime rt;
};

TEST(PhotoFullPath, TrimsAndPutsTheNameInCapitals) {
  // The type is trimmed but keeps its case, and a blank inside the name stays: " img 1 " gives
  // "IMG 1" while " jpg " gives "jpg".
  EXPECT_EQ(g6common::photoFullPath("C:\\Photos\\   ", " img 1 ", " jpg "), "C:\\Photos\\IMG 1.jpg");
  // The texts are single-byte, so capitals must reach past ASCII: byte E9 (é) becomes C9 (É).
  EXPECT_EQ(g6common::photoFullPath("\\\\nas\\p\\", "Caf\xe9", "JPEG"), "\\\\nas\\p\\CAF\xc9.JPEG");
}

TEST_F(PhotoFolders, AFolderIsMatchedWholeIgnoringCaseElseGetsTheNextCode) {
  db.table("paths");
  EXPECT_EQ(g6common::folderCode(rt.rt(), "C:\\Photos\\").pathcd, 1) << "an empty table starts at 1";
  const uint32_t photos = folder(1, "C:\\Photos\\");
  folder(3, "\\\\nas\\pics\\");
  // Deleted below, this record holds the highest code. The next code must come from the live
  // records: 3 + 1 = 4, where counting code 5 would give 6.
  const uint32_t gone = folder(5, "D:\\Old\\");
  db.remove("paths", gone);
  struct Case {
    const char* text;
    int code;
    uint32_t recno;
  };
  // A `recno` of 0 means the folder is not recorded and `pathcd` is only a proposal. A match gives
  // the existing code and its record number.
  const Case cases[] = {
      {"c:\\photos\\", 1, photos},
      {"  C:\\PHOTOS\\  ", 1, photos},
      {"C:\\Photos\\Sub\\", 4, 0},  // not a prefix match
      {"C:\\Photo\\", 4, 0},
      {"D:\\Old\\", 4, 0},          // the deleted record neither matches nor counts
  };
  for (const Case& c : cases) {
    const g6common::FolderCode got = g6common::folderCode(rt.rt(), c.text);
    EXPECT_EQ(got.pathcd, c.code) << c.text;
    EXPECT_EQ(got.recno, c.recno) << c.text;
  }
  EXPECT_FALSE(rt->data().used("paths")) << "opened for the question and closed again";
}

TEST_F(PhotoFolders, ANewFolderIsRecordedOnlyWhenAdded) {
  folder(2, "C:\\Photos\\");
  // The single record has code 2, so the proposal is 2 + 1 = 3. Counting records instead would
  // propose 2 again and give two folders the same code.
  EXPECT_EQ(g6common::folderCode(rt.rt(), "E:\\New\\").pathcd, 3);
  EXPECT_EQ(g6common::folderCode(rt.rt(), "E:\\New\\").pathcd, 3) << "asking twice gives the same new code";
  // The caller passes on the code it was offered, because folderCode itself writes nothing.
  g6common::addPhotoFolder(rt.rt(), 3, "E:\\New\\");
  const g6common::FolderCode again = g6common::folderCode(rt.rt(), "e:\\new\\");
  EXPECT_EQ(again.pathcd, 3);
  ASSERT_EQ(again.recno, 2u);
  // A session of its own reads what reached the disk, whatever the runtime holds open.
  xbase::Session s;
  xbase::WorkArea& paths = s.use(db.dbDir() + "/paths.dbf");
  paths.go(2);
  EXPECT_TRUE(paths.get("pathP").logical());
  for (const char* flag : {"pathD", "mainpathP", "mainpathD"}) EXPECT_FALSE(paths.get(flag).logical()) << flag;
  EXPECT_TRUE(paths.get("lastdttime").isEmptyValue());
  EXPECT_EQ(paths.getNumber("picowner"), 0);
}

TEST_F(PhotoFolders, APhotoIsFoundThroughTheDriveMapIgnoringLetterCase) {
  // This folder plays drive D:, apart from the folder that holds the tables.
  const testsupport::TempDir disk;
  fs::create_directories(disk.file("photos"));
  disk.write("photos/img_01.jpg", "x");
  platform::storeDriveMap(rt->vars(), platform::parseDriveMap({"D: = " + disk.path()}));
  folder(1, "D:\\Photos\\");
  folder(2, "D:\\Photos\\..\\..\\etc\\");
  folder(3, "Q:\\Photos\\");
  folder(4, "\\\\server\\share\\");
  struct Case {
    int code;
    const char* name;
    bool found;
    std::string file;
    const char* reason;
  };
  // When the folder can be reached, `file` is filled even for a missing photo: the part that
  // exists in the disk's spelling, the missing name in capitals, and no reason. When the folder
  // cannot be turned into a disk path, `file` is empty and `reason` says why. Code 9 has no record
  // in `paths` at all.
  const Case cases[] = {
      {1, "img_01", true, disk.file("photos/img_01.jpg"), ""},
      {1, "IMG_01", true, disk.file("photos/img_01.jpg"), ""},
      {1, "missing", false, disk.file("photos/MISSING.jpg"), ""},
      {2, "passwd", false, "", "\"..\""},
      {3, "img_01", false, "", "The drive Q: is not mapped"},
      {4, "img_01", false, "", "\\\\server\\share is not mapped"},
      {9, "img_01", false, "", "ERROR: Not found in PATHS"},
  };
  for (const Case& c : cases) {
    const g6common::PhotoFile p = g6common::findPhoto(rt.rt(), c.code, c.name, "jpg");
    EXPECT_EQ(p.found, c.found) << c.code << c.name;
    EXPECT_EQ(p.file, c.file) << c.code << c.name;
    if (*c.reason) EXPECT_NE(p.reason.find(c.reason), std::string::npos) << p.reason;
    else EXPECT_EQ(p.reason, "") << c.code << c.name;
  }
  // `fullPath` keeps the folder as recorded, "D:\Photos\", while `file` has the real lower-case
  // "photos".
  EXPECT_EQ(g6common::findPhoto(rt.rt(), 1, "img_01", "jpg").fullPath, "D:\\Photos\\IMG_01.jpg");
}

TEST_F(PhotoFolders, ThePickingListPutsNetworkFoldersFirstAndLeavesOthersOut) {
  folder(1, "C:\\Photos\\");
  folder(2, "\\\\server\\pics\\");
  folder(3, "C:\\Databases\\", false);
  folder(4, "  B:\\Scans\\");
  g6common::G6FillPTHS(rt.rt());
  const runtime::Array& pths = rt->vars().array("pths");
  ASSERT_EQ(pths.rows(), 3);
  // The network folder carries a leading blank, which sorts before any letter. The blanks typed
  // before "B:\Scans\" are trimmed, or that folder would move up among the network ones.
  EXPECT_EQ(pths.at(1, 1).asString(), " \\\\server\\pics\\");
  EXPECT_EQ(pths.at(1, 2).asNumber(), 2);
  EXPECT_EQ(pths.at(2, 1).asString(), "B:\\Scans\\");
  EXPECT_EQ(pths.at(3, 1).asString(), "C:\\Photos\\");
  EXPECT_EQ(pths.at(3, 2).asNumber(), 1);
}

TEST_F(PhotoFolders, WithoutAPhotoFolderThePickingListIsNone) {
  folder(1, "C:\\Databases\\", false);
  g6common::G6FillPTHS(rt.rt());
  const runtime::Array& pths = rt->vars().array("pths");
  ASSERT_EQ(pths.rows(), 1);
  EXPECT_EQ(pths.at(1, 1).asString(), "None");
  // The list is never left without rows: the "None" row carries kInitno where a folder code would
  // stand.
  EXPECT_EQ(pths.at(1, 2).asNumber(), ga004p01::kInitno);
  EXPECT_EQ(pths.at(1, 3).asString(), "");
}

TEST_F(PhotoFolders, PhotographerLocationAndLastUseAreKeptOnTheFolder) {
  folder(1, "C:\\Photos\\");
  folder(2, "C:\\More\\");
  QObject form;
  g6common::getPathPhotog(rt.rt(), form, 1);
  EXPECT_EQ(form.property("papicowner").toInt(), 0);
  g6common::setPathPhotog(rt.rt(), 1, 7, 3);
  g6common::setPathPhotog(rt.rt(), 99, 8, 8);  // no such folder: nothing happens
  g6common::setlastDtTime(rt.rt(), 2);
  g6common::getPathPhotog(rt.rt(), form, 1);
  EXPECT_EQ(form.property("papicowner").toInt(), 7);
  EXPECT_EQ(form.property("palocationno").toInt(), 3);
  // An unknown folder must reset both properties, or the 7 and 3 of folder 1 would stay on the
  // form.
  g6common::getPathPhotog(rt.rt(), form, 99);
  EXPECT_EQ(form.property("papicowner").toInt(), 0);
  EXPECT_EQ(form.property("palocationno").toInt(), 0);
  xbase::Session s;
  xbase::WorkArea& paths = s.use(db.dbDir() + "/paths.dbf");
  // Still two records: setting a photographer for code 99 added none.
  ASSERT_EQ(paths.reccount(), 2u);
  // Only folder 2 was passed to setlastDtTime, so the date on record 1 shows that the photographer
  // calls stamp the folder too.
  for (uint32_t r : {1u, 2u}) {
    paths.go(r);
    EXPECT_EQ(paths.get("lastdttime").dateTime().date, xbase::Date::today()) << r;
  }
  EXPECT_FALSE(rt->data().used("paths"));
}

TEST_F(PhotoFolders, PhotographerAndLocationListsAreSortedWithRecordNumbers) {
  db.add("photogrs", {{"picowner", 1}, {"picownerna", "Zoe"}});
  db.add("photogrs", {{"picowner", 2}, {"picownerna", "Adam"}});
  db.table("locatns");
  // Both lists are filled here from tables already open in the runtime.
  rt->data().use(db.dbDir() + "/photogrs.dbf");
  rt->data().use(db.dbDir() + "/locatns.dbf");
  const runtime::Array photogs = g6common::fillPHOTOGS(rt.rt());
  // Columns are name, code and record number. Zoe was added first, so Adam in row 1 with record 2
  // shows that the record number stays with its name through the sort.
  ASSERT_EQ(photogs.rows(), 2);
  EXPECT_EQ(g6common::alltrim(photogs.at(1, 1).asString()), "Adam");
  EXPECT_EQ(photogs.at(1, 2).asNumber(), 2);
  EXPECT_EQ(photogs.at(1, 3).asNumber(), 2);
  EXPECT_EQ(g6common::alltrim(photogs.at(2, 1).asString()), "Zoe");
  const runtime::Array locns = g6common::fillLOCNS(rt.rt());
  ASSERT_EQ(locns.rows(), 1);
  EXPECT_EQ(locns.at(1, 1).asString(), "None");
  EXPECT_EQ(locns.at(1, 2).asNumber(), ga004p01::kInitno);
  EXPECT_EQ(locns.at(1, 3).asNumber(), ga004p01::kInitno);
}

}  // namespace
