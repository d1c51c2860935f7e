// Special folders from QStandardPaths.
#include "platform/special_folders.h"

#include <QDir>
#include <QStandardPaths>

namespace platform {
namespace {

// cleanPath drops a trailing separator, which the callers rely on; an empty location stays empty
// instead of being turned into a path.
std::string clean(const QString& path) {
  if (path.isEmpty()) return {};
  return QDir::cleanPath(path).toStdString();
}

}  // namespace

std::string specialFolderPath(SpecialFolder folder) {
  switch (folder) {
    case SpecialFolder::Documents:
      return clean(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    case SpecialFolder::Desktop:
      return clean(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    // Both numbers share one answer, the user's own data folder.
    case SpecialFolder::AppData:
    case SpecialFolder::LocalAppData:
      return clean(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    case SpecialFolder::CommonAppData: {
      // The list starts with the user's own folder; the system folders follow.
      const QStringList all = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
      // Entry 0 is the user's folder, so a list of one entry names no system folder and gives
      // empty text.
      return all.size() > 1 ? clean(all[1]) : std::string();
    }
  }
  return {};
}

std::string specialFolderPath(int shellNumber) {
  // The number is compared with the listed folders, not cast: 26 finds AppData, 7 finds nothing. A
  // new enumerator must be added here too.
  for (SpecialFolder f : {SpecialFolder::Documents, SpecialFolder::Desktop, SpecialFolder::AppData,
                          SpecialFolder::LocalAppData, SpecialFolder::CommonAppData})
    if (static_cast<int>(f) == shellNumber) return specialFolderPath(f);
  return {};
}

}  // namespace platform
