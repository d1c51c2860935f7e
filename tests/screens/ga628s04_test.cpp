// The photo viewer GA628S04: each way it closes and the close flag each sets,
// the photo fitted with its proportions, the path beneath, and a file that is
// no picture.
#include "screens/ga628s04.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QWheelEvent>
#include <functional>

#include <gtest/gtest.h>

#include "schema/tables.h"
#include "support/core/db_builder.h"
#include "support/core/temp_dir.h"
#include "support/qt/qt_helpers.h"

namespace {

using testsupport::child;

// Aims at the widget's centre in local and global coordinates. The button is passed both as the
// one that caused the event and as the one held down, which fits a press. sendEvent delivers
// synchronously, so the handler has run by the time this returns and the event can live on the
// stack.
void send(QWidget* w, QEvent::Type type, Qt::MouseButton button) {
  const QPointF at(w->width() / 2.0, w->height() / 2.0);
  QMouseEvent e(type, at, w->mapToGlobal(at), button, button, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

void wheel(QWidget* w) {
  const QPointF at(w->width() / 2.0, w->height() / 2.0);
  // Angle deltas count eighths of a degree, so 120 is 15 degrees, one notch of a common wheel. The
  // pixel delta stays null.
  QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                false);
  QApplication::sendEvent(w, &e);
}

class Viewer : public ::testing::Test {
 protected:
  // Members are built before this body runs, so the folder and the photo's path already exist
  // here. Checks in a constructor must be EXPECT_, since ASSERT_ returns a value-less failure and
  // does not compile there.
  Viewer() {
    schema::createMissingTables(dir.path(), schema::Folder::Current);  // formposn keeps the viewer's place
    QImage image(QSize(600, 200), QImage::Format_RGB32);   // three times as wide as high
    image.fill(Qt::red);
    EXPECT_TRUE(image.save(QString::fromStdString(photo), "JPG"));
    rt->vars().set("getoutprog", xbase::Value(false));
    rt->vars().set("goscreen1", xbase::Value(false));
  }
  // Runs the viewer modally and acts on it once shown; what the close flags are afterwards.
  std::pair<bool, bool> run(const std::function<void(screens::GA628S04&)>& act, const QString& file = {}) {
    screens::GA628S04 viewer(rt.rt(), file.isEmpty() ? QString::fromStdString(photo) : file);
    EXPECT_TRUE(viewer.start());
    // The driver has to be registered before runModal, which hands over control until the viewer
    // closes. An act that leaves the viewer open would never reach the checks below.
    rt.screens().driveNext([&](QWidget& s) { act(static_cast<screens::GA628S04&>(s)); }, "GA628S04");
    rt.screens().runModal(viewer);
    EXPECT_FALSE(viewer.isVisible());
    return {rt->vars().flag("getoutprog"), rt->vars().flag("goscreen1")};
  }

  testsupport::TestRuntime rt;
  testsupport::TempDir dir;
  // Both this and photo read dir in their initialisers, so they must stay declared after it:
  // members are built in declaration order and destroyed in reverse.
  testsupport::CurrentFolder current{dir.path()};
  std::string photo = dir.file("wide photo.jpg");
};

TEST_F(Viewer, EachWayOfClosingSetsItsFlagOnly) {
  struct Case {
    const char* how;
    std::function<void(screens::GA628S04&)> act;
    bool getoutprog, goscreen1;
  } cases[] = {
      {"Esc", [](screens::GA628S04& v) {
         QKeyEvent e(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
         QApplication::sendEvent(&v, &e);
       }, false, false},
      {"click on Close", [](screens::GA628S04& v) { child<QPushButton>(v, "cmdclose")->click(); }, false, false},
      {"right click on Close",
       [](screens::GA628S04& v) { send(child<QPushButton>(v, "cmdclose"), QEvent::MouseButtonPress, Qt::RightButton); },
       true, false},
      {"wheel over Close", [](screens::GA628S04& v) { wheel(child<QPushButton>(v, "cmdclose")); }, false, true},
      {"click on the photo",
       [](screens::GA628S04& v) { send(child<QLabel>(v, "Image1"), QEvent::MouseButtonPress, Qt::LeftButton); },
       false, false},
      {"right click on the photo",
       [](screens::GA628S04& v) { send(child<QLabel>(v, "Image1"), QEvent::MouseButtonPress, Qt::RightButton); },
       false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    // All cases share one runtime. Without this reset the true that the right click on Close
    // leaves in getoutprog could carry into the wheel case, which expects false.
    rt->vars().set("getoutprog", xbase::Value(false));
    rt->vars().set("goscreen1", xbase::Value(false));
    const auto [getoutprog, goscreen1] = run(c.act);
    EXPECT_EQ(getoutprog, c.getoutprog);
    EXPECT_EQ(goscreen1, c.goscreen1);
  }
}

TEST_F(Viewer, ShowsThePhotoFittedWithItsPathMaximised) {
  run([&](screens::GA628S04& v) {
    EXPECT_TRUE(v.windowState() & Qt::WindowMaximized);
    EXPECT_FALSE(v.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(v.windowTitle(), "Pot Photos- GA628S04");
    EXPECT_EQ(child<QLineEdit>(v, "pathxname")->text().toStdString(), photo);
    // Resized before the pixmap is read, so the fit is checked against the label's size in a
    // window of known dimensions.
    v.resize(900, 700);
    QLabel* image = child<QLabel>(v, "Image1");
    const QPixmap shown = image->pixmap();
    ASSERT_FALSE(shown.isNull());
    EXPECT_LE(shown.width(), image->contentsRect().width());
    EXPECT_LE(shown.height(), image->contentsRect().height());
    // The source is 600 by 200, a ratio of 3.0. The tolerance allows for whole pixels: 800 by 267
    // gives about 2.996. The cast keeps the division from being an integer one.
    EXPECT_NEAR(static_cast<double>(shown.width()) / shown.height(), 3.0, 0.05);
    EXPECT_EQ(image->cursor().shape(), Qt::CrossCursor);
    EXPECT_TRUE(v.problem().isEmpty());
    child<QPushButton>(v, "cmdclose")->click();
  });
}

// The name ends in JPG but the content is plain text, so the content has to decide. run still
// expects start() to succeed: a bad file opens the viewer with a problem text and no pixmap.
TEST_F(Viewer, AFileThatIsNoPictureSaysSo) {
  const std::string text = dir.file("NOTES.JPG");
  FILE* f = fopen(text.c_str(), "w");
  fputs("no picture here", f);
  // Closing flushes the buffered text to disk before the viewer reads the file.
  fclose(f);
  run(
      [&](screens::GA628S04& v) {
        EXPECT_EQ(v.problem().toStdString(), "not a picture");
        EXPECT_TRUE(child<QLabel>(v, "Image1")->pixmap().isNull());
        child<QPushButton>(v, "cmdclose")->click();
      },
      QString::fromStdString(text));
}

}  // namespace
