// What the host does when the database folder cannot be used: it says what is
// wrong and offers "Choose another folder…" (the standard folder dialog),
// "Create a new, empty database here" (only for an empty folder) and "Quit",
// until the user has a folder that can be used or quits. The questions go
// through the run-time's dialog service, so a test can answer them.
#pragma once

#include <QString>
#include <optional>

#include "runtime/dialog_service.h"

namespace host {

// The captions of the three choices.
inline const QString kChooseAnotherFolder = QStringLiteral("Choose another folder…");
inline const QString kCreateEmptyDatabase = QStringLiteral("Create a new, empty database here");
inline const QString kQuit = QStringLiteral("Quit");

// The folder to use: `folder` itself when it is ready, another one the user
// chose, or `folder` with a new empty database made in it; nullopt when the
// user quits. A folder that does not exist is taken as it is (the host makes
// the demo database there).
std::optional<QString> settleDatabaseFolder(runtime::DialogService& dialogs, const QString& folder);

}  // namespace host
