// The database folder question and its three answers.
#include "host/database_choice.h"

#include <QFile>

#include "host/database_folder.h"
#include "host/demo_database.h"

namespace host {

// The first folder and each later choice pass through the same check, so the loop ends with a
// folder that is Ready or Missing, a newly made database, or Quit.
std::optional<QString> settleDatabaseFolder(runtime::DialogService& dialogs, const QString& folder) {
  QString current = folder;
  for (;;) {
    const FolderCheck check = checkDatabaseFolder(current);
    if (check.state == FolderCheck::State::Ready || check.state == FolderCheck::State::Missing) return current;
    const bool empty = check.state == FolderCheck::State::Empty;
    runtime::ChoiceRequest question;
    question.title = "Database folder";
    question.icon = runtime::MsgIcon::Exclamation;
    question.text = describe(check, current) + "\n\nChoose another folder that holds your garden database" +
                    (empty ? ", create a new, empty database in this folder," : "") + " or quit.";
    question.buttons = empty ? QStringList{kChooseAnotherFolder, kCreateEmptyDatabase, kQuit}
                             : QStringList{kChooseAnotherFolder, kQuit};
    const int answer = dialogs.choose(question);
    // The answer counts from 1: with three buttons, 2 picks buttons[1], the new database. Zero or
    // less becomes Quit.
    const QString chosen = answer > 0 ? question.buttons[answer - 1] : kQuit;  // (Quit is last: closing quits)
    if (chosen == kQuit) return std::nullopt;
    if (chosen == kCreateEmptyDatabase) {
      // Reached only for an Empty folder, as the button is offered for no other state.
      createEmptyDatabase(QFile::encodeName(current).toStdString());
      return current;
    }
    // Without a chosen folder `current` stays, and the same question returns.
    if (std::optional<QString> other = dialogs.chooseFolder("Choose the garden database folder", current))
      current = *other;
  }
}

}  // namespace host
