// The host's main form ("MAINFORM"): the stand-in for the suite's menu window.
// It stays hidden while a program runs and offers the host services that
// programs reach through the run-time: the shortcut menu
// (`objmainform.shortMenu.ShowMenu`) and the hyperlink opener (`hypug`).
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

  // Tests: answer the menu without showing it.
  void setMenuChooser(std::function<int(const QStringList&)> chooser) { chooser_ = std::move(chooser); }

 private:
  std::function<int(const QStringList&)> chooser_;
};

}  // namespace host
