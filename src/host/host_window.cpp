// The host's main form and its services.
#include "host/host_window.h"

#include <QCloseEvent>
#include <QCursor>
#include <QDesktopServices>
#include <QMenu>
#include <QUrl>

#include "runtime/text.h"

namespace host {

HostWindow::HostWindow(QWidget* parent) : QMainWindow(parent) {
  setObjectName("MAINFORM");
  setWindowTitle("Zoppa Varno");
}

// Accepting the event lets the window close; the handler from setOnClose runs after that, if one
// is set.
void HostWindow::closeEvent(QCloseEvent* e) {
  e->accept();
  if (onClose_) onClose_();
}

// Returns the chosen item's position counted from 1, or 0 when the menu is dismissed. A chooser's
// answer is passed on unchanged.
int HostWindow::showShortMenu(const std::vector<std::string>& items) {
  QStringList texts;
  for (const std::string& item : items) texts << runtime::toQt(item);
  if (chooser_) return chooser_(texts);
  QMenu menu;
  // Storing i + 1 keeps 0 free for "nothing chosen".
  for (int i = 0; i < texts.size(); ++i) menu.addAction(texts[i])->setData(i + 1);
  QAction* chosen = menu.exec(QCursor::pos());
  return chosen ? chosen->data().toInt() : 0;
}

// False when the text makes no valid URL or the desktop does not open it.
bool HostWindow::openHyperlink(const std::string& address) {
  const QUrl url = QUrl::fromUserInput(runtime::toQt(address));
  return url.isValid() && QDesktopServices::openUrl(url);
}

}  // namespace host
