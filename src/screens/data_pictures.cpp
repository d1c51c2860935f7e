// Finding the program's own pictures; see data_pictures.h.
#include "screens/data_pictures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace screens {

// Tries five folders in a fixed order and returns the first match as an absolute path, so a
// picture beside the program wins over one in the source tree.
QString dataPicture(const QString& name) {
  const QString program = QCoreApplication::applicationDirPath();
  // The POTS macros must be string literals, since they are joined to their neighbours at compile
  // time.
  for (const QString& dir : {program + "/bmps", program + "/../bmps", program + "/../" POTS_INSTALLED_DATA "/bmps",
                             QDir::currentPath() + "/bmps", QStringLiteral(POTS_SOURCE_DIR "/bmps")}) {
    const QString file = dir + "/" + name;
    if (QFileInfo::exists(file)) return QFileInfo(file).absoluteFilePath();
  }
  return {};
}

}  // namespace screens
