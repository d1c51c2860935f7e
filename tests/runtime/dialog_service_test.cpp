// The Qt dialog service: a question answers the number of the button clicked
// (closing it, the last button's), and the folder dialog answers the folder chosen
// (nothing when cancelled), and the picture dialog starts in its folder,
// offers the picture types in either letter case and answers the file chosen.
// Driven as a user would, through the shown dialogs.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>

#include "runtime/dialog_service.h"
#include "support/core/temp_dir.h"
#include "support/qt/qt_helpers.h"

namespace {

runtime::ChoiceRequest question() {
  runtime::ChoiceRequest r;
  r.text = "The folder is empty.";
  r.title = "Database folder";
  r.icon = runtime::MsgIcon::Exclamation;
  r.buttons = {"Choose another folder…", "Create a new, empty database here", "Quit"};
  return r;
}

TEST(QtDialogService, AQuestionAnswersTheNumberOfTheButtonClicked) {
  runtime::QtDialogService dialogs;
  for (int wanted = 1; wanted <= 3; ++wanted) {
    QString title;
    testsupport::whenNextModal([&](QWidget& w) {
      title = w.windowTitle();
      auto* box = qobject_cast<QMessageBox*>(&w);
      ASSERT_NE(box, nullptr);
      for (QAbstractButton* b : box->buttons())
        if (b->text() == question().buttons[wanted - 1]) b->click();
    });
    EXPECT_EQ(dialogs.choose(question()), wanted);
    EXPECT_EQ(title, "Database folder");
  }
  testsupport::whenNextModal([](QWidget& w) { w.close(); });  // the title bar's close button
  EXPECT_EQ(dialogs.choose(question()), 3);
}

TEST(QtDialogService, TheFolderDialogAnswersTheFolderOrNothing) {
  testsupport::TempDir dir;
  runtime::QtDialogService dialogs;
  testsupport::whenNextModal([](QWidget& w) {
    auto* d = qobject_cast<QFileDialog*>(&w);
    ASSERT_NE(d, nullptr);
    static_cast<QDialog*>(d)->accept();  // takes the folder it starts in
  });
  EXPECT_EQ(dialogs.chooseFolder("Choose", QString::fromStdString(dir.path())), QString::fromStdString(dir.path()));
  testsupport::whenNextModal([](QWidget& w) { qobject_cast<QDialog*>(&w)->reject(); });
  EXPECT_EQ(dialogs.chooseFolder("Choose", QString::fromStdString(dir.path())), std::nullopt);
}

TEST(QtDialogService, ThePictureDialogOffersPicturesAndAnswersTheFileOrNothing) {
  testsupport::TempDir dir;
  const QString folder = QString::fromStdString(dir.path());
  QFile(folder + "/ROSE.JPG").open(QIODevice::WriteOnly);
  runtime::QtDialogService dialogs;
  QString filter, start, nameLabel, button;
  testsupport::whenNextModal([&](QWidget& w) {
    auto* d = qobject_cast<QFileDialog*>(&w);
    ASSERT_NE(d, nullptr);
    filter = d->nameFilters().join(';');
    start = d->directory().absolutePath();
    nameLabel = d->labelText(QFileDialog::FileName);
    button = d->labelText(QFileDialog::Accept);
    d->selectFile("ROSE.JPG");
    static_cast<QDialog*>(d)->accept();
  });
  EXPECT_EQ(dialogs.openPicture(folder, {"jpg", "png"}), folder + "/ROSE.JPG");
  EXPECT_EQ(filter, "Pictures (*.jpg *.JPG *.png *.PNG)");
  EXPECT_EQ(start, folder);
  EXPECT_EQ(nameLabel, "File name");
  EXPECT_EQ(button, "Select");
  testsupport::whenNextModal([](QWidget& w) { qobject_cast<QDialog*>(&w)->reject(); });
  EXPECT_EQ(dialogs.openPicture(folder, {"jpg"}), std::nullopt);
}

}  // namespace
