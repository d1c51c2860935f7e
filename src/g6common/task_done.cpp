// Care events meeting planned tasks; see task_done.h.
//
// Orders read: tasktodo PxSxTxTDN (plant, specimen, task, date number) and
// TNOxDTNO (task, date number), tasks and taskheds taskno, taskdats TNOxDTNO,
// cultures culturecd.
#include "g6common/task_done.h"

#include "ga004p01/alltrim.h"
#include "gaprocs/table_use.h"
#include "runtime/runtime.h"
#include "xbase/expr.h"

namespace g6common {
namespace {

using ga004p01::alltrim;
using xbase::Value;

constexpr const char* kCr = "\r";

// Numbers are right-aligned in ten characters, so text order equals number order and two keys can
// be joined: 42 becomes eight blanks and "42".
std::string key10(double n) { return xbase::formatStr(n, 10); }

}  // namespace

std::string cultureCodes() {
  std::string codes;
  for (char c = 'A'; c <= 'Z'; ++c) codes += c;
  for (char c = 'a'; c <= 'z'; ++c) codes += c;
  return codes;
}

// The order of the steps matters: the to-dos are counted before one is deleted, and the date's
// flag is written before the task's dates are examined.
void taskdoneG6(runtime::Runtime& rt, double paplno, double ospmno, const std::string& paculturecd,
                [[maybe_unused]] xbase::Date paevntdate, double pagrno, double pagnareacd, double paeventrecno) {
  const std::string fipath = rt.vars().str("fipath");
  gaprocs::TableUse todo(rt, fipath, "tasktodo", "PxSxTxTDN");
  gaprocs::TableUse tasks(rt, fipath, "tasks", "taskno");

  // 1. The specimen's first to-do of this culture, gardener and area.
  bool found = false;
  double taskno = 0, dateno = 0;
  // These twenty characters are the leading part of the order PxSxTxTDN, so the seek lands on the
  // specimen's first to-do and its others follow directly.
  const std::string specimenKey = key10(paplno) + key10(ospmno);
  if (todo->seek(Value(specimenKey)))
    for (; !todo->eof() && todo->getNumber("plantno") == paplno && todo->getNumber("specimenno") == ospmno;
         todo->skip()) {
      if (todo->getNumber("grno") != pagrno || todo->getNumber("gnareacd") != pagnareacd) continue;
      // This seek also places `tasks` on the to-do's own task, whose culture is then compared; a
      // to-do without a task record is passed over.
      if (!tasks->seek(todo->get("taskno")) || tasks->getString("culturecd") != paculturecd) continue;
      found = true;
      taskno = todo->getNumber("taskno");
      dateno = todo->getNumber("taskdateno");
      break;
    }
  if (!found) return;
  const uint32_t todoRecno = todo->recno();

  // 2. Others still to do for the same planned date, gardener and area.
  int sharing = 0;
  // The specimen's own to-do is still there and is counted too, so 1 means nobody else is waiting.
  // With two specimens on one date the first event counts 2 and leaves the date open; the second
  // counts 1 and finishes it.
  todo->setOrder("TNOxDTNO");
  if (todo->seek(Value(key10(taskno) + key10(dateno))))
    for (; !todo->eof() && todo->getNumber("taskno") == taskno && todo->getNumber("taskdateno") == dateno; todo->skip())
      if (todo->getNumber("grno") == pagrno && todo->getNumber("gnareacd") == pagnareacd) ++sharing;

  // 3-5. The planned date and the culture, told to the user.
  gaprocs::TableUse dates(rt, fipath, "taskdats", "TNOxDTNO");
  // Nothing has been written up to here, so leaving now keeps the to-do and the task as they were.
  if (!dates->seek(Value(key10(taskno) + key10(dateno)))) {
    rt.messages().show("Not found in taskdats", "Info", runtime::MsgIcon::Information);
    return;
  }
  const uint32_t dateRecno = dates->recno();
  std::string culture = "Not found in CULTURES";
  {
    gaprocs::TableUse cultures(rt, fipath, "cultures", "culturecd");
    if (cultures->seek(Value(paculturecd))) culture = alltrim(cultures->getString("culturede"));
  }
  rt.messages().show(std::string("FOUND: Unfinished task for this specimen") + kCr + kCr + "Task No: " + key10(taskno) +
                         kCr + "Task PLANNED To Do Date: " +
                         xbase::formatDate(dates->get("taskdt").date(), rt.data().dateFormat) + kCr +
                         "Culture: " + culture + kCr + kCr +
                         "This matching task FOR THE ABOVE TO-DO DATE, created in the TASKS program will be set to "
                         "Finished",
                     "Matching task found", runtime::MsgIcon::Information);

  // 6. The date finished when this specimen was the last for it; its to-do gone.
  if (sharing <= 1) dates->replace("flag", Value("F"));
  todo->go(todoRecno);
  todo->deleteRecord();

  // 7. The task finished when every planned date is.
  bool allFinished = true;
  // The task number alone is the front half of the key and finds the task's first date. The flag
  // written in step 6 is read again in this walk; otherwise the date just finished would keep the
  // task active.
  if (dates->seek(Value(key10(taskno))))
    for (; !dates->eof() && dates->getNumber("taskno") == taskno; dates->skip())
      if (dates->getString("flag") != "F" && !dates->isDeleted()) allFinished = false;
  dates->go(dateRecno);
  std::string outcome;
  if (allFinished) {
    gaprocs::TableUse heads(rt, fipath, "taskheds", "taskno");
    // The one-part orders are sought with the number itself, the two-part ones with the text that
    // `key10` builds.
    if (heads->seek(Value(taskno))) heads->replace("flag", Value("F"));
    outcome = std::string(kCr) + "Task# " + alltrim(key10(taskno)) + " has been set to Status=FINISHED";
  } else {
    outcome = std::string(kCr) + "Task# " + key10(taskno) + " still has Unfinished actions" + kCr +
              "Task NOT set to finished" + kCr + "Task is still ACTIVE for other specimens";
  }

  // 8. The event carries the task and the outcome.
  if (paeventrecno > 0) {
    gaprocs::TableUse events(rt, fipath, "spevents");
    // `paeventrecno` is a record number and not a key, so the event is reached directly and 0 can
    // mean that there is none.
    events->go(static_cast<uint32_t>(paeventrecno));
    // The old remarks are kept and the outcome is added behind them; as `outcome` starts with a
    // return of its own, a blank line separates the two.
    events->replace({{"taskno", Value(taskno)},
                     {"taskdateno", Value(dateno)},
                     {"remarks", Value(events->getString("remarks") + kCr + outcome)}});
  }
}

bool newculture(runtime::Runtime& rt, const std::string& newde) {
  xbase::WorkArea& cultures = rt.data().area("Pcultures");
  cultures.setOrder("culturecd");
  for (char code : cultureCodes()) {
    // The first gap is taken, not the code after the last one: with A, B and D in use the new
    // culture gets C.
    if (cultures.seek(Value(std::string(1, code)))) continue;
    cultures.append({{"culturecd", Value(std::string(1, code))}, {"culturede", Value(newde)}});
    rt.data().area("procesinfo").append(
        {{"procesmsg", Value("New CULTURES record created => " + ga004p01::rtrim(rt.vars().str("culturede")))},
         {"gorb", Value("G")}});
    return true;
  }
  return false;
}

}  // namespace g6common
