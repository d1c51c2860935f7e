// The dialog service for tests: answers each question and folder dialog from
// a script, in order, and records what was asked.
// Picture-file dialogs are answered the same way (answerPicture).
//
//   auto dialogs = std::make_unique<ScriptedDialogs>(reportToGtest);
//   dialogs->answerChoice("is missing", "Choose another folder…").answerFolder("/tmp/garden");
//   rt.setDialogs(std::move(dialogs));
//
// A question takes the next step of the script when that step is a choice whose
// text is part of the question's text and whose button is among its buttons; a
// folder dialog takes the next step when it is a folder answer, a picture
// dialog when it is a picture answer. Anything else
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

  int choose(const ChoiceRequest& request) override;
  std::optional<QString> chooseFolder(const QString& title, const QString& startFolder) override;
  std::optional<QString> openPicture(const QString& startFolder, const QStringList& types) override;

  const std::vector<ChoiceRequest>& choices() const { return choices_; }     // questions asked
  const std::vector<QString>& folderStarts() const { return folderStarts_; }  // start folders shown
  const std::vector<QString>& pictureStarts() const { return pictureStarts_; }  // picture dialogs' start folders
  const QStringList& pictureTypes() const { return pictureTypes_; }  // the types the last picture dialog offered
  // Reports every step not taken as a failure; true when none was left.
  bool verifyDone();

 private:
  enum class Kind { Choice, Folder, Picture };
  struct Step {
    Kind kind;
    QString textContains;
    QString button;
    std::optional<QString> folder;
  };
  void fail(const std::string& what);

  FailureFn onFailure_;
  std::vector<Step> script_;
  size_t next_ = 0;
  std::vector<ChoiceRequest> choices_;
  std::vector<QString> folderStarts_;
  std::vector<QString> pictureStarts_;
  QStringList pictureTypes_;
};

}  // namespace runtime
