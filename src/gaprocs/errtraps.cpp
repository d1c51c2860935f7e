// The error traps: errtrapa, errtrapb, menuertrap, errtrapFileInUse,
// errtrapUNC, etrap, errtrap46, errtrapTEST, errcatcher; the error log.
#include "gaprocs/errtraps.h"

#include <QTime>
#include <iostream>
#include <utility>

#include "gaprocs/table_use.h"
#include "xbase/expr.h"
#include "xbase/file_names.h"

namespace gaprocs {
namespace {

using runtime::MsgIcon;
using runtime::TrapAction;
using runtime::TrapInfo;
using xbase::Value;

const std::string CR = "\r";

std::string cut(const std::string& text) { return text.substr(0, kErrfileTextWidth); }
std::string str10(int n) { return xbase::formatStr(n, 10, 0); }

std::string trimmedUpper(const std::string& text) {
  const auto b = text.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  return xbase::upperAscii(text.substr(b, text.find_last_not_of(' ') - b + 1));
}

void warn(runtime::Runtime& rt, const std::string& text, MsgIcon icon = MsgIcon::Exclamation) {
  rt.messages().show(text, "Warning", icon);
}

// errtrapa's errors after which the program goes on (with its tables closed).
bool resumesAfterLogging(int errnum) { return errnum == 1705 || errnum == 1881; }

}  // namespace

void logError(runtime::Runtime& rt, const TrapInfo& info) {
  TableUse errfile(rt, "", "errfile");
  errfile->append({{"program", Value(info.program)},
                   {"errnum", Value(info.number)},
                   {"ermesage", Value(cut(info.message))},
                   {"linenumb", Value(info.line)},
                   {"progcode", Value(cut(info.statement))},
                   {"progproc", Value(info.routine)},
                   {"errdate", Value(xbase::Date::today())},
                   {"errtime", Value(QTime::currentTime().toString("hh:mm:ss").toStdString())}});
}

std::string errtrapaText(int errnum) {
  switch (errnum) {
    case 1705: return "File access is denied" + CR + CR + "Check if Zoppa Varno files are in use in another session";
    case 1002: return "Device is not ready" + CR + CR + "Check if CD has been inserted in the correct drive";
    case 1105: return "Error writing record " + CR + CR + "To update files on a CD drive you must use a Rewritable drive";
    case 111: return "Critical Error:" + CR + CR + "You cannot change the files on this media e.g. CD";
    case 1:
      return "File does not exist on this Drive or in this Directory" + CR + "-OR-" + CR + "Server is not ready" + CR +
             CR + "If attempting to read from CD check if correct CD has been inserted";
    case 1881: return "Error in hyperlink" + CR + CR + "Edit the hyperlink";
    default: return "SYSTEM ERROR. See Error File for details";
  }
}

TrapAction errtrapa(runtime::Runtime& rt, const TrapInfo& info) {
  runtime::Variables& v = rt.vars();
  v.set("err202", Value(false));
  if (info.number == 125) {
    warn(rt, "Printer is not ready");
    return TrapAction::GoOn;
  }
  const std::string callcode = trimmedUpper(v.str("callcode"));
  if (info.number == 202 && (callcode == "ALLOWGOBACK" || callcode == "BADSTARTFOLDER")) {
    v.set("err202", Value(true));
    warn(rt, callcode == "ALLOWGOBACK"
                 ? "Most recently used photos folder not found" + CR + CR + "Drive may not be connected" + CR + CR +
                       "Zoppa Varno will now allow you to choose a photo from another folder"
                 : "The START folder is Invalid." + CR + CR + "Zoppa Varno will use another setting");
    return TrapAction::GoOn;
  }
  rt.data().closeAll();
  try {
    logError(rt, info);
  } catch (const std::exception& e) {
    // The user is still told, and the session still ends as it would have.
    std::cerr << "The error could not be recorded in errfile: " << e.what() << '\n';
  }
  warn(rt, errtrapaText(info.number));
  return resumesAfterLogging(info.number) ? TrapAction::GoOn : TrapAction::Shutdown;
}

void installErrtrapa(runtime::Runtime& rt) { rt.traps().install(trap(rt, errtrapa)); }

std::optional<std::string> knownErrorDescription(int errnum) {
  static const std::pair<int, const char*> known[] = {
      {13, "Alias not found."},
      {15, "Not a table/DBF"},
      {19, "Index file does not match table"},
      {5, "Problem with Index. Err No 5"},
      {41, "Memo file is missing/invalid"},
      {114, "Index does not match table."},
      {1707, "Structural CDX file not found"},
      {26, "Table is not ordered (cdx is missing)"},
      {1, "File does not exist"},
      {1002, "I/O failure. Check if CD is inserted"},
  };
  for (const auto& [number, text] : known)
    if (number == errnum) return text;
  return std::nullopt;
}

std::string errorDescription(int errnum) {
  return knownErrorDescription(errnum).value_or("Error Number " + str10(errnum));
}

TrapAction errtrapb(runtime::Runtime& rt, const TrapInfo& info) {
  rt.vars().set("errtrapped", Value(true));
  rt.vars().set("ermesag", Value(errorDescription(info.number)));
  return TrapAction::GoOn;
}

TrapAction menuertrap(runtime::Runtime& rt, const TrapInfo& info, const std::string& fname) {
  std::string detail;
  if (auto known = knownErrorDescription(info.number)) detail = CR + *known;
  detail += CR + "Error Number " + str10(info.number);
  warn(rt, "Error executing MENU code. Error using " + fname + " file" + CR + CR + cut(info.statement) + CR + CR +
               cut(info.message) + CR + CR + detail);
  rt.vars().set("errtrapd", Value(true));
  return TrapAction::ReturnToEventLoop;
}

std::string errtrapFileInUse(runtime::Runtime& rt, int errnum) {
  rt.vars().set("errtrapd", Value(true));
  const std::string text =
      errnum == 3 ? "Operation cancelled. File is in use" : "Operation cancelled. File cannot be opened";
  warn(rt, text, MsgIcon::Question);
  return text;
}

TrapAction errtrapUNC(int) { return TrapAction::GoOn; }

TrapAction etrap(runtime::Runtime& rt) {
  rt.vars().set("etrapped", Value(true));
  return TrapAction::GoOn;
}

TrapAction errtrap46(runtime::Runtime& rt, const TrapInfo& info) {
  if (info.number == 1429) {
    rt.messages().show("Email was not sent. Cancelled", "Information", MsgIcon::Question, runtime::MsgButtons::Ok, 1,
                       1000);
  } else {
    warn(rt,
         "Error trapped. In error trapping routine" + CR + "error()= " + str10(info.number) + CR +
             "Error message= " + info.message + CR + "Line No= " + str10(info.line),
         MsgIcon::Question);
  }
  return TrapAction::GoOn;
}

TrapAction errtrapTEST(runtime::Runtime& rt, const TrapInfo& info) {
  warn(rt, "Error trapped" + CR + CR + info.statement + CR + CR + info.message + CR + CR + info.routine);
  return TrapAction::GoOn;
}

TrapAction errcatcher(runtime::Runtime& rt, int errnum, const std::string& prname) {
  const std::string reportLine =
      "Please report problem and following error number to " + rt.vars().str("pusupportsite", kSupportSite);
  const std::string number = CR + "Error No: " + std::to_string(errnum);
  std::string text;
  if (errnum != 1) {
    text = "Unexpected Error. Cannot resolve in the GAPROCS Error Catcher" + CR + CR + reportLine + number;
  } else {
    const std::string edition = trimmedUpper(rt.vars().str("varnocode", "I"));
    std::string where;
    if (edition == "I" || edition == "P")
      where = "Click on Zoppa Varno on the Web button" + CR + "to hyperlink to the Zoppa Varno web site. On the web site,";
    else if (edition == "B")
      where = "Click on Tamrik Varno on the Web button" + CR +
              "to hyperlink to the Product Support web site. On the web site,";
    text = where.empty()
               ? "Unexpected Error. Cannot resolve in GAPROCS Error Catcher for this VarnoCode" + CR + CR + reportLine +
                     number
               : "Program " + prname + " not found" + CR + CR + where + CR +
                     "navigate to Program Updates and download program: " + prname;
  }
  warn(rt, text);
  return TrapAction::GoOn;
}

runtime::Trap trap(runtime::Runtime& rt, TrapAction (*fn)(runtime::Runtime&, const TrapInfo&)) {
  return [&rt, fn](const TrapInfo& info) { return fn(rt, info); };
}

bool folderMissing(runtime::Runtime& rt, const std::string& folderCallcode, const std::function<void()>& body,
                   std::source_location where) {
  runtime::Variables& v = rt.vars();
  const Value savedCallcode = v.exists("callcode") ? v.get("callcode") : Value(std::string(10, ' '));
  v.set("callcode", Value(folderCallcode));
  v.set("err202", Value(false));
  rt.traps().guard(body, where);
  v.set("callcode", savedCallcode);
  return v.flag("err202");
}

}  // namespace gaprocs
