// Opening files and starting programs through Qt.
#include "platform/programs.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStringList>
#include <QUrl>

namespace platform {

bool openWithProgram(const std::string& file) {
  // The path goes in as a file URL, so a '#' or '?' in a file name stays part of the path instead
  // of starting a fragment or a query.
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(file)));
}

bool startProgram(const std::string& program, const std::vector<std::string>& arguments) {
  QStringList args;
  for (const std::string& a : arguments) args << QString::fromStdString(a);
  return QProcess::startDetached(QString::fromStdString(program), args);
}

}  // namespace platform
