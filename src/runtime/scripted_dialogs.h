// The dialog service for tests: answers each question and folder dialog from
// a script, in order, and records what was asked; so are picture-file and
// save-file dialogs.
//
//   auto dialogs = std::make_unique<ScriptedDialogs>(reportToGtest);
//   dialogs->answerChoice("is missing", "Choose another folder…").answerFolder("/tmp/garden");
//   rt.setDialogs(std::move(dialogs));
//
// A question takes the next step of the script when that step is a choice whose
// text is part of the question's text and whose button is among its buttons; a
// folder dialog takes the next step when it is a folder answer, a picture
// dialog when it is a picture answer, a save-file dialog when it is a save
// answer. Anything else
// is unexpected: it is reported through the failure callback and answered 0
// (no button) or cancelled.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/dialog_service.h"

namespace runtime {

class ScriptedDialogs : public DialogService {
 public:
  using FailureFn = std::function<void(const std::string& what)>;
  explicit ScriptedDialogs(FailureFn onFailure = {});

  // The next question contains `textContains` and is answered by the button `button`.
  ScriptedDialogs& answerChoice(QString textContains, QString button);
  // The next folder dialog answers `folder` (nullopt: the user cancels).
  ScriptedDialogs& answerFolder(std::optional<QString> folder);
  // The next picture-file dialog answers `file` (nullopt: the user cancels).
  ScriptedDialogs& answerPicture(std::optional<QString> file);
  // The next save-file dialog answers `path` with `filter` (the first filter
  // offered when empty); nullopt: the user cancels.
  ScriptedDialogs& answerSaveFile(std::optional<QString> path, QString filter = {});

  int choose(const ChoiceRequest& request) override;
  std::optional<QString> chooseFolder(const QString& title, const QString& startFolder) override;
  std::optional<QString> openPicture(const QString& startFolder, const QStringList& types) override;
  std::optional<SaveChoice> chooseSaveFile(const QString& title, const QString& startPath,
                                           const QStringList& filters) override;

  const std::vector<ChoiceRequest>& choices() const { return choices_; }     // questions asked
  const std::vector<QString>& folderStarts() const { return folderStarts_; }  // start folders shown
  const std::vector<QString>& pictureStarts() const { return pictureStarts_; }  // picture dialogs' start folders
  const QStringList& pictureTypes() const { return pictureTypes_; }  // the types the last picture dialog offered
  struct SaveRequest {
    QString title, startPath;
    QStringList filters;
  };
  const std::vector<SaveRequest>& saveRequests() const { return saveRequests_; }  // save-file dialogs shown
  // Reports every step not taken as a failure; true when none was left.
  bool verifyDone();

 private:
  enum class Kind { Choice, Folder, Picture, SaveFile };
  struct Step {
    Kind kind;
    QString textContains;
    QString button;                 // a choice's button; a save-file dialog's filter
    std::optional<QString> answer;  // the folder or file path answered
  };
  void fail(const std::string& what);

  FailureFn onFailure_;
  std::vector<Step> script_;
  size_t next_ = 0;
  std::vector<ChoiceRequest> choices_;
  std::vector<QString> folderStarts_;
  std::vector<QString> pictureStarts_;
  QStringList pictureTypes_;
  std::vector<SaveRequest> saveRequests_;
};

}  // namespace runtime
