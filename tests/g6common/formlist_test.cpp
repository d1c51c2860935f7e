// The register's rules on its own rows, formlist, and translock with its
// lock list (a lock held by another process refuses).
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include "g6common/formlist.h"
#include "g6common/formreg.h"
#include "runtime/wait_notes.h"
#include "schema/tables.h"
#include "support/core/db_builder.h"
#include "support/qt/qt_helpers.h"
#include "xbase/session.h"

namespace {

using xbase::Value;

// Lists the register's names in row order; rows count from 1.
std::vector<std::string> names(runtime::Runtime& rt) {
  std::vector<std::string> out;
  for (int r = 1; r <= g6common::formCount(rt); ++r) out.push_back(g6common::formName(rt, r));
  return out;
}

TEST(FormRegisterRows, TheMainFormCutsToOneRowAndTheGa100s30RowsArePassedOver) {
  testsupport::TestRuntime rt;
  // The main form takes row 1, so the four names added next stand in rows 2 to 5 and GA628S02 is
  // row 5.
  g6common::registerMainForm(rt.rt(), nullptr, nullptr);
  for (const char* name : {"GA628S01", "GA100S30", "GA100S30B", "GA628S02"}) g6common::addtoformlist(rt.rt(), nullptr, name);
  g6common::chgpending(rt.rt(), "GA628S02", true);
  EXPECT_TRUE(g6common::changePending(rt.rt(), 5));
  // Cleared again, so that no change is pending when the register goes back.
  g6common::chgpending(rt.rt(), "GA628S02", false);
  // Back to GA100S30: GA628S02 goes; GA100S30B, of the same family, is passed over and stays.
  EXPECT_TRUE(g6common::undoformlist(rt.rt(), "GA100S30"));
  EXPECT_EQ(names(rt.rt()), (std::vector<std::string>{"MAINFORM", "GA628S01", "GA100S30", "GA100S30B"}));
  g6common::addtoformlist(rt.rt(), nullptr, "MAINFORM");
  // Adding MAINFORM again does not append a row: it cuts the four rows back to one.
  EXPECT_EQ(names(rt.rt()), std::vector<std::string>{"MAINFORM"});
  // Cutting the rows must not change the width of the array.
  EXPECT_EQ(rt->vars().array("pfrms").cols(), 3);
}

class Bookkeeping : public ::testing::Test {
 protected:
  // The database comes first because the current folder below is taken from it.
  testsupport::DbBuilder db;
  testsupport::CurrentFolder current{db.homeDir()};
  testsupport::TestRuntime rt;
};

TEST_F(Bookkeeping, FormlistIsMadeOnFirstUseAndARowDeletedByName) {
  // The table does not exist yet, so it is created, with a wait note, and then opened.
  g6common::openformlist(rt.rt(), "SH");
  EXPECT_EQ(rt->waitNotes().history(), std::vector<std::string>{"Creating table formlist"});
  rt->data().area("formlist").append({{"formname", Value("GA628S01")}, {"chgshowing", Value(true)}});
  rt->data().area("formlist").append({{"formname", Value("GA628S02")}});
  // Deletes by form name, so the row of GA628S02 stays.
  g6common::closformlist(rt.rt(), "GA628S01");
  rt->data().close("formlist");
  {
    xbase::Session s;
    xbase::WorkArea& f = s.use(schema::tablePath(db.homeDir(), "formlist"));
    // Deleted records are skipped in this session; without this setting a record merely marked as
    // deleted could still be listed.
    s.deleted = true;
    std::vector<std::string> left;
    for (f.goTop(); !f.eof(); f.skip()) left.push_back(f.getString("formname"));
    EXPECT_EQ(left, std::vector<std::string>{"GA628S02"});
  }
  g6common::openformlist(rt.rt(), "EX");   // exists now: no note, opened for this session alone
  // Still the single note from the first opening, so the table was not created again.
  EXPECT_EQ(rt->waitNotes().history().size(), 1u);
  EXPECT_TRUE(rt->data().used("formlist"));
}

// A second process holds record 2 while this one tries records 1 and 2. The pipes fix the order:
// the child reports on ready once it has the lock, then keeps it until a byte arrives on done.
TEST_F(Bookkeeping, TranslockListsTheRecordsItLockedAndRefusesOneHeldElsewhere) {
  db.add("pots", {{"potcd", 1}});
  db.add("pots", {{"potcd", 2}});
  // translock notes the records it locks in this table, found by its alias.
  rt->data().create(db.homeDir() + "/locks.dbf", xbase::TableSpec{{{"recnum", 'N', 10}}}, "wflocklist");
  // Opened shared, so the other process can use the same table.
  xbase::WorkArea& pots = rt->data().use(db.fipath() + "pots", "pots", xbase::OpenMode::Shared);
  int ready[2], done[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(done), 0);
  const pid_t locker = fork();
  if (locker == 0) {   // another process holds record 2
    xbase::Session other;
    xbase::WorkArea& p = other.use(db.fipath() + "pots");
    p.go(2);
    p.lockRecord();
    char c = 1;
    (void)!write(ready[1], &c, 1);
    (void)!read(done[0], &c, 1);
    // Leaves at once, without running the test program's own exit work in the copied process.
    // Ending the process also gives up its lock.
    _exit(0);
  }
  char c;
  // Waits until record 2 is really locked; without this the second translock could come too early
  // and succeed.
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  // translock works on the selected area, so pots has to be selected first.
  rt->data().select("pots");
  EXPECT_TRUE(g6common::translock(rt.rt(), 1));
  EXPECT_FALSE(g6common::translock(rt.rt(), 2));
  (void)!write(done[1], &c, 1);
  int status = 0;
  // Waits for the child to end, so no process is left over after the test.
  waitpid(locker, &status, 0);
  xbase::WorkArea& list = rt->data().area("wflocklist");
  // Record 1 alone is listed; the refused record 2 must not be entered.
  EXPECT_EQ(list.reccount(), 1u);
  list.goTop();
  EXPECT_EQ(list.getNumber("recnum"), 1);
  // The table stands on record 2 even though locking it was refused.
  EXPECT_EQ(pots.recno(), 2u);
}

}  // namespace
