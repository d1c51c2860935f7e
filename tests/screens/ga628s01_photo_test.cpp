// The browser's photo panel on fixture databases: the stored photo found (or
// the reason it is not), pictures that are no pictures, "1. Find a Photo" with
// its start folder, "2. Save" with the folder rules of `paths`, "Clear", the
// unsaved-photo question on each action that asks it, and the picture opening
// the photo viewer and reaching the pot profile editor's "Print Photo".
#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QApplication>
#include <QMouseEvent>
#include <filesystem>

#include <gtest/gtest.h>

#include "gaprocs/errtraps.h"
#include "platform/drive_map.h"
#include "platform/special_folders.h"
#include "runtime/scripted_dialogs.h"
#include "screens/browser_fixture.h"

namespace {

using testsupport::BrowserFixture;
using testsupport::child;
using testsupport::click;
using testsupport::selectRow;
using runtime::MsgAnswer;
using xbase::Value;

constexpr const char* kGuard = "Photo has not been saved";

// A small picture file of the given type.
void writePicture(const std::string& file, const char* format = "JPG", QSize size = {64, 48}) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::darkGreen);
  ASSERT_TRUE(image.save(QString::fromStdString(file), format)) << file;
}

void writeBytes(const std::string& file, const QByteArray& bytes) {
  QFile f(QString::fromStdString(file));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// A PNG file whose header claims 60000 x 60000 pixels; no picture data follows.
QByteArray hugePng() {
  auto put32 = [](QByteArray& b, quint32 v) {
    for (int shift = 24; shift >= 0; shift -= 8) b.append(static_cast<char>((v >> shift) & 0xff));
  };
  auto chunk = [&](QByteArray& png, const char* type, const QByteArray& data) {
    QByteArray body = QByteArray(type) + data;
    quint32 crc = 0xffffffffu;
    for (char c : body) {
      crc ^= static_cast<quint8>(c);
      for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    put32(png, static_cast<quint32>(data.size()));
    png += body;
    put32(png, ~crc);
  };
  QByteArray header;
  put32(header, 60000);
  put32(header, 60000);
  header.append(QByteArray::fromHex("0802000000"));   // 8 bits, RGB, no interlace
  QByteArray png = QByteArray::fromHex("89504e470d0a1a0a");
  chunk(png, "IHDR", header);
  chunk(png, "IDAT", {});
  chunk(png, "IEND", {});
  return png;
}

// A press of `button` on the widget, delivered to it directly.
void press(QWidget* w, Qt::MouseButton button = Qt::LeftButton) {
  const QPointF at(w->width() / 2.0, w->height() / 2.0);
  QMouseEvent e(QEvent::MouseButtonPress, at, w->mapToGlobal(at), button, button, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

// The Windows shape of a Linux folder through the default map (C: = /).
std::string stored(const std::string& linuxFolder) {
  return *platform::toWindows(platform::defaultDriveMap(), linuxFolder, /*asFolder=*/true);
}

class PhotoPanel : public ::testing::Test {
 protected:
  PhotoPanel() {
    auto scripted = std::make_unique<runtime::ScriptedDialogs>([](const std::string& what) { ADD_FAILURE() << what; });
    dialogs = scripted.get();
    f.rt->setDialogs(std::move(scripted));
    f.addType(1, "Basket");
    std::filesystem::create_directories(pics);
  }
  ~PhotoPanel() override { dialogs->verifyDone(); }

  // A container whose photo reference is (pathcd, name, type).
  void addPhotoPot(long long potcd, int pathcd, const std::string& name, const std::string& type) {
    f.addPot({.potcd = potcd, .potTypeNo = 1, .potde = "Pot " + std::to_string(potcd)});
    f.area("pots").replace({{"picpathcd", Value(pathcd)}, {"picfname", Value(name)}, {"picftype", Value(type)}});
  }
  void addFolder(int pathcd, const std::string& picpath) {
    f.area("paths").append({{"pathcd", Value(pathcd)}, {"picpath", Value(picpath)}, {"pathP", Value(true)}});
  }
  QString picname() { return child<QLineEdit>(*browser, "picname")->text(); }
  bool pictureShown() {
    const QPixmap p = child<QLabel>(*browser, "Image1")->pixmap();
    return !p.isNull();
  }
  bool visible(const char* name) { return !child<QWidget>(*browser, name)->isHidden(); }
  // The records of `paths` as "code folder".
  std::vector<std::string> folders() {
    std::vector<std::string> out;
    f.eachRecord("paths", [&](const xbase::WorkArea& a) {
      out.push_back(std::to_string(a.get("pathcd").asInt()) + " " + xbase::trimRight(a.getString("picpath")));
    });
    return out;
  }
  std::string potPhoto(uint32_t recno) {
    xbase::WorkArea& pots = f.area("pots");
    pots.go(recno);
    return std::to_string(pots.get("picpathcd").asInt()) + " " + xbase::trimRight(pots.getString("picfname")) +
           "." + xbase::trimRight(pots.getString("picftype"));
  }
  void pick(const std::string& file) {
    dialogs->answerPicture(QString::fromStdString(file));
    click(*browser, "GetNewPhoto");
  }

  BrowserFixture f;
  runtime::ScriptedDialogs* dialogs = nullptr;
  testsupport::TempDir dir;
  std::string pics = dir.file("Garden Photos");
  std::unique_ptr<screens::GA628S01> browser;
};

TEST_F(PhotoPanel, TheStoredPhotoIsFoundOrTheReasonShown) {
  writePicture(pics + "/ROSE.JPG");
  writePicture(pics + "/lily.jpg");
  addFolder(1, stored(pics));
  addFolder(2, "C:\\" + std::string("..") + "\\etc\\");
  addFolder(3, "Q:\\Photos\\");
  addFolder(4, "\\\\nas\\photos\\");
  struct Case {
    int pathcd;
    std::string name, type;
    std::string picname;   // what picname shows (a prefix)
    bool picture;
  } cases[] = {
      {1, "rose", "jpg", "ROSE.jpg", true},             // the file's name in capitals on disk
      {1, "LILY", "jpg", "LILY.jpg", true},             // ... and in small letters
      {1, "tulip", "jpg", "Photo Not found:    " + stored(pics) + "TULIP.jpg", false},
      {0, "rose", "jpg", "No photo for this Pot", false},
      {9, "rose", "jpg", "ERROR: Not found in PATHS", false},
      {2, "passwd", "", "Photo Not found:    C:\\..\\etc\\PASSWD.", false},
      {3, "rose", "jpg", "Photo Not found:    Q:\\Photos\\ROSE.jpg (", false},
      {4, "rose", "jpg", "Photo Not found:    \\\\nas\\photos\\ROSE.jpg (", false},
  };
  for (size_t i = 0; i < std::size(cases); ++i) addPhotoPot(static_cast<long long>(i + 1), cases[i].pathcd,
                                                             cases[i].name, cases[i].type);
  browser = f.open();
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.picname);
    selectRow(*browser, static_cast<int>(i + 1));
    EXPECT_TRUE(picname().startsWith(QString::fromStdString(c.picname))) << picname().toStdString();
    EXPECT_EQ(pictureShown(), c.picture);
    EXPECT_EQ(visible("cmdCLEARpic"), c.picture);
    EXPECT_FALSE(visible("cmdSAVEpic"));
  }
  // An unmapped root or ".." gives the reason, not just the path.
  selectRow(*browser, 7);
  EXPECT_GT(picname().size(), QString("Photo Not found:    Q:\\Photos\\ROSE.jpg ()").size());
}

TEST_F(PhotoPanel, AFileThatIsNoPictureShowsItsNameAndWhy) {
  writeBytes(pics + "/NOTES.JPG", "these are not the bytes of a picture");
  writeBytes(pics + "/EMPTY.JPG", "");
  writeBytes(pics + "/HUGE.PNG", hugePng());
  addFolder(1, stored(pics));
  struct Case {
    std::string name, type, file, reason;
  } cases[] = {{"notes", "JPG", "NOTES.JPG", "NOTES.JPG: not a picture"},
               {"empty", "JPG", "EMPTY.JPG", "EMPTY.JPG: empty file"},
               {"huge", "PNG", "HUGE.PNG", "HUGE.PNG: picture too large"}};
  for (size_t i = 0; i < std::size(cases); ++i)
    addPhotoPot(static_cast<long long>(i + 1), 1, cases[i].name, cases[i].type);
  browser = f.open();
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].reason);
    selectRow(*browser, static_cast<int>(i + 1));
    EXPECT_EQ(picname().toStdString(), cases[i].reason);
    EXPECT_FALSE(pictureShown());
    EXPECT_FALSE(visible("cmdCLEARpic"));
    // Picked, the same file is refused the same way and nothing waits to be saved.
    pick(pics + "/" + cases[i].file);
    EXPECT_EQ(picname().toStdString(), cases[i].reason);
    EXPECT_FALSE(pictureShown());
    EXPECT_FALSE(visible("cmdSAVEpic"));
  }
}

TEST_F(PhotoPanel, ANewFolderIsRecordedOnlyWhenThePhotoIsSaved) {
  const std::string other = dir.file("More");
  std::filesystem::create_directories(other);
  writePicture(pics + "/a.jpg");
  writePicture(pics + "/b.png", "PNG");
  writePicture(other + "/c.gif", "PNG");   // the reader goes by the bytes, not the name
  f.addPot({.potcd = 1, .potTypeNo = 1, .potde = "First"});
  f.addPot({.potcd = 2, .potTypeNo = 1, .potde = "Second"});
  browser = f.open();
  EXPECT_EQ(picname().toStdString(), "No photo for this Pot");
  // Picked twice from a new folder: the same code each time, no record yet.
  for (int i = 0; i < 2; ++i) {
    pick(pics + "/a.jpg");
    EXPECT_TRUE(visible("cmdSAVEpic"));
    EXPECT_TRUE(pictureShown());
    EXPECT_EQ(picname().toStdString(), "a.jpg");
    EXPECT_EQ(browser->property("pathrecno").toLongLong(), containers::kInitNo);
  }
  EXPECT_TRUE(folders().empty());
  click(*browser, "cmdSAVEpic");
  EXPECT_FALSE(visible("cmdSAVEpic"));
  EXPECT_EQ(folders(), std::vector<std::string>{"1 " + stored(pics)});
  EXPECT_EQ(potPhoto(1), "1 a.jpg");
  // The same folder again gives its code and no second record; another folder the next code.
  selectRow(*browser, 2);
  pick(pics + "/b.png");
  EXPECT_EQ(browser->property("pathrecno").toLongLong(), 1);
  click(*browser, "cmdSAVEpic");
  selectRow(*browser, 1);
  pick(other + "/c.gif");
  click(*browser, "cmdSAVEpic");
  EXPECT_EQ(folders(), (std::vector<std::string>{"1 " + stored(pics), "2 " + stored(other)}));
  EXPECT_EQ(potPhoto(1), "2 c.gif");
  EXPECT_EQ(potPhoto(2), "1 b.png");
  // Shown again, the saved photo is found and can be cleared.
  selectRow(*browser, 2);
  EXPECT_EQ(picname().toStdString(), "B.png");
  EXPECT_TRUE(visible("cmdCLEARpic"));
  // The dialog started in the folder of the last pick and offered the picture types.
  EXPECT_EQ(dialogs->pictureStarts().back(), QString::fromStdString(pics));
  EXPECT_EQ(dialogs->pictureTypes(), (QStringList{"jpg", "jpeg", "gif", "bmp", "png"}));
}

TEST_F(PhotoPanel, FindAPhotoIsOfferedOnlyWhileTheListHoldsContainers) {
  f.addType(2, "Trough");
  browser = f.open();
  EXPECT_FALSE(visible("GetNewPhoto"));   // no containers: the list shows "None"
  browser->close();
  f.addPot({.potcd = 1, .potTypeNo = 1, .potde = "First"});
  browser = f.open();
  EXPECT_TRUE(visible("GetNewPhoto"));
  testsupport::choose(*browser, "pottypesx", 2);   // Trough: no container of that type
  EXPECT_FALSE(visible("GetNewPhoto"));
  testsupport::choose(*browser, "pottypesx", 1);
  EXPECT_TRUE(visible("GetNewPhoto"));
}

TEST_F(PhotoPanel, ClearAsksAndKeepsTheFileAndTheFolder) {
  writePicture(pics + "/ROSE.JPG");
  addFolder(1, stored(pics));
  addPhotoPot(1, 1, "rose", "JPG");
  browser = f.open();
  ASSERT_TRUE(visible("cmdCLEARpic"));
  f.rt.messages().expect("Do you wish to CLEAR this photo?", MsgAnswer::No).expect("POT Photo was NOT cleared");
  click(*browser, "cmdCLEARpic");
  EXPECT_EQ(potPhoto(1), "1 rose.JPG");
  f.rt.messages().expect("Do you wish to CLEAR this photo?", MsgAnswer::Yes);
  click(*browser, "cmdCLEARpic");
  EXPECT_EQ(potPhoto(1), "0 .");
  EXPECT_EQ(picname().toStdString(), "No photo for this Pot");
  EXPECT_FALSE(pictureShown());
  EXPECT_TRUE(std::filesystem::exists(pics + "/ROSE.JPG"));
  EXPECT_EQ(folders().size(), 1u);
}

TEST_F(PhotoPanel, AnUnsavedPhotoIsAskedAboutBeforeEachActionThatDropsIt) {
  writePicture(pics + "/a.jpg");
  f.addPot({.potcd = 1, .potTypeNo = 1, .potde = "First"});
  f.addPot({.potcd = 2, .potTypeNo = 1, .potde = "Second"});
  struct Case {
    const char* action;
    std::function<void(screens::GA628S01&)> run;
    std::function<void(BrowserFixture&)> afterYes;   // scripts what the action does on Yes
  } cases[] = {
      {"row click", [](screens::GA628S01& b) { selectRow(b, 2); }, {}},
      {"next", [](screens::GA628S01& b) { click(b, "NextPot"); }, {}},
      {"Edit", [](screens::GA628S01& b) { click(b, "cmdEDIT"); },
       [](BrowserFixture& fx) { fx.rt.screens().replaceNext(0, {}, "GA628S02"); }},
      {"second Edit", [](screens::GA628S01& b) { click(b, "cmdEdit2"); },
       [](BrowserFixture& fx) { fx.rt.screens().replaceNext(0, {}, "GA628S02"); }},
      {"Close", [](screens::GA628S01& b) { click(b, "cmdClose"); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    browser = f.open();
    browser->show();
    pick(pics + "/a.jpg");
    // No: the action is abandoned, the photo still waits, the row stays.
    f.rt.messages().expect(kGuard, MsgAnswer::No);
    c.run(*browser);
    EXPECT_TRUE(visible("cmdSAVEpic"));
    EXPECT_EQ(testsupport::currentRow(*browser, "BMindx"), 1);
    EXPECT_TRUE(browser->isVisible());
    EXPECT_TRUE(f.rt.messages().verifyDone());
    // Yes: the photo is dropped and the action goes on.
    f.rt.messages().expect(kGuard, MsgAnswer::Yes);
    if (c.afterYes) c.afterYes(f);
    c.run(*browser);
    EXPECT_FALSE(visible("cmdSAVEpic"));
    EXPECT_TRUE(f.rt.messages().verifyDone());
    EXPECT_TRUE(folders().empty());
    browser->close();
    browser.reset();
  }
  // The actions that do not ask: the filters and adding.
  browser = f.open();
  pick(pics + "/a.jpg");
  click(*browser, "cmdAll");
  f.rt.screens().replaceNext(0, {}, "GA628S02");
  click(*browser, "ADDnew");
  EXPECT_TRUE(visible("cmdSAVEpic"));
}

TEST_F(PhotoPanel, TheDialogStartsInTheStartFolderOrTheDocuments) {
  f.addPot({.potcd = 1, .potTypeNo = 1, .potde = "First"});
  gaprocs::installErrtrapa(f.rt.rt());
  browser = f.open();
  xbase::WorkArea& parametr = f.area("parametr");   // the browser's, from the current folder
  if (parametr.reccount() == 0) parametr.append({{"strtfolder", Value("")}});
  parametr.goTop();
  const QString documents = QString::fromStdString(
      platform::specialFolderPath(platform::SpecialFolder::Documents));
  struct Case {
    std::string strtfolder;
    QString start;
    const char* warning;
  } cases[] = {
      {stored(pics), QString::fromStdString(pics), nullptr},
      {pics, QString::fromStdString(pics), nullptr},
      {stored(pics + "/gone"), documents, "Most recently used photos folder not found"},
      {"", documents, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.strtfolder);
    f.area("parametr").replace("strtfolder", Value(c.strtfolder));
    if (c.warning) f.rt.messages().expect(c.warning);
    dialogs->answerPicture(std::nullopt);
    click(*browser, "GetNewPhoto");
    EXPECT_EQ(dialogs->pictureStarts().back(), c.start);
    EXPECT_TRUE(f.rt.messages().verifyDone());
  }
  // A file without an extension is refused; the folder becomes the last one used.
  writePicture(pics + "/noext", "PNG");
  f.rt.messages().expect("File does not have an extension");
  pick(pics + "/noext");
  EXPECT_FALSE(visible("cmdSAVEpic"));
  EXPECT_EQ(f.rt->vars().str("lastpath"), pics);
}

TEST_F(PhotoPanel, ThePictureOpensTheViewerAndReachesPrintPhoto) {
  writePicture(pics + "/ROSE.JPG");
  addFolder(1, stored(pics));
  addPhotoPot(1, 1, "rose", "jpg");
  f.addPot({.potcd = 2, .potTypeNo = 1, .potde = "Without a photo"});
  browser = f.open();
  browser->show();
  QString viewed;
  f.rt.screens().driveNext(
      [&](QWidget& viewer) {
        viewed = child<QLineEdit>(viewer, "pathxname")->text();
        click(viewer, "cmdclose");
      },
      "GA628S04");
  press(child<QLabel>(*browser, "Image1"));
  EXPECT_EQ(viewed, QString::fromStdString(pics + "/ROSE.JPG"));
  // "Print Photo" is offered for the picture shown, not for a container without one.
  bool printPhoto = false;
  auto editor = [&](QWidget& s) {
    printPhoto = child<QCheckBox>(s, "xPhoto")->isEnabled();
    click(s, "cmdClose");
  };
  f.rt.screens().driveNext(editor, "GA628S02");
  click(*browser, "cmdEDIT");
  EXPECT_TRUE(printPhoto);
  selectRow(*browser, 2);
  press(child<QLabel>(*browser, "Image1"));   // no picture: no viewer
  f.rt.screens().driveNext(editor, "GA628S02");
  click(*browser, "cmdEDIT");
  EXPECT_FALSE(printPhoto);
}

}  // namespace
