// Dialogs beyond the standard message boxes, behind one service so tests can
// answer them: a question with buttons of its own words, the standard
// folder dialog and the picture-file open dialog. Texts and folders are QStrings: they carry file-system paths,
// which may hold characters outside the tables' code page.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "runtime/message_service.h"

namespace runtime {

struct ChoiceRequest {
  QString text;
  QString title;
  MsgIcon icon = MsgIcon::None;
  QStringList buttons;    // in order, left to right; the last is also Escape's and the close button's
  int defaultButton = 1;  // 1-based
};

class DialogService {
 public:
  virtual ~DialogService() = default;
  // Shows the question; the number (1-based) of the button clicked (closing
  // the box counts as the last button), 0 when there was no answer.
  virtual int choose(const ChoiceRequest& request) = 0;
  // The standard folder dialog, starting in `startFolder`; the folder chosen,
  // nullopt when cancelled.
  virtual std::optional<QString> chooseFolder(const QString& title, const QString& startFolder) = 0;
  // The picture-file open dialog, starting in `startFolder`, offering the file
  // types `types` (extensions without the dot, "jpg"); the name box is
  // captioned "File name" and the button "Select". The file chosen, nullopt
  // when cancelled.
  virtual std::optional<QString> openPicture(const QString& startFolder, const QStringList& types) = 0;
  // The standard save-file dialog, starting at `startPath`, offering `filters`
  // ("CSV files (*.csv)", ...): the path and the filter chosen, nullopt when
  // cancelled. The dialog itself asks before a file is replaced.
  struct SaveChoice {
    QString path;
    QString filter;
  };
  virtual std::optional<SaveChoice> chooseSaveFile(const QString& title, const QString& startPath,
                                                   const QStringList& filters) = 0;
};

// The Qt dialogs: a QMessageBox with the request's buttons, QFileDialog for folders and files.
class QtDialogService : public DialogService {
 public:
  int choose(const ChoiceRequest& request) override;
  std::optional<QString> chooseFolder(const QString& title, const QString& startFolder) override;
  std::optional<QString> openPicture(const QString& startFolder, const QStringList& types) override;
  std::optional<SaveChoice> chooseSaveFile(const QString& title, const QString& startPath,
                                           const QStringList& filters) override;
};

}  // namespace runtime
