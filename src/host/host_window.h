// The host's main form ("MAINFORM"): the suite's menu window, captioned with
// the edition's name. It carries the menu bar built from `nodefile`, stays up
// while programs run and after they close, ends the session when it is
// closed, and offers the host services that programs reach through the
// run-time: the shortcut menu (`objmainform.shortMenu.ShowMenu`) and the
// hyperlink opener (`hypug`).
#pragma once

#include <QMainWindow>
#include <QStringList>
#include <functional>

#include "runtime/host_services.h"

namespace host {

class HostWindow : public QMainWindow, public runtime::HostServices {
  Q_OBJECT
 public:
  explicit HostWindow(QWidget* parent = nullptr);

  int showShortMenu(const std::vector<std::string>& items) override;
  bool openHyperlink(const std::string& address) override;

  // Runs when the user closes the window (the host leaves the session).
  void setOnClose(std::function<void()> onClose) { onClose_ = std::move(onClose); }

  // Tests: answer the menu without showing it.
  void setMenuChooser(std::function<int(const QStringList&)> chooser) { chooser_ = std::move(chooser); }

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  std::function<int(const QStringList&)> chooser_;
  std::function<void()> onClose_;
};

}  // namespace host
