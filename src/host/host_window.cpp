// The host's main form and its services.
#include "host/host_window.h"

#include <QCursor>
#include <QDesktopServices>
#include <QMenu>
#include <QUrl>

namespace host {

HostWindow::HostWindow(QWidget* parent) : QMainWindow(parent) {
  setObjectName("MAINFORM");
  setWindowTitle("Zoppa Varno");
}

int HostWindow::showShortMenu(const QStringList& items) {
  if (chooser_) return chooser_(items);
  QMenu menu;
  for (int i = 0; i < items.size(); ++i) menu.addAction(items[i])->setData(i + 1);
  QAction* chosen = menu.exec(QCursor::pos());
  return chosen ? chosen->data().toInt() : 0;
}

bool HostWindow::hypug(const QString& address) {
  const QUrl url = QUrl::fromUserInput(address);
  return url.isValid() && QDesktopServices::openUrl(url);
}

}  // namespace host
