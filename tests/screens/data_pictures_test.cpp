// The program's own pictures: both found and loadable from the build tree, the
// window shade drawn over a browser while a child screen runs, and the photo
// viewer's background shown until a photo is set. POTS_SHOTS_DIR keeps grabs.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>

#include "schema/tables.h"
#include "screens/browser_fixture.h"
#include "screens/data_pictures.h"
#include "screens/ga628s04.h"
#include "support/core/db_builder.h"
#include "support/core/temp_dir.h"

namespace {

using testsupport::child;

void keep(QWidget& screen, const char* name) {
  if (const char* dir = std::getenv("POTS_SHOTS_DIR")) screen.grab().save(QString(dir) + "/" + name + ".png");
}

TEST(DataPictures, BothPicturesAreFoundAndLoadAndAnUnknownOneIsNot) {
  for (const char* name : {"window_shade.png", "backgrnd.jpg"}) {
    const QString file = screens::dataPicture(name);
    ASSERT_FALSE(file.isEmpty()) << name;
    EXPECT_FALSE(QImage(file).isNull()) << name;
  }
  EXPECT_TRUE(QImage(screens::dataPicture("window_shade.png")).hasAlphaChannel()) << "the screen shows through";
  EXPECT_TRUE(screens::dataPicture("no_such_picture.png").isEmpty());
}

TEST(DataPictures, TheShadeDarkensTheBrowserAndLetsItShowThrough) {
  testsupport::BrowserFixture f;
  f.rt->vars().set("windowshade", xbase::Value(true));
  auto browser = f.open();
  browser->resize(browser->sizeHint());
  const QImage bare = browser->grab().toImage();
  browser->coverWithShade();
  ASSERT_TRUE(browser->shadeOn());
  EXPECT_FALSE(child<QLabel>(*browser, "windowshade")->pixmap().isNull()) << "the picture, not the plain veil";
  const QImage shaded = browser->grab().toImage();
  keep(*browser, "GA628S01_shaded");
  const QPoint at(bare.width() / 2, bare.height() - 4);
  EXPECT_LT(shaded.pixelColor(at).lightness(), bare.pixelColor(at).lightness());
  EXPECT_GT(shaded.pixelColor(at).lightness(), 0);
}

TEST(DataPictures, TheViewerShowsTheBackgroundUntilAPhotoIsSet) {
  testsupport::TestRuntime rt;
  testsupport::TempDir dir;
  schema::createMissingTables(dir.path(), schema::Folder::Current);
  screens::GA628S04 viewer(rt.rt(), QString());
  ASSERT_TRUE(viewer.start());
  viewer.resize(640, 480);
  const QPixmap shown = child<QLabel>(viewer, "Image1")->pixmap();
  ASSERT_FALSE(shown.isNull());
  // The background: a dark slate field, lighter in the middle.
  const QImage picture = shown.toImage();
  const QColor middle = picture.pixelColor(picture.width() / 2, picture.height() / 2);
  EXPECT_LT(middle.lightness(), 140);
  EXPECT_GT(middle.lightness(), 60);
  keep(viewer, "GA628S04_background");
}

}  // namespace
