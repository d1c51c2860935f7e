// The profile printouts GA628R01 (profile) and GA628R02 written as PDFs from
// an outfile row and read back: their text with pdftotext, the photo as
// pixels of a page rendered with pdftoppm. MYUDF writes the photo only inside
// JPGTEMP under the current folder, refuses a name that would leave it, and
// refuses a JPGTEMP that is a link or a file.
#include "reports/ga628r02.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "runtime/report_output.h"
#include "runtime/report_source.h"
#include "runtime/scripted_messages.h"
#include "support/core/temp_dir.h"
#include "support/qt/qt_helpers.h"

namespace {

namespace fs = std::filesystem;
using runtime::report::MemorySource;

// Makes a temporary folder the current folder for one test.
class InTempFolder {
 public:
  InTempFolder() : saved_(QDir::currentPath()) { QDir::setCurrent(QString::fromStdString(dir.path())); }
  ~InTempFolder() { QDir::setCurrent(saved_); }
  testsupport::TempDir dir;

 private:
  QString saved_;
};

// A JPEG of pure red with a white band, as picture bytes.
std::string redPhoto() {
  QImage image(320, 240, QImage::Format_RGB32);
  image.fill(QColor(220, 0, 0));
  QPainter(&image).fillRect(0, 100, 320, 40, Qt::white);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPG", 95);
  return bytes.toStdString();
}

MemorySource profileRow(const std::string& filename, const std::string& bytes) {
  MemorySource source;
  source.add({{"pottypede", xbase::Value("Window box")},
              {"potcd", xbase::Value(4711)},
              {"potde", xbase::Value("Herb box by the kitchen")},
              {"potsize", xbase::Value("60 x 20 cm\r\nwith a drip tray\r\nand\r\nfour\r\nlines")},
              {"notes", xbase::Value("Bought for the basil")},
              {"buydt", xbase::Value(xbase::Date::fromYmd(2023, 4, 9))},
              {"cost", xbase::Value(999999.99)},
              {"cfrostproo", xbase::Value("Dont Know")},
              {"qty", xbase::Value(9999)},
              {"origin", xbase::Value("Garden centre")},
              {"material", xbase::Value("Terracotta")},
              {"suppname", xbase::Value(std::string("Maria") + std::string(35, ' ') + "Lopez")},
              {"photoloc", xbase::Value("/photos/herb box.jpg")},
              {"filename", xbase::Value(filename)},
              {"MemoBin", xbase::Value(bytes)}});
  return source;
}

// Share of the pixels of a rendered page region that are strongly red.
double redShare(const QImage& page, QRectF region) {
  const QRect r(int(region.x() * page.width()), int(region.y() * page.height()), int(region.width() * page.width()),
                int(region.height() * page.height()));
  int red = 0, all = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x, ++all) {
      QColor c = page.pixelColor(x, y);
      if (c.red() > 180 && c.green() < 60 && c.blue() < 60) ++red;
    }
  return all ? double(red) / all : 0;
}

// The rendered page is kept in the build folder for a person to look at.
void keepForReview(const QImage& page, const std::string& name) {
  const std::string dir = std::string(POTS_BUILD_DIR) + "/artifacts";
  fs::create_directories(dir);
  page.save(QString::fromStdString(dir + "/" + name + "_profile.png"));
}

TEST(GA628R02, MyudfWritesThePhotoInsideJpgTempAndReplacesAnOldFile) {
  InTempFolder here;
  EXPECT_EQ(reports::MYUDF("herb box.jpg", "first"), "./JPGTEMP/herb box.jpg");
  EXPECT_EQ(reports::MYUDF("herb box.jpg", std::string("sec\0nd", 6)), "./JPGTEMP/herb box.jpg");
  EXPECT_EQ(here.dir.read("JPGTEMP/herb box.jpg"), std::string("sec\0nd", 6));
  EXPECT_EQ(reports::jpgTempFolder(), QDir::current().filePath("JPGTEMP").toStdString());
}

TEST(GA628R02, MyudfRefusesANameThatWouldLeaveJpgTemp) {
  InTempFolder here;
  fs::create_directory(here.dir.file("JPGTEMP"));
  fs::create_directory(here.dir.file("JPGTEMP/sub"));
  const char* names[] = {"", ".", "..", "../escape.jpg", "..\\escape.jpg", "sub/inner.jpg",
                         "sub\\inner.jpg", "/tmp/absolute.jpg", "C:\\escape.jpg"};
  for (const char* name : names) EXPECT_EQ(reports::MYUDF(name, "bytes"), "") << name;
  EXPECT_FALSE(fs::exists(here.dir.file("escape.jpg")));
  EXPECT_FALSE(fs::exists(here.dir.file("JPGTEMP/sub/inner.jpg")));
  EXPECT_FALSE(fs::exists("/tmp/absolute.jpg"));

  // A link of the photo's name pointing out of the folder is replaced, not written through.
  const std::string outside = here.dir.write("outside.jpg", "keep me");
  fs::create_symlink(outside, here.dir.file("JPGTEMP/link.jpg"));
  EXPECT_EQ(reports::MYUDF("link.jpg", "photo"), "./JPGTEMP/link.jpg");
  EXPECT_EQ(here.dir.read("outside.jpg"), "keep me");
  EXPECT_FALSE(fs::is_symlink(here.dir.file("JPGTEMP/link.jpg")));
  EXPECT_EQ(here.dir.read("JPGTEMP/link.jpg"), "photo");
}

// A JPGTEMP that is a symbolic link (to a folder outside, or dangling) or a
// file is refused: MYUDF writes nothing, the clean-up deletes nothing, and the
// check before printing says why.
TEST(GA628R02, AJpgTempThatIsNotARealFolderIsRefused) {
  struct Case {
    const char* what;
    std::function<void(const testsupport::TempDir&)> make;
  };
  const Case cases[] = {
      {"a link to a folder outside",
       [](const testsupport::TempDir& d) { fs::create_directory_symlink(d.file("outside"), d.file("JPGTEMP")); }},
      {"a dangling link",
       [](const testsupport::TempDir& d) { fs::create_directory_symlink(d.file("gone"), d.file("JPGTEMP")); }},
      {"a file", [](const testsupport::TempDir& d) { d.write("JPGTEMP", "not a folder"); }},
  };
  for (const Case& c : cases) {
    InTempFolder here;
    fs::create_directory(here.dir.file("outside"));
    here.dir.write("outside/keep.jpg", "keep me");
    c.make(here.dir);
    EXPECT_FALSE(reports::jpgTempUsable()) << c.what;
    EXPECT_EQ(reports::MYUDF("herb box.jpg", "photo"), "") << c.what;
    reports::removeJpgTempFiles();
    EXPECT_EQ(here.dir.read("outside/keep.jpg"), "keep me") << c.what;
    EXPECT_FALSE(fs::exists(here.dir.file("outside/herb box.jpg"))) << c.what;
    EXPECT_FALSE(fs::exists(here.dir.file("gone"))) << c.what;

    runtime::ScriptedMessages messages(testsupport::reportFailure);
    messages.expect({"is not a real folder but a link or a file", "Warning", runtime::MsgAnswer::Ok});
    EXPECT_FALSE(reports::checkJpgTemp(messages)) << c.what;
    EXPECT_TRUE(messages.verifyDone()) << c.what;
  }
  // A real folder, or none yet, passes without a word.
  InTempFolder here;
  runtime::ScriptedMessages quiet(testsupport::reportFailure);
  EXPECT_TRUE(reports::checkJpgTemp(quiet));
  fs::create_directory(here.dir.file("JPGTEMP"));
  EXPECT_TRUE(reports::checkJpgTemp(quiet));
}

TEST(GA628R02, RemovingTheJpgFilesLeavesOtherFiles) {
  InTempFolder here;
  reports::removeJpgTempFiles();   // no folder yet: nothing to do
  for (const char* name : {"a.jpg", "B.JPG", "c.png", "d.jpeg"}) ASSERT_NE(reports::MYUDF(name, "x"), "") << name;
  reports::removeJpgTempFiles();
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(here.dir.file("JPGTEMP"))) left.push_back(entry.path().filename());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"c.png", "d.jpeg"}));
}

TEST(GA628R02, ProfilePdfsReadBackWithThePhotoOnlyInGA628R02) {
  InTempFolder here;
  testsupport::TestRuntime rt;
  runtime::report::RenderOptions options;
  options.dateFormat = xbase::DateFormat::British;
  runtime::report::ReportOutput output(rt->screens(), options);
  const std::string photo = redPhoto();

  struct Case {
    const runtime::report::Layout& layout;
    const char* name;
    bool photoShown;
  } cases[] = {{reports::ga628r01Profile(), "GA628R01", false}, {reports::ga628r02(), "GA628R02", true}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.layout.name, c.name);
    MemorySource source = profileRow("herb box.jpg", photo);
    const std::string pdf = here.dir.file(std::string(c.name) + ".pdf");
    ASSERT_EQ(output.writePdf(c.layout, source, QString::fromStdString(pdf)), 1) << c.name;
    const std::string text = testsupport::pdfText(pdf);
    // A size of several lines pushes the notes down instead of running into them.
    EXPECT_LT(text.find("lines"), text.find("Bought for the basil")) << text;
    for (const char* expected :
         {"Container Profile", "C#4711", "Herb box by the kitchen", "Window box", "Terracotta", "9999", "999999.99",
          "09/04/2023", "Dont Know", "Garden centre", "Maria Lopez", "60 x 20 cm", "with a drip tray",
          "Bought for the basil", c.name})
      EXPECT_NE(text.find(expected), std::string::npos) << c.name << ": " << expected << "\n" << text;

    const std::string prefix = here.dir.file(c.name);
    const std::string command = "pdftoppm -r 60 -png -singlefile '" + pdf + "' '" + prefix + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    QImage page(QString::fromStdString(prefix + ".png"));
    ASSERT_FALSE(page.isNull());
    keepForReview(page, c.name);
    // The photo stands at the top right of the profile, beside the fields.
    const double share = redShare(page, QRectF(0.55, 0.05, 0.4, 0.3));
    if (c.photoShown) {
      EXPECT_GT(share, 0.15) << c.name;
    } else {
      EXPECT_EQ(share, 0) << c.name;
    }
    EXPECT_EQ(redShare(page, QRectF(0.05, 0.4, 0.9, 0.55)), 0) << c.name << ": nothing red below the fields";
  }
  EXPECT_TRUE(fs::exists(here.dir.file("JPGTEMP/herb box.jpg"))) << "GA628R02 shows the photo through MYUDF";
}

TEST(GA628R02, ARefusedPhotoNameDrawsNoPhoto) {
  InTempFolder here;
  testsupport::TestRuntime rt;
  runtime::report::ReportOutput output(rt->screens());
  MemorySource source = profileRow("../herb box.jpg", redPhoto());
  const std::string pdf = here.dir.file("refused.pdf");
  ASSERT_EQ(output.writePdf(reports::ga628r02(), source, QString::fromStdString(pdf)), 1);
  EXPECT_NE(testsupport::pdfText(pdf).find("Herb box by the kitchen"), std::string::npos);
  EXPECT_FALSE(fs::exists(here.dir.file("herb box.jpg")));
  const std::string prefix = here.dir.file("refused");
  ASSERT_EQ(std::system(("pdftoppm -r 60 -png -singlefile '" + pdf + "' '" + prefix + "'").c_str()), 0);
  QImage page(QString::fromStdString(prefix + ".png"));
  ASSERT_FALSE(page.isNull());
  EXPECT_EQ(redShare(page, QRectF(0, 0, 1, 1)), 0);
}

}  // namespace
