// The host's main form ("MAINFORM"): the stand-in for the suite's menu window.
// It stays hidden while a program runs and offers the services that programs
// reach through the session object `objmainform`: the shortcut menu
// (`shortMenu.ShowMenu`) and the hyperlink opener (`hypug`).
#pragma once

#include <QMainWindow>
#include <QStringList>
#include <functional>

namespace host {

class HostWindow : public QMainWindow {
  Q_OBJECT
 public:
  explicit HostWindow(QWidget* parent = nullptr);

  // Pops up the texts as a menu at the mouse pointer; returns the 1-based
  // number of the chosen entry, 0 when none was chosen.
  Q_INVOKABLE int showShortMenu(const QStringList& items);
  // Opens the address with the desktop's program for it; false when it could not.
  Q_INVOKABLE bool hypug(const QString& address);

  // Tests: answer the menu without showing it.
  void setMenuChooser(std::function<int(const QStringList&)> chooser) { chooser_ = std::move(chooser); }

 private:
  std::function<int(const QStringList&)> chooser_;
};

}  // namespace host
