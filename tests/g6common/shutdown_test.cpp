// MYshutdown of both libraries: the main window's place stored under
// MENUSIZE and read back, and what each switch leaves undone.
#include <gtest/gtest.h>

#include <QWidget>

#include "g6common/shutdown.h"
#include "gaprocs/shutdown.h"
#include "runtime/session_end.h"
#include "support/core/db_builder.h"
#include "support/qt/qt_helpers.h"
#include "xbase/session.h"

namespace {

using xbase::Value;

// Pairs a shutdown function with a printable name, so one set of tests can run over both
// libraries.
struct Copy {
  const char* name;
  void (*shutdown)(runtime::Runtime&);
};
// googletest finds this overload through the argument's namespace and prints the name where it
// would otherwise dump the bytes of the struct.
void PrintTo(const Copy& c, std::ostream* os) { *os << c.name; }
const Copy kCopies[] = {{"G6common", g6common::MYshutdown}, {"gaprocs", gaprocs::MYshutdown}};

class ShutdownTest : public ::testing::TestWithParam<Copy> {
 protected:
  ShutdownTest() {
    db.table("formposn");
    menu.move(20, 10);
    // Together with the move to x 20 and y 10, this gives the place {10, 20, 900, 640} expected
    // below: top comes before left, then width and height.
    menu.resize(900, 640);
    rt->vars().setObject("objmainform", &menu);
    rt->vars().set("puusercd", Value(4));
    rt->vars().set("pudoshutcode", Value(true));
    rt->vars().set("pucanusefiles", Value(true));
    // Recording the status in place of quitting lets the test run on, and shows both how often the
    // session ended and with what status.
    rt->sessionEnd().setQuit([this](int status) { quits.push_back(status); });
  }
  // Counts through a session of its own, so the number comes from the table on disk and not from a
  // work area of the tested runtime.
  uint32_t records() {
    xbase::Session s;
    return s.use(db.homeDir() + "/formposn").reccount();
  }
  testsupport::DbBuilder db;
  testsupport::CurrentFolder home{db.homeDir()};
  testsupport::TestRuntime rt;
  QWidget menu;
  std::vector<int> quits;
};

TEST_P(ShutdownTest, StoresTheMainWindowsPlaceForTheNextStartAndQuits) {
  EXPECT_FALSE(gaprocs::savedMenuSize(rt.rt()));
  GetParam().shutdown(rt.rt());
  EXPECT_EQ(quits, std::vector<int>{0});
  EXPECT_EQ(gaprocs::savedMenuSize(rt.rt()), (gaprocs::FormPlace{10, 20, 900, 640}));
  // The next session's shutdown rewrites the same record.
  testsupport::TestRuntime next;
  // A new runtime starts without the fixture's variables, so the window, the user and the switches
  // are set again.
  next->vars().setObject("objmainform", &menu);
  next->vars().set("puusercd", Value(4));
  next->vars().set("pudoshutcode", Value(true));
  next->vars().set("pucanusefiles", Value(true));
  next->sessionEnd().setQuit([](int) {});
  menu.resize(700, 500);
  GetParam().shutdown(next.rt());
  // Still one record, and its width went from 900 to 700, so the second shutdown replaced the
  // first place and did not append another.
  EXPECT_EQ(records(), 1u);
  EXPECT_EQ(gaprocs::savedMenuSize(next.rt())->width, 700);
}

TEST_P(ShutdownTest, WithoutTheShutdownCodeNothingHappens) {
  // The first pass removes the variable altogether and the second sets it to false; both have to
  // count as switched off.
  for (bool declared : {false, true}) {
    if (declared) rt->vars().set("pudoshutcode", Value(false));
    else rt->vars().release("pudoshutcode");
    GetParam().shutdown(rt.rt());
    EXPECT_TRUE(quits.empty());
    EXPECT_EQ(records(), 0u);
  }
}

TEST_P(ShutdownTest, WithoutFilesNothingIsWrittenButTheSessionEnds) {
  rt->vars().set("pucanusefiles", Value(false));
  GetParam().shutdown(rt.rt());
  EXPECT_EQ(quits, std::vector<int>{0});
  EXPECT_EQ(records(), 0u);
}

// The library name becomes the last part of each test's name, so it has to be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(BothCopies, ShutdownTest, ::testing::ValuesIn(kCopies),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SavedMenuSize, ASavedSizeOfNothingIsNotUsed) {
  testsupport::DbBuilder db;
  // Top, left and height are usable here, so the zero width alone is enough to have the record
  // ignored.
  db.add("formposn", {{"usercd", 4}, {"formname", "MENUSIZE"}, {"t", 5}, {"l", 5}, {"w", 0}, {"h", 480}});
  testsupport::CurrentFolder home{db.homeDir()};
  testsupport::TestRuntime rt;
  rt->vars().set("puusercd", Value(4));
  EXPECT_FALSE(gaprocs::savedMenuSize(rt.rt()));
}

}  // namespace
