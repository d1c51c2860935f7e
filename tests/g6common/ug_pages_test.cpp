// User-guide pages: the page of a call code from UGlinks opened through the
// host's hyperlink service, remote or local, and the codes without a page.
#include <gtest/gtest.h>

#include <vector>

#include "g6common/ug_pages.h"
#include "runtime/host_services.h"
#include "support/core/db_builder.h"
#include "support/qt/qt_helpers.h"

namespace {

using xbase::Value;

// Stands in for the host and notes each address, so the tests can check the links without opening
// a browser. It reports success every time.
class OpenedLinks : public runtime::HostServices {
 public:
  int showShortMenu(const std::vector<std::string>&) override { return 0; }
  bool openHyperlink(const std::string& address) override {
    opened.push_back(address);
    return true;
  }
  std::vector<std::string> opened;
};

// The two codes differ in one point that matters: the first has a remote and a local page, the
// second only a local one.
class UserGuide : public ::testing::Test {
 protected:
  UserGuide() : here(db.homeDir()) {
    // Has to come before the first page is shown, because the addresses only reach the list
    // through this object.
    rt->setHostServices(&host);
    // Path and file name are stored apart; the address that is opened is the one put directly
    // after the other.
    db.add("UGlinks", {{"callcode", "GA628S0101"},
                       {"ugrempath", "https://www.zoppavarno.example/guide/"},
                       {"ugremurl", "pots.htm"},
                       {"uglocpath", "file:///usr/share/zv/guide/"},
                       {"uglocurl", "pots.htm"}});
    db.add("UGlinks", {{"callcode", "GA628S0202"}, {"uglocpath", "file:///g/"}, {"uglocurl", "local.htm"}});
  }
  testsupport::DbBuilder db;
  testsupport::CurrentFolder here;
  testsupport::TestRuntime rt;
  OpenedLinks host;
};

TEST_F(UserGuide, TheRemoteOrTheLocalPageIsOpened) {
  g6common::showUGpage(rt.rt(), "GA628S0101", "R");
  g6common::showUGpage(rt.rt(), "GA628S0101", "L");
  // Asks for the remote page of a code that has only a local one. The local page is not used in
  // its place, so the list ends after two addresses.
  g6common::showUGpage(rt.rt(), "GA628S0202", "R");
  EXPECT_EQ(host.opened, (std::vector<std::string>{"https://www.zoppavarno.example/guide/pots.htm",
                                                   "file:///usr/share/zv/guide/pots.htm"}))
      << "a page without a remote address has nothing to open";
  EXPECT_FALSE(rt->data().used("UGlinks"));
}

TEST_F(UserGuide, TheMakersStaffSkipAPageWithoutARemoteAddress) {
  rt->vars().set("zoppaguy", Value(true));
  // The local page exists and is asked for, yet with zoppaguy set it is not opened, because the
  // record has no remote address. The next call, for a record with both, opens the local page as
  // usual.
  g6common::showUGpage(rt.rt(), "GA628S0202", "L");
  g6common::showUGpage(rt.rt(), "GA628S0101", "L");
  EXPECT_EQ(host.opened, (std::vector<std::string>{"file:///usr/share/zv/guide/pots.htm"}));
}

TEST_F(UserGuide, ACodeWithoutARecordIsReported) {
  // This address is copied into the message, so it has to be set before the call.
  rt->vars().set("pusupportsite", Value("https://support.example"));
  rt.messages().expect({"Cannot show Web Page\r\rERROR reference: URL record not found in UGLINKS for GA000S0199\r"
                        "Please report this error to https://support.example quoting the error reference",
                        std::string("Warning")});
  g6common::showUGpage(rt.rt(), "GA000S0199", "R");
  EXPECT_TRUE(rt.messages().verifyDone());
  EXPECT_TRUE(host.opened.empty());
  // The table is closed on the failing path too.
  EXPECT_FALSE(rt->data().used("UGlinks"));
}

}  // namespace
