// The Qt dialogs behind the dialog service.
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include "runtime/dialog_service.h"
#include "runtime/qt_message_service.h"

namespace runtime {

// Shows blocking Qt dialogs and turns their outcome into plain values: a button position for a
// question, an optional path for folders and files. Cancelling a folder or file dialog becomes
// nullopt, so callers never receive an empty path as a choice.
int QtDialogService::choose(const ChoiceRequest& request) {
  QMessageBox box;
  box.setObjectName("choiceBox");
  box.setWindowTitle(request.title);
  box.setText(request.text);
  box.setIcon(messageBoxIcon(request.icon));
  std::vector<QAbstractButton*> buttons;
  for (const QString& caption : request.buttons) {
    QPushButton* b = box.addButton(caption, QMessageBox::ActionRole);
    // The size before the push is the button's 0-based position, so 1 is added: with defaultButton
    // 2, the match comes when one button is already stored. A number outside the list sets no
    // default here.
    if (static_cast<int>(buttons.size()) + 1 == request.defaultButton) box.setDefaultButton(b);
    buttons.push_back(b);
  }
  // Qt cannot work out an escape button among several ActionRole buttons, and without one Escape
  // and the title-bar button would do nothing.
  if (!buttons.empty()) box.setEscapeButton(buttons.back());
  box.exec();
  for (size_t i = 0; i < buttons.size(); ++i)
    if (box.clickedButton() == buttons[i]) return static_cast<int>(i) + 1;
  // Reached for a request without buttons: Qt then adds an OK button of its own, which is not in
  // the list.
  return 0;
}

std::optional<QString> QtDialogService::chooseFolder(const QString& title, const QString& startFolder) {
  const QString chosen = QFileDialog::getExistingDirectory(nullptr, title, startFolder);
  if (chosen.isEmpty()) return std::nullopt;
  return chosen;
}


std::optional<QString> QtDialogService::openPicture(const QString& startFolder, const QStringList& types) {
  QFileDialog dialog(nullptr, "Select a Picture", startFolder);
  dialog.setObjectName("pictureDialog");
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  // Picture files written on Windows often have upper-case extensions.
  QStringList patterns;
  // The type "jpg" adds "*.jpg" and "*.JPG"; all patterns then share one filter, so the user sees
  // every type together.
  for (const QString& type : types) patterns << "*." + type.toLower() << "*." + type.toUpper();
  dialog.setNameFilter("Pictures (" + patterns.join(' ') + ")");
  dialog.setLabelText(QFileDialog::FileName, "File name");
  dialog.setLabelText(QFileDialog::Accept, "Select");
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().first();
}

std::optional<DialogService::SaveChoice> QtDialogService::chooseSaveFile(const QString& title, const QString& startPath,
                                                                       const QStringList& filters) {
  // Goes in as the preselected filter and comes back as the one chosen; value(0) gives an empty
  // string for an empty list, where indexing would be invalid.
  QString filter = filters.value(0);
  const QString chosen = QFileDialog::getSaveFileName(nullptr, title, startPath, filters.join(";;"), &filter);
  if (chosen.isEmpty()) return std::nullopt;
  return SaveChoice{chosen, filter};
}

}  // namespace runtime
