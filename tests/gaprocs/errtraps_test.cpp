// The error traps: errtrapa's messages, what it logs and what it leaves open,
// the error log's record, the silent and special traps' texts and flags.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <string>
#include <vector>

#include "gaprocs/errtraps.h"
#include "support/core/db_builder.h"
#include "support/qt/qt_helpers.h"
#include "xbase/error.h"
#include "xbase/session.h"

namespace {

using runtime::MsgIcon;
using runtime::TrapAction;
using runtime::TrapInfo;
using testsupport::DbBuilder;
using testsupport::TestRuntime;
using xbase::Value;

TrapInfo fact(int number, std::string message = "message", std::string statement = "USE pots") {
  TrapInfo i;
  i.program = "GA628/14";
  i.number = number;
  i.message = std::move(message);
  i.line = 42;
  i.statement = std::move(statement);
  i.routine = "GA628S01::load";
  return i;
}

// errfile lives in the home folder, the current folder; pots is open as the program's tables are.
class TrapTest : public ::testing::Test {
 protected:
  // The members are built before this body runs, so rt already works with the home folder as the
  // current folder. Opening pots gives errtrapa a table to close, which is how the tests notice
  // that it logged.
  TrapTest() {
    db.table("errfile");
    db.table("pots");
    rt->data().use(db.fipath() + "pots");
  }
  std::vector<std::vector<Value>> logged() {
    std::vector<std::vector<Value>> rows;
    xbase::Session s;
    xbase::WorkArea& log = s.use(db.homeDir() + "/errfile");
    for (log.goTop(); !log.eof(); log.skip())
      rows.push_back({log.get("program"), log.get("errnum"), log.get("ermesage"), log.get("linenumb"),
                      log.get("progcode"), log.get("progproc"), log.get("errdate"), log.get("errtime")});
    return rows;
  }
  // The order of these three members matters: home needs the folder of db, and rt is to start when
  // that folder is already current. They are destroyed in the reverse order.
  DbBuilder db;
  testsupport::CurrentFolder home{db.homeDir()};
  TestRuntime rt;
};

// One error number with the call code in force and everything errtrapa must do with it. Logging
// and action are separate results: 1705 is logged and the program goes on, 114 is logged and the
// session ends.
struct ErrtrapaCase {
  int number;
  const char* callcode;
  const char* text;       // the start of the message
  bool logged;            // one errfile record, every table closed
  TrapAction action;
  bool err202;
};

// The number alone decides, except for 202. There the call code counts too: ALLOWGOBACK and
// BADSTARTFOLDER give a mild message, no record and err202 set, while a screen's code such as
// GA628S0101 makes the same number a system error.
TEST_F(TrapTest, ErrtrapaTellsLogsAndDecidesByTheErrorNumber) {
  const ErrtrapaCase cases[] = {
      {125, "", "Printer is not ready", false, TrapAction::GoOn, false},
      {202, "ALLOWGOBACK", "Most recently used photos folder not found\r\rDrive may not be connected\r\r"
                           "Zoppa Varno will now allow you to choose a photo from another folder", false, TrapAction::GoOn, true},
      {202, "BADSTARTFOLDER", "The START folder is Invalid.\r\rZoppa Varno will use another setting", false,
       TrapAction::GoOn, true},
      {202, "GA628S0101", "SYSTEM ERROR. See Error File for details", true, TrapAction::Shutdown, false},
      {1705, "", "File access is denied\r\rCheck if Zoppa Varno files are in use in another session", true,
       TrapAction::GoOn, false},
      {1881, "", "Error in hyperlink\r\rEdit the hyperlink", true, TrapAction::GoOn, false},
      {1002, "", "Device is not ready\r\rCheck if CD has been inserted in the correct drive", true,
       TrapAction::Shutdown, false},
      {1105, "", "Error writing record \r\rTo update files on a CD drive you must use a Rewritable drive", true,
       TrapAction::Shutdown, false},
      {111, "", "Critical Error:\r\rYou cannot change the files on this media e.g. CD", true, TrapAction::Shutdown,
       false},
      {1, "", "File does not exist on this Drive or in this Directory\r-OR-\rServer is not ready\r\r"
              "If attempting to read from CD check if correct CD has been inserted", true, TrapAction::Shutdown, false},
      {114, "", "SYSTEM ERROR. See Error File for details", true, TrapAction::Shutdown, false},
  };
  // Errfile is not emptied between cases, so the count runs on. A case that must not log is proved
  // by the count standing still.
  size_t records = 0;
  for (const ErrtrapaCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.number) + " " + c.callcode);
    // A logged case before this one has closed pots. Without reopening it, the check at the end of
    // the loop would fail for the next case that does not log.
    if (!rt->data().used("pots")) rt->data().use(db.fipath() + "pots");
    rt->vars().set("callcode", Value(c.callcode));
    // Starts from the opposite of the expected value, so errtrapa has to write the flag both ways.
    // For 125 it begins as true and must come out false.
    rt->vars().set("err202", Value(!c.err202));
    rt.messages().expect({c.text, std::string("Warning")});
    EXPECT_EQ(gaprocs::errtrapa(rt.rt(), fact(c.number)), c.action);
    // Stops the test here when nothing was shown, since back() on an empty list is undefined.
    ASSERT_FALSE(rt.messages().shown().empty());
    EXPECT_EQ(rt.messages().shown().back().text, c.text);
    EXPECT_EQ(rt.messages().shown().back().icon, MsgIcon::Exclamation);
    EXPECT_EQ(rt->vars().flag("err202"), c.err202);
    if (c.logged) ++records;
    EXPECT_EQ(logged().size(), records);
    EXPECT_EQ(rt->data().used("pots"), !c.logged) << "logging closes every table";
  }
}

// Follows an error the whole way: guard catches the throw, joins it with the noted statement, and
// the installed errtrapa writes the record and asks for the shutdown.
TEST_F(TrapTest, TheLogRecordHoldsTheFactsCutToTheFieldsFromAGuardedHandler) {
  gaprocs::installErrtrapa(rt.rt());
  rt->vars().set("progname", Value("GA628/14"));
  int shutdowns = 0;
  // A counter takes the place of the real shutdown, so the test goes on and can read the log.
  rt->traps().setShutdown([&] { ++shutdowns; });
  // Both texts are longer than the 100 characters the log keeps: the statement has 19 + 130 = 149
  // and the message 31 + 120 = 151.
  const std::string statement = "REPLACE potde WITH " + std::string(130, 'x');
  const std::string message = "Index does not match the table " + std::string(120, 'y');
  int line = 0;
  rt.messages().expect("SYSTEM ERROR");
  rt->traps().guard([&] {
    rt->traps().note(statement);
    // The line expected in the log is that of the note call just above, not that of the throw.
    // Keep the two lines together, or the offset of 1 is wrong.
    line = __LINE__ - 1;
    throw xbase::Error(114, message);
  });
  EXPECT_EQ(shutdowns, 1);
  const auto rows = logged();
  ASSERT_EQ(rows.size(), 1u);
  const std::vector<Value>& r = rows[0];
  EXPECT_EQ(r[0].asString().substr(0, 8), "GA628/14");
  EXPECT_EQ(r[1].asNumber(), 114);
  EXPECT_EQ(r[2].asString(), message.substr(0, 100));
  EXPECT_EQ(r[3].asNumber(), line);
  EXPECT_EQ(r[4].asString(), statement.substr(0, 100));
  // The class that gtest makes for a test carries the test's name, and the guarded code sits
  // inside it. Only a part is searched for, as the full routine text depends on the compiler.
  // Renaming the test means changing this string.
  EXPECT_NE(r[5].asString().find("TheLogRecordHolds"), std::string::npos) << r[5].asString();
  EXPECT_EQ(r[6].date(), xbase::Date::today());
  EXPECT_TRUE(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d$").match(QString::fromStdString(r[7].asString())).hasMatch());
}

// Error 1705 lets the program go on, but logging it has closed every table. The next use of pots
// therefore raises error 13, for an alias that is not open, and that one ends the session.
TEST_F(TrapTest, AfterFileAccessDeniedTheNextTableAccessShutsTheSessionDown) {
  gaprocs::installErrtrapa(rt.rt());
  int shutdowns = 0;
  rt->traps().setShutdown([&] { ++shutdowns; });
  rt.messages().expect("File access is denied").expect("SYSTEM ERROR");
  std::vector<std::string> done;
  rt->traps().guard([&] { throw xbase::Error(1705, "Access denied"); });
  done.push_back("the program goes on");
  EXPECT_EQ(shutdowns, 0);
  // This guard is separate from the first because a trapped error leaves the rest of its own
  // guarded block undone.
  rt->traps().guard([&] { rt->data().area("pots").goTop(); });
  EXPECT_EQ(done, std::vector<std::string>{"the program goes on"});
  EXPECT_EQ(shutdowns, 1);
  ASSERT_EQ(logged().size(), 2u);
  // Row 1 is the second record, column 1 its error number.
  EXPECT_EQ(logged()[1][1].asNumber(), 13);
}

// Stands outside TrapTest because that fixture creates errfile. The failed logging must neither
// add a second message nor change the action.
TEST(ErrtrapaWithoutErrfile, TheMessageIsStillShownAndTheSessionStillEnds) {
  DbBuilder db;   // the home folder holds no errfile
  testsupport::CurrentFolder home{db.homeDir()};
  TestRuntime rt;
  rt.messages().expect({"SYSTEM ERROR. See Error File for details", std::string("Warning")});
  EXPECT_EQ(gaprocs::errtrapa(rt.rt(), fact(114)), TrapAction::Shutdown);
  EXPECT_EQ(rt.messages().shown().size(), 1u);
}

// Numbers that errtrapb does not name get "Error Number", a blank and the number right-aligned in
// ten places, so 27 has nine blanks before it and 1705 has seven.
TEST(SilentTrap, SetsTheFlagAndTheDescriptionAndShowsNothing) {
  const std::pair<int, const char*> cases[] = {
      {13, "Alias not found."},          {15, "Not a table/DBF"},
      {19, "Index file does not match table"}, {5, "Problem with Index. Err No 5"},
      {41, "Memo file is missing/invalid"},    {114, "Index does not match table."},
      {1707, "Structural CDX file not found"}, {26, "Table is not ordered (cdx is missing)"},
      {1, "File does not exist"},        {1002, "I/O failure. Check if CD is inserted"},
      {27, "Error Number         27"},   {1705, "Error Number       1705"},
  };
  TestRuntime rt;
  for (const auto& [number, description] : cases) {
    // Reset for each number, or the true left by the first one would satisfy all the later checks.
    rt->vars().set("errtrapped", Value(false));
    runtime::ErrorTraps::Scope silent(rt->traps(), gaprocs::trap(rt.rt(), gaprocs::errtrapb));
    // The init-capture hands the lambda a plain int. Before C++20 a structured binding cannot be
    // captured by its name.
    rt->traps().guard([n = number] { throw xbase::Error(n, "x"); });
    EXPECT_TRUE(rt->vars().flag("errtrapped")) << number;
    EXPECT_EQ(rt->vars().str("ermesag"), description);
  }
  EXPECT_TRUE(rt.messages().shown().empty());
}

// The error is thrown two guards deep. The inner guard runs the trap, and its result must also end
// the outer block, so the line after the inner guard is not reached and done stays empty.
TEST(MenuTrap, TellsTheMenuFileSetsTheFlagAndAbandonsTheWholeChain) {
  TestRuntime rt;
  rt->vars().set("errtrapd", Value(false));
  runtime::ErrorTraps::Scope menu(rt->traps(), [&](const TrapInfo& i) {
    return gaprocs::menuertrap(rt.rt(), i, "nodefile");
  });
  // The first text belongs to the error thrown below, the second to the direct call of menuertrap
  // near the end of the test.
  rt.messages().expect("Error using nodefile file").expect("Error using menu.mpr file");
  std::vector<std::string> done;
  rt->traps().guard([&] {
    rt->traps().guard([&] {
      // The noted statement has 11 + 120 = 131 characters, and the message shows 100 of them: the
      // 11 of "DEFINE PAD " and 89 times p.
      rt->traps().note("DEFINE PAD " + std::string(120, 'p'));
      throw xbase::Error(41, "Memo file nodefile.fpt is missing");
    });
    done.push_back("the menu builder went on");
  });
  EXPECT_TRUE(done.empty());
  EXPECT_TRUE(rt->vars().flag("errtrapd"));
  ASSERT_EQ(rt.messages().shown().size(), 1u);
  EXPECT_EQ(rt.messages().shown()[0].text,
            "Error executing MENU code. Error using nodefile file\r\rDEFINE PAD " + std::string(89, 'p') +
                "\r\rMemo file nodefile.fpt is missing\r\r\rMemo file is missing/invalid\rError Number         41");
  // A number errtrapb does not name gives only the number.
  gaprocs::menuertrap(rt.rt(), fact(27, "m", "s"), "menu.mpr");
  // For 41 the message ends with errtrapb's description and then the number. For 27 the
  // description would be the number line itself, so it appears once.
  EXPECT_EQ(rt.messages().shown()[1].text,
            "Error executing MENU code. Error using menu.mpr file\r\rs\r\rm\r\r\rError Number         27");
}

// The errtrapFileInUse trap returns the same text that it shows. Number 3 is worded as a file in
// use, 1705 as one that cannot be opened.
TEST(SmallTraps, FileInUseUncEtrapAndTheDevelopmentTrap) {
  TestRuntime rt;
  // The third text is for errtrapTEST further down. The two traps called in between have no
  // message scripted.
  rt.messages().expect("File is in use").expect("File cannot be opened").expect("Error trapped");
  EXPECT_EQ(gaprocs::errtrapFileInUse(rt.rt(), 3), "Operation cancelled. File is in use");
  EXPECT_EQ(gaprocs::errtrapFileInUse(rt.rt(), 1705), "Operation cancelled. File cannot be opened");
  EXPECT_TRUE(rt->vars().flag("errtrapd"));
  ASSERT_EQ(rt.messages().shown().size(), 2u);
  EXPECT_EQ(rt.messages().shown()[1].text, "Operation cancelled. File cannot be opened");
  EXPECT_EQ(rt.messages().shown()[1].icon, MsgIcon::Question);
  EXPECT_EQ(rt.messages().shown()[1].title, "Warning");

  EXPECT_EQ(gaprocs::errtrapUNC(1), TrapAction::GoOn);
  EXPECT_EQ(gaprocs::etrap(rt.rt()), TrapAction::GoOn);
  EXPECT_TRUE(rt->vars().flag("etrapped"));

  // The development trap puts the statement first, then the message and the routine, each set
  // apart by an empty line.
  gaprocs::errtrapTEST(rt.rt(), fact(12, "Variable 'X' is not found", "? x"));
  EXPECT_EQ(rt.messages().shown()[2].text, "Error trapped\r\r? x\r\rVariable 'X' is not found\r\rGA628S01::load");
  EXPECT_EQ(rt.messages().shown()[2].icon, MsgIcon::Exclamation);
  EXPECT_EQ(rt.messages().shown().size(), 3u) << "errtrapUNC and etrap show nothing";
}

// Number 1429 counts as cancelled sending and gives a notice with a timeout of 1000 ms. Any such
// notice is unscripted here, so it has to be allowed first, while the box for 1098 is scripted and
// has no timeout.
TEST(MailTrap, CancelledSendingIsANoticeOtherErrorsShowTheirFacts) {
  TestRuntime rt;
  rt.messages().allowUnscriptedNotices(true);
  rt.messages().expect({"In error trapping routine", std::string("Warning")});
  gaprocs::errtrap46(rt.rt(), fact(1429));
  gaprocs::errtrap46(rt.rt(), fact(1098, "No mail client"));
  const auto& shown = rt.messages().shown();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].text, "Email was not sent. Cancelled");
  EXPECT_EQ(shown[0].title, "Information");
  EXPECT_EQ(shown[0].timeoutMs, 1000);
  EXPECT_EQ(shown[1].text,
            "Error trapped. In error trapping routine\rerror()=       1098\rError message= No mail client\r"
            "Line No=         42");
  EXPECT_EQ(shown[1].icon, MsgIcon::Question);
  EXPECT_EQ(shown[1].timeoutMs, 0);
}

TEST(LaunchTrap, ErrcatcherWordsTheMissingProgramByEdition) {
  struct Case {
    const char* varnocode;  // nullptr: the variable does not exist
    int errnum;
    std::string text;
  };
  const std::string report = "Please report problem and following error number to https://support.test/zv";
  const std::string zoppa = "Program GA151 not found\r\rClick on Zoppa Varno on the Web button\rto hyperlink to the "
                            "Zoppa Varno web site. On the web site,\rnavigate to Program Updates and download program: GA151";
  const Case cases[] = {
      {"I", 1, zoppa},
      {"P", 1, zoppa},
      {nullptr, 1, zoppa},
      {"B", 1,
       "Program GA151 not found\r\rClick on Tamrik Varno on the Web button\rto hyperlink to the Product Support web "
       "site. On the web site,\rnavigate to Program Updates and download program: GA151"},
      {"X", 1, "Unexpected Error. Cannot resolve in GAPROCS Error Catcher for this VarnoCode\r\r" + report +
                   "\rError No: 1"},
      {"I", 1705, "Unexpected Error. Cannot resolve in the GAPROCS Error Catcher\r\r" + report + "\rError No: 1705"},
  };
  for (const Case& c : cases) {
    // A new runtime for each case keeps varnocode from lingering. The nullptr case comes after "P"
    // and needs the variable to be absent.
    TestRuntime rt;
    // The report text must repeat this value, so it has to match the address written into report
    // above.
    rt->vars().set("pusupportsite", Value("https://support.test/zv"));
    if (c.varnocode) rt->vars().set("varnocode", Value(c.varnocode));
    rt.messages().expect("");
    EXPECT_EQ(gaprocs::errcatcher(rt.rt(), c.errnum, "GA151"), TrapAction::GoOn);
    ASSERT_EQ(rt.messages().shown().size(), 1u);
    EXPECT_EQ(rt.messages().shown()[0].text, c.text) << (c.varnocode ? c.varnocode : "none") << " " << c.errnum;
    EXPECT_EQ(rt.messages().shown()[0].title, "Warning");
  }
}

// The wording of error 202 depends on callcode, so folderMissing puts its own code there while the
// action runs and restores the caller's afterwards. It returns true only for the missing folder:
// an action that succeeds and one that fails with another error both give false.
TEST_F(TrapTest, AMissingFolderIsPassedOverAndTheCallerSeesErr202) {
  gaprocs::installErrtrapa(rt.rt());
  rt->vars().set("callcode", Value("GA628S0101"));
  rt.messages().expect("Most recently used photos folder not found");
  EXPECT_TRUE(gaprocs::folderMissing(rt.rt(), "ALLOWGOBACK", [] { throw xbase::Error(202, "Invalid path"); }));
  EXPECT_EQ(rt->vars().str("callcode"), "GA628S0101");
  EXPECT_FALSE(gaprocs::folderMissing(rt.rt(), "BADSTARTFOLDER", [] {}));
  // With these call codes 202 is not logged, so errfile stays empty and pots stays open.
  EXPECT_TRUE(logged().empty());
  EXPECT_TRUE(rt->data().used("pots"));
  // Another error is the trap's as usual, reported at the caller's line.
  int line = 0;
  // While this scope lasts it takes the place of the installed errtrapa, so error 1 shows no
  // message and writes no record.
  runtime::ErrorTraps::Scope capture(rt->traps(), [&](const TrapInfo& i) {
    line = i.line;
    return TrapAction::GoOn;
  });
  EXPECT_FALSE(gaprocs::folderMissing(rt.rt(), "ALLOWGOBACK", [] { throw xbase::Error(1, "No file"); }));
  // The expected line is that of the folderMissing call directly above, so nothing may come
  // between them.
  EXPECT_EQ(line, __LINE__ - 1);
}

}  // namespace
