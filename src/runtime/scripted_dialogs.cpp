// The scripted dialog service for tests.
#include "runtime/scripted_dialogs.h"

#include <iostream>

namespace runtime {

ScriptedDialogs::ScriptedDialogs(FailureFn onFailure) : onFailure_(std::move(onFailure)) {}

ScriptedDialogs& ScriptedDialogs::answerChoice(QString textContains, QString button) {
  script_.push_back(Step{Kind::Choice, std::move(textContains), std::move(button), std::nullopt});
  return *this;
}

ScriptedDialogs& ScriptedDialogs::answerFolder(std::optional<QString> folder) {
  script_.push_back(Step{Kind::Folder, {}, {}, std::move(folder)});
  return *this;
}

ScriptedDialogs& ScriptedDialogs::answerPicture(std::optional<QString> file) {
  script_.push_back(Step{Kind::Picture, {}, {}, std::move(file)});
  return *this;
}

ScriptedDialogs& ScriptedDialogs::answerSaveFile(std::optional<QString> path, QString filter) {
  script_.push_back(Step{Kind::SaveFile, {}, std::move(filter), std::move(path)});
  return *this;
}

void ScriptedDialogs::fail(const std::string& what) {
  if (onFailure_) onFailure_(what);
  else std::cerr << "ScriptedDialogs: " << what << '\n';
}

int ScriptedDialogs::choose(const ChoiceRequest& request) {
  choices_.push_back(request);
  const QString asked = "question \"" + request.text + "\" with buttons [" + request.buttons.join(", ") + "]";
  if (next_ >= script_.size() || script_[next_].kind != Kind::Choice) {
    fail("unexpected " + asked.toStdString());
    return 0;
  }
  const Step& step = script_[next_];
  const int button = static_cast<int>(request.buttons.indexOf(step.button)) + 1;
  if (!request.text.contains(step.textContains) || button == 0) {
    fail(asked.toStdString() + " does not match the expected \"" + step.textContains.toStdString() +
         "\" answered \"" + step.button.toStdString() + "\"");
    return 0;
  }
  ++next_;
  return button;
}

std::optional<QString> ScriptedDialogs::chooseFolder(const QString& title, const QString& startFolder) {
  folderStarts_.push_back(startFolder);
  if (next_ >= script_.size() || script_[next_].kind != Kind::Folder) {
    fail("unexpected folder dialog \"" + title.toStdString() + "\"");
    return std::nullopt;
  }
  return script_[next_++].answer;
}

std::optional<DialogService::SaveChoice> ScriptedDialogs::chooseSaveFile(const QString& title, const QString& startPath,
                                                                        const QStringList& filters) {
  saveRequests_.push_back({title, startPath, filters});
  if (next_ >= script_.size() || script_[next_].kind != Kind::SaveFile) {
    fail("unexpected save-file dialog \"" + title.toStdString() + "\"");
    return std::nullopt;
  }
  const Step& step = script_[next_++];
  if (!step.answer) return std::nullopt;
  const QString filter = step.button.isEmpty() ? filters.value(0) : step.button;
  if (!filters.contains(filter)) fail("save-file dialog \"" + title.toStdString() + "\" offers no filter " + filter.toStdString());
  return SaveChoice{*step.answer, filter};
}

std::optional<QString> ScriptedDialogs::openPicture(const QString& startFolder, const QStringList& types) {
  pictureStarts_.push_back(startFolder);
  pictureTypes_ = types;
  if (next_ >= script_.size() || script_[next_].kind != Kind::Picture) {
    fail("unexpected picture dialog starting in \"" + startFolder.toStdString() + "\"");
    return std::nullopt;
  }
  return script_[next_++].answer;
}

bool ScriptedDialogs::verifyDone() {
  const bool done = next_ >= script_.size();
  for (; next_ < script_.size(); ++next_)
    fail(script_[next_].kind == Kind::Choice
             ? "expected question \"" + script_[next_].textContains.toStdString() + "\" was never asked"
             : std::string(script_[next_].kind == Kind::Folder    ? "expected folder dialog was never shown"
                           : script_[next_].kind == Kind::Picture ? "expected picture dialog was never shown"
                                                                  : "expected save-file dialog was never shown"));
  return done;
}

}  // namespace runtime
