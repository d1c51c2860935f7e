// The pot profile editor shown on the screen, in both modes: every visible
// control lies inside the form and is at least as large as its text needs,
// so nothing is clipped. The pictures are kept in the build folder
// (artifacts/GA628S02_*.png) for a person to look at; run under Xvfb with
// QT_QPA_PLATFORM=xcb for the real window system.
#include <QApplication>
#include <QAbstractScrollArea>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <filesystem>

#include <gtest/gtest.h>

#include "screens/ga628s02_fixture.h"

namespace {

// Visible controls that are cut by the form's edge or are smaller than their text.
std::vector<std::string> clipped(const QWidget& form) {
  std::vector<std::string> out;
  const QRect inside = form.rect();
  for (QWidget* w : form.findChildren<QWidget*>()) {
    // Qt's own inner parts (named "qt_...") belong to their control; the shade is drawn over everything.
    if (!w->isVisible() || w->objectName().isEmpty() || w->objectName().startsWith("qt_") ||
        w->objectName() == "windowshade")
      continue;
    const QRect r(w->mapTo(&form, QPoint(0, 0)), w->size());
    if (!inside.contains(r)) out.push_back(w->objectName().toStdString() + " leaves the form");
    const bool text = qobject_cast<QAbstractButton*>(w) || (qobject_cast<QLabel*>(w) && !qobject_cast<QLabel*>(w)->wordWrap() &&
                                                            qobject_cast<QLabel*>(w)->pixmap().isNull());
    if (qobject_cast<QAbstractScrollArea*>(w)) continue;   // memo boxes scroll their text
    const QSize need = w->minimumSizeHint().expandedTo(text ? w->sizeHint() : QSize());
    if (w->width() < need.width() || w->height() < need.height())
      out.push_back(w->objectName().toStdString() + " is smaller than its content");
  }
  return out;
}

std::string photo(testsupport::TempDir& dir) {
  QImage image(400, 300, QImage::Format_RGB32);
  image.fill(QColor(40, 120, 40));
  QPainter(&image).fillRect(100, 80, 200, 140, QColor(180, 90, 40));
  const std::string path = dir.file("pot.jpg");
  image.save(QString::fromStdString(path), "JPG");
  return path;
}

TEST(GA628S02Screen, NothingIsClippedInEitherMode) {
  testsupport::EditorFixture f;
  f.addType(1, "Window box with a long descriptive type name for the list");
  f.addMaterial(1, "Terracotta");
  f.addOrigin(1, "Garden centre");
  f.addGardener(1, "Maria", "Lopez");
  f.addPot({.potcd = 12, .potTypeNo = 1, .potde = "Herb box by the kitchen door, glazed blue and tray", .qty = 3,
            .matlcd = 1, .origincd = 1, .suppliercd = 1, .frostproof = "Y", .cost = 999999.99,
            .buydt = xbase::Date::fromYmd(2023, 4, 9), .potsize = "60 x 20 cm", .notes = "Keep out of the east wind"});
  testsupport::TempDir dir;
  const std::string picture = photo(dir);
  const std::string artifacts = std::string(POTS_BUILD_DIR) + "/artifacts";
  std::filesystem::create_directories(artifacts);

  struct Case { const char* name; bool adding; } cases[] = {{"changing", false}, {"adding", true}};
  for (const Case& c : cases) {
    auto editor = c.adding ? f.adding(1) : f.changing(1, picture);
    editor->show();
    QApplication::processEvents();
    editor->adjustSize();
    QApplication::processEvents();
    EXPECT_EQ(clipped(*editor), std::vector<std::string>{}) << c.name;
    EXPECT_TRUE(editor->grab().save(QString::fromStdString(artifacts + "/GA628S02_" + c.name + ".png")));
    editor->close();
  }
}

}  // namespace
