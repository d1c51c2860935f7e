// showUGpage: a user-guide page from UGlinks, opened through the host.
#include "g6common/ug_pages.h"

#include "g6common/photo_folders.h"
#include "gaprocs/errtraps.h"
#include "gaprocs/table_use.h"

namespace g6common {

// The address is built inside the inner block so that the table use and the settings guard both
// end before the host is asked to open a page.
void showUGpage(runtime::Runtime& rt, const std::string& ccd, const std::string& remorlocal) {
  std::string address;
  {
    gaprocs::TableUse uglinks(rt, "", "UGlinks", "callcode");
    xbase::Session::SettingsGuard keep(rt.data());
    // Hiding deleted records makes a code whose only record is deleted count as not found; the
    // guard above restores the setting on either early return too.
    rt.data().deleted = true;
    if (!uglinks->seek(xbase::Value(ccd))) {
      const std::string cr = "\r";
      rt.messages().show("Cannot show Web Page" + cr + cr + "ERROR reference: URL record not found in UGLINKS for " + ccd +
                             cr + "Please report this error to " +
                             rt.vars().str("pusupportsite", gaprocs::kSupportSite) + " quoting the error reference",
                         "Warning", runtime::MsgIcon::Question, runtime::MsgButtons::Ok);
      return;
    }
    if (alltrim(uglinks->getString("ugremurl")).empty() && rt.vars().flag("zoppaguy")) return;
    // Path and page are joined with nothing between them, so the stored path must end in its own
    // separator: "help/" and "roses.htm" give "help/roses.htm".
    address = remorlocal == "R" ? alltrim(uglinks->getString("ugrempath")) + alltrim(uglinks->getString("ugremurl"))
                                : alltrim(uglinks->getString("uglocpath")) + alltrim(uglinks->getString("uglocurl"));
  }
  // An empty address (no remote page for a user) has nothing to follow.
  runtime::HostServices* host = rt.hostServices();
  if (host && !address.empty()) host->openHyperlink(address);
}

}  // namespace g6common
