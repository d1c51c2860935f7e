// "PRINT" on the pot profile editor: outfile made from the stored record, not
// from the screen; GA628R01 without the photo and GA628R02 with it, in
// preview and printed after the printer dialog; the photo files written to
// JPGTEMP are removed afterwards.
#include <QImage>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "containers/field_text.h"
#include "screens/ga628s02_fixture.h"
#include "xbase/text_case.h"

namespace {

namespace fs = std::filesystem;
using Expect = runtime::ScriptedMessages::Expectation;
using xbase::trimRight;
using testsupport::child;
using testsupport::click;
using testsupport::EditorFixture;
using testsupport::text;
using testsupport::type;

class ProfilePrint : public ::testing::Test {
 protected:
  ProfilePrint() {
    f.addType(1, "Trough");
    f.addGardener(8, "Maria", "Lopez");
    f.addGardener(9, "", "Seedsmith Ltd");
    f.addPot({.potcd = 5, .potTypeNo = 1, .potde = "Long trough", .qty = 2, .suppliercd = 8, .frostproof = "Y"});
    xbase::WorkArea& pots = f.area("pots");
    pots.go(1);
    // Name and extension are stored in separate fields; together they give "long trough.jpg", the
    // file saved below and the name expected in outfile.
    pots.replace({{"picfname", xbase::Value("long trough")}, {"picftype", xbase::Value("jpg")}});
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(QColor(0, 160, 0));
    picture = pictures.file("long trough.jpg");
    image.save(QString::fromStdString(picture), "JPG", 95);
    jpgTemp = f.home.file("JPGTEMP");
    fs::create_directories(jpgTemp);
    f.home.write("JPGTEMP/left over.jpg", "old");
    f.home.write("JPGTEMP/keep.png", "png");
  }
  std::vector<std::string> jpgTempFiles() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(jpgTemp)) out.push_back(e.path().filename());
    // Directory iteration has no fixed order, so the names are sorted to compare equal to the
    // literal lists in the tests.
    std::sort(out.begin(), out.end());
    return out;
  }
  void choosePrinted(QWidget& editor) { child<QRadioButton>(editor, "Option2")->setChecked(true); }

  EditorFixture f;
  testsupport::TempDir pictures;
  std::string picture;
  std::string jpgTemp;
};

TEST_F(ProfilePrint, PreviewIsMadeFromTheStoredRecordAndLeavesTheScreenAsItIs) {
  auto editor = f.changing(1);   // no picture shown: "Print Photo" is off
  type(*editor, "potde", "Edited on the screen");
  // The stored source is 8, Maria Lopez. Setting 9 here makes the two differ, so the printed name
  // shows which one was read, and the save at the end shows that printing left the 9 in place.
  f.v().set("supplierCD", xbase::Value(9));   // a source chosen but not saved yet
  std::string printed, photoloc;
  f.rt.screens().replaceNext(0, [&](QWidget&) {
    xbase::WorkArea& out = f.rt->data().area("outfile");
    printed = trimRight(out.getString("potde"));
    photoloc = out.getString("photoloc");
    EXPECT_EQ(out.getString("filename"), "");
    // The first name is padded to 40 characters before the last name, so "Lopez" starts at offset
    // 40; only the blanks at the end are trimmed.
    EXPECT_EQ(trimRight(out.getString("suppname")), containers::padTo("Maria", 40) + "Lopez");
  }, "previewGA628R01");
  click(*editor, "cmdPRINT");
  EXPECT_EQ(printed, "Long trough");
  EXPECT_EQ(photoloc, "");
  EXPECT_EQ(text(*editor, "potde"), "Edited on the screen");
  EXPECT_EQ(jpgTempFiles(), (std::vector<std::string>{"keep.png", "left over.jpg"})) << "no photo, no clean-up";

  // The source chosen before printing is the one "Save Changes" stores.
  type(*editor, "potde", "Long trough");
  click(*editor, "CHANGE");
  xbase::WorkArea& pots = f.area("pots");
  // The record is selected again before reading, so the check does not depend on where saving left
  // the work area.
  pots.go(1);
  EXPECT_EQ(pots.get("suppliercd").asInt(), 9);
}

TEST_F(ProfilePrint, PreviewWithThePhotoUsesGA628R02AndRemovesTheJpgFiles) {
  auto editor = f.changing(1, picture);
  ASSERT_TRUE(child<QCheckBox>(*editor, "xPhoto")->isChecked());
  size_t bytes = 0;
  f.rt.screens().replaceNext(0, [&](QWidget&) {
    xbase::WorkArea& out = f.rt->data().area("outfile");
    EXPECT_EQ(out.getString("filename"), "long trough.jpg");
    EXPECT_EQ(out.getString("photoloc"), picture);
    // Only the size is kept, for comparison after the click: MemoBin must hold as many bytes as
    // the picture file itself.
    bytes = out.getString("MemoBin").size();
  }, "previewGA628R02");
  click(*editor, "cmdPRINT");
  EXPECT_EQ(bytes, fs::file_size(picture));
  EXPECT_EQ(jpgTempFiles(), (std::vector<std::string>{"keep.png"}));
}

TEST_F(ProfilePrint, PrintedWithThePhotoGoesThroughThePrinterDialogAndSaysSo) {
  auto editor = f.changing(1, picture);
  choosePrinted(*editor);
  const std::string pdf = pictures.file("profile.pdf");
  // The callback gets the real print dialog and points its printer at a PDF file, so accepting it
  // produces output the test can read. The ASSERT inside leaves only the lambda, not the whole
  // test.
  f.rt.screens().replaceNext(QDialog::Accepted, [&](QWidget& w) {
    auto* dialog = qobject_cast<QPrintDialog*>(&w);
    ASSERT_NE(dialog, nullptr);
    dialog->printer()->setOutputFileName(QString::fromStdString(pdf));
  }, "printDialog");
  f.rt.messages().expect(Expect{"Printing completed", "For your Information"});
  click(*editor, "cmdPRINT");
  const runtime::MessageRequest& notice = f.rt.messages().shown().back();
  EXPECT_EQ(notice.timeoutMs, 400);
  EXPECT_EQ(notice.icon, runtime::MsgIcon::Question);
  const std::string pdfText = testsupport::pdfText(pdf);
  EXPECT_NE(pdfText.find("Long trough"), std::string::npos) << pdfText;
  EXPECT_NE(pdfText.find("GA628R02"), std::string::npos) << pdfText;
  EXPECT_EQ(jpgTempFiles(), (std::vector<std::string>{"keep.png"})) << "the photo written for printing is gone";

  // The photo is on the printed page: green pixels at the top right.
  const std::string png = pictures.file("page");
  // Needs pdftoppm on the PATH. With -singlefile it adds just ".png" to the given name, hence the
  // name loaded below. At 40 dots per inch the page stays small enough to scan pixel by pixel.
  ASSERT_EQ(std::system(("pdftoppm -r 40 -png -singlefile '" + pdf + "' '" + png + "'").c_str()), 0);
  QImage page(QString::fromStdString(png + ".png"));
  ASSERT_FALSE(page.isNull());
  int green = 0;
  // The top third of the right half is one sixth of the page. The limit of one fortieth of the
  // page therefore means about 15% of the searched area must be green.
  for (int y = 0; y < page.height() / 3; ++y)
    for (int x = page.width() / 2; x < page.width(); ++x) {
      QColor c = page.pixelColor(x, y);
      // The photo was filled with (0, 160, 0); the limits leave room for shifts from JPEG
      // compression and scaling, while white paper and black text both fail them.
      if (c.green() > 120 && c.red() < 60 && c.blue() < 60) ++green;
    }
  EXPECT_GT(green, page.width() * page.height() / 40);
}

TEST_F(ProfilePrint, CancelledPrinterDialogPrintsNothingAndSaysNothing) {
  auto editor = f.changing(1);
  choosePrinted(*editor);
  f.rt.screens().replaceNext(QDialog::Rejected, {}, "printDialog");
  click(*editor, "cmdPRINT");   // an unscripted "Printing completed" box would fail the test
  EXPECT_TRUE(f.rt.messages().shown().empty());
}

}  // namespace
