// Care events meeting planned tasks: the to-do records, planned dates, task
// headers and the event's remarks after taskdoneG6, and the culture codes of
// newculture.
#include <gtest/gtest.h>

#include <string>

#include "g6common/task_done.h"
#include "support/core/db_builder.h"
#include "support/qt/qt_helpers.h"
#include "xbase/session.h"

namespace g6common {
namespace {

using xbase::Value;

// Sets up one pruning task with a header and a planned date, plus the event that is to meet it.
// Each test adds the to-do records that decide the outcome.
class TaskDone : public ::testing::Test {
 protected:
  void SetUp() override {
    v().set("fipath", db.fipath());
    // Records marked as deleted are hidden from the session, so a to-do that has been dealt with
    // no longer counts as open work.
    trt.rt().data().deleted = true;
    // Gives day, month, year in messages, which is why 14 March 2026 appears as 14/03/2026 in
    // kFound.
    trt.rt().data().dateFormat = xbase::DateFormat::British;
    db.add("tasks", {{"taskno", Value(7)}, {"culturecd", Value("P")}});
    // Task 8 has another culture than the event, so it serves as the task that must not match.
    db.add("tasks", {{"taskno", Value(8)}, {"culturecd", Value("W")}});
    db.add("taskheds", {{"taskno", Value(7)}});
    db.add("cultures", {{"culturecd", Value("P")}, {"culturede", Value("Pruning")}});
    // Record 1 of taskdats, planned six days before the event's date of 20 March. Task 7 matches
    // even though the two dates differ.
    db.add("taskdats", {{"taskno", Value(7)}, {"taskdateno", Value(1)}, {"taskdt", Value(xbase::Date::fromYmd(2026, 3, 14))}});
    event = db.add("spevents", {{"plantno", Value(1)}, {"specimenno", Value(1)}, {"remarks", Value("Cut back")}});
  }
  // Group number 3 is fixed, the same value that done passes on. Only the area can be varied, and
  // the returned record number lets a test look at this very record later.
  uint32_t todo(int plantno, int specimenno, int taskno, int dateno, int gnareacd = 20) {
    return db.add("tasktodo", {{"plantno", Value(plantno)}, {"specimenno", Value(specimenno)}, {"taskno", Value(taskno)},
                               {"taskdateno", Value(dateno)}, {"grno", Value(3)}, {"gnareacd", Value(gnareacd)}});
  }
  // The event is always for plant 1, specimen 1, so a to-do with other numbers belongs to somebody
  // else's work.
  void done(const std::string& culture = "P", double gnareacd = 20) {
    taskdoneG6(trt.rt(), 1, 1, culture, xbase::Date::fromYmd(2026, 3, 20), 3, gnareacd, event);
  }
  // A field of record `recno` of a table, read after the operation.
  Value field(const std::string& table, uint32_t recno, const std::string& name, bool* deleted = nullptr) {
    // A separate session reads the files themselves, so the checks see what was really written and
    // leave the tested runtime's tables alone.
    xbase::Session s;
    xbase::WorkArea& a = s.use(schema::tablePath(db.dbDir(), table));
    // Going by record number reaches a record even when it is marked as deleted, which a search
    // that honours the mark would not.
    a.go(recno);
    if (deleted) *deleted = a.isDeleted();
    return a.get(name);
  }
  runtime::Variables& v() { return trt.rt().vars(); }
  testsupport::DbBuilder db;
  testsupport::TestRuntime trt;
  uint32_t event = 0;
};

// The task number is padded with blanks in this text, and \r is the line break. Both must match
// the shown message exactly.
const char* const kFound =
    "FOUND: Unfinished task for this specimen\r\rTask No:          7\rTask PLANNED To Do Date: 14/03/2026\r"
    "Culture: Pruning\r\rThis matching task FOR THE ABOVE TO-DO DATE, created in the TASKS program will be set to Finished";

TEST_F(TaskDone, TwoSpecimensForOneDateLeaveTheDateOpen) {
  const uint32_t mine = todo(1, 1, 7, 1);
  const uint32_t other = todo(1, 2, 7, 1);
  trt.messages().expect(runtime::ScriptedMessages::Expectation{kFound, "Matching task found"});
  done();
  bool gone = false;
  // The value is not used; the call is made for the deleted mark it puts in gone.
  field("tasktodo", mine, "taskno", &gone);
  EXPECT_TRUE(gone);
  field("tasktodo", other, "taskno", &gone);
  EXPECT_FALSE(gone);
  // A single blank is the untouched state of this flag. With specimen 2 still open for the date,
  // neither the date nor the header below may turn to "F".
  EXPECT_EQ(field("taskdats", 1, "flag").asString(), " ");
  EXPECT_EQ(field("taskheds", 1, "flag").asString(), " ");
  // The note is added after the event's own text, and the task number in it is padded here, unlike
  // in the message for a finished task.
  EXPECT_EQ(field("spevents", event, "remarks").asString(),
            "Cut back\r\rTask#          7 still has Unfinished actions\rTask NOT set to finished\r"
            "Task is still ACTIVE for other specimens");
  EXPECT_EQ(field("spevents", event, "taskno").asInt(), 7);
  EXPECT_EQ(field("spevents", event, "taskdateno").asInt(), 1);
}

TEST_F(TaskDone, TheLastSpecimenOfTheLastDateFinishesTheTask) {
  // Date 2 is finished already, so date 1 is the only one still holding the task open.
  db.add("taskdats", {{"taskno", Value(7)}, {"taskdateno", Value(2)}, {"flag", Value("F")}});
  todo(1, 1, 7, 1);
  todo(1, 2, 7, 1, 21);  // another area: not sharing this date
  trt.messages().expect(runtime::ScriptedMessages::Expectation{kFound, "Matching task found"});
  done();
  // The result climbs in steps: the last to-do of area 20 is done, so date 1 gets "F", and as no
  // date is open any more the header gets "F" as well.
  EXPECT_EQ(field("taskdats", 1, "flag").asString(), "F");
  EXPECT_EQ(field("taskheds", 1, "flag").asString(), "F");
  EXPECT_EQ(field("spevents", event, "remarks").asString(), "Cut back\r\rTask# 7 has been set to Status=FINISHED");
}

TEST_F(TaskDone, NoMatchingTaskChangesNothing) {
  const uint32_t mine = todo(1, 1, 8, 1);  // a watering task
  todo(1, 1, 7, 1, 22);                    // pruning, in another area
  done("P", 20);
  // Starts as true, so the check only passes if field has really read an undeleted record.
  bool gone = true;
  field("tasktodo", mine, "taskno", &gone);
  EXPECT_FALSE(gone);
  EXPECT_EQ(field("spevents", event, "remarks").asString(), "Cut back");
  EXPECT_TRUE(trt.messages().shown().empty());
}

TEST_F(TaskDone, AMissingPlannedDateIsTold) {
  // Date number 5 has no record in taskdats, where only date 1 exists. The to-do must then stay as
  // it is.
  const uint32_t mine = todo(1, 1, 7, 5);
  trt.messages().expect(runtime::ScriptedMessages::Expectation{"Not found in taskdats", "Info"});
  done();
  bool gone = true;
  field("tasktodo", mine, "taskno", &gone);
  EXPECT_FALSE(gone);
}

TEST(NewCulture, TakesTheFirstFreeCode) {
  testsupport::TestRuntime trt;
  xbase::Session& s = trt.rt().data();
  // The code field is one character wide, which limits the table to single-character codes.
  xbase::WorkArea& c = s.createCursor("Pcultures", {{"culturecd", 'C', 1}, {"culturede", 'C', 40}});
  // The seek further down needs an index on the code.
  c.indexOn({"culturecd", "culturecd"});
  xbase::WorkArea& info = s.createCursor("procesinfo", {{"procesmsg", 'C', 120}, {"gorb", 'C', 1}});
  // Uses up all the capitals, so the next free code is the small "a".
  for (char code = 'A'; code <= 'Z'; ++code) c.append({{"culturecd", Value(std::string(1, code))}});
  trt.rt().vars().set("culturede", "Mulching   ");
  EXPECT_TRUE(newculture(trt.rt(), "Mulching"));
  ASSERT_TRUE(c.seek(Value("a")));
  EXPECT_EQ(c.getString("culturede").substr(0, 8), "Mulching");
  info.goTop();
  // The fixed text is 31 characters long, and "Mulching" with one blank makes up the 40 compared
  // here.
  EXPECT_EQ(info.getString("procesmsg").substr(0, 40), "New CULTURES record created => Mulching ");
  EXPECT_EQ(info.getString("gorb"), "G");
  // The first call took "a", so these 25 calls take "b" to "z" and bring the table to 26 + 26 = 52
  // records.
  for (char code = 'b'; code <= 'z'; ++code) EXPECT_TRUE(newculture(trt.rt(), "More")) << code;
  EXPECT_EQ(c.reccount(), 52u);
  // With both alphabets used up the call reports failure, and the count after it shows that
  // nothing was appended.
  EXPECT_FALSE(newculture(trt.rt(), "One too many"));
  EXPECT_EQ(c.reccount(), 52u);
}

}  // namespace
}  // namespace g6common
