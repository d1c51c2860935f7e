// Photo dates: the DateTime tag of photos written here with exiv2, files
// without it or that are no image, and the trap put back on every way out.
#include <gtest/gtest.h>

#include <QImage>
#include <exiv2/exiv2.hpp>

#include "g6common/photo_dates.h"
#include "platform/drive_map.h"
#include "runtime/error_traps.h"
#include "support/core/temp_dir.h"
#include "support/qt/qt_helpers.h"

namespace {

class PhotoDates : public ::testing::Test {
 protected:
  PhotoDates() {
    platform::storeDriveMap(rt->vars(), platform::parseDriveMap({"D: = " + dir.path()}));
    rt->traps().install([this](const runtime::TrapInfo& info) {
      trapped.push_back(info.number);
      return runtime::TrapAction::GoOn;
    });
  }
  // A small JPEG, with the DateTime tag when `dateTime` is given.
  void photo(const std::string& name, const char* dateTime) {
    QImage image(16, 12, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    ASSERT_TRUE(image.save(QString::fromStdString(dir.file(name)), "JPG"));
    if (!dateTime) return;
    auto file = Exiv2::ImageFactory::open(dir.file(name));
    file->readMetadata();
    Exiv2::ExifData exif = file->exifData();
    exif["Exif.Image.Make"] = "Garden camera";
    exif["Exif.Image.DateTime"] = dateTime;
    file->setExifData(exif);
    file->writeMetadata();
  }
  // The trap installed before is the one in force: an error reaches it.
  void expectOwnTrapInForce() {
    const size_t before = trapped.size();
    rt->traps().guard([] { throw std::runtime_error("after the date"); });
    EXPECT_EQ(trapped.size(), before + 1);
  }
  testsupport::TempDir dir;
  testsupport::TestRuntime rt;
  std::vector<int> trapped;
};

TEST_F(PhotoDates, TheDateOfTheDateTimeTagWithColons) {
  struct Case {
    const char* name;
    const char* dateTime;  // nullptr: no tag
    xbase::Date date;
  };
  const Case cases[] = {
      {"july.jpg", "2023:07:04 10:11:12", xbase::Date::fromYmd(2023, 7, 4)},
      {"dateonly.jpg", "2023:07:04", xbase::Date::fromYmd(2023, 7, 4)},
      {"hyphens.jpg", "2023-07-04 10:11:12", {}},
      {"short.jpg", "2023:07:4", {}},
      {"noday.jpg", "2023:13:45 10:11:12", {}},
      {"plain.jpg", nullptr, {}},
  };
  for (const Case& c : cases) {
    photo(c.name, c.dateTime);
    EXPECT_EQ(g6common::getPicDate(rt.rt(), std::string("D:\\") + c.name), c.date) << c.name;
  }
  EXPECT_EQ(g6common::getPicDate(rt.rt(), "d:\\JULY.JPG"), xbase::Date::fromYmd(2023, 7, 4))
      << "the file is found ignoring letter case";
  EXPECT_TRUE(trapped.empty());
  expectOwnTrapInForce();
}

TEST_F(PhotoDates, FilesThatGiveNoDateLeaveTheTrapAsItWas) {
  dir.write("notes.jpg", "this is no picture");
  dir.write("empty.jpg", "");
  for (const char* path : {"D:\\notes.jpg", "D:\\empty.jpg", "D:\\missing.jpg", "Q:\\unmapped.jpg", "D:\\..\\x.jpg"}) {
    EXPECT_TRUE(g6common::getPicDate(rt.rt(), path).empty()) << path;
    EXPECT_TRUE(trapped.empty()) << path << ": the read's own trap took the error";
    expectOwnTrapInForce();
    trapped.clear();
  }
}

}  // namespace
