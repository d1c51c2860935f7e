// The services of the host's main form that the libraries call: the shortcut
// menu (`objmainform.shortMenu.ShowMenu`) and the hyperlink opener
// (`objmainform.hypug`). The host implements this interface and hands it to
// the run-time (Runtime::setHostServices); a test gives a stand-in.
// Texts are in the program's code page (Windows-1252).
#pragma once

#include <string>
#include <vector>

namespace runtime {

class HostServices {
 public:
  virtual ~HostServices() = default;
  // Pops up the texts as a menu at the mouse pointer; the chosen entry's
  // number (1-based), 0 when none was chosen.
  virtual int showShortMenu(const std::vector<std::string>& items) = 0;
  // Opens the address with the desktop's program for it; false when it could not.
  virtual bool openHyperlink(const std::string& address) = 0;
};

}  // namespace runtime
