// The suite's error traps. The general trap `errtrapa` is installed by a
// program's first screen before it opens a table; the others are put in place
// around one risky operation with runtime::ErrorTraps::Scope:
//
//   gaprocs::installErrtrapa(rt);                        // the first screen's Load
//   {
//     runtime::ErrorTraps::Scope silent(rt.traps(), gaprocs::trap(rt, gaprocs::errtrapb));
//     rt.vars().set("errtrapped", xbase::Value(false));
//     rt.traps().guard([&] { rt.data().use(path); });
//   }
//   if (rt.vars().flag("errtrapped")) ... rt.vars().str("ermesag") ...
//
// A trap that "resumes" answers GoOn: C++ cannot go on at the statement after
// the failing one, so the guarded block that failed is abandoned and the
// program goes on after that guard. Code that must run on after a trapped
// error guards the one risky call on its own and then tests the trap's flag
// (`err202`, `errtrapped`, `errtrapd`, `etrapped`); folderMissing() is that
// pattern for the missing-folder errors.
//
// Messages use CR (\r) for a line break, as the suite's texts do.
#pragma once

#include <functional>
#include <optional>
#include <source_location>
#include <string>

#include "runtime/error_traps.h"
#include "runtime/runtime.h"

namespace gaprocs {

// The width the error log keeps of the error message and the failing statement.
inline constexpr size_t kErrfileTextWidth = 100;

// Appends one record for the error to `errfile` in the current folder (opened
// shared and closed again): program, number, message and statement cut to 100
// characters, line, routine, today's date and the time of day ("hh:mm:ss").
// Engine errors (errfile missing or not a table) pass through.
void logError(runtime::Runtime& rt, const runtime::TrapInfo& info);

// errtrapa's message for an error number ("SYSTEM ERROR. See Error File for
// details" for a number it does not name).
std::string errtrapaText(int errnum);

// The general trap. Sets `err202` false; error 125 and error 202 while
// `callcode` is "ALLOWGOBACK" or "BADSTARTFOLDER" (which sets `err202`) only
// tell the user and go on. Every other error closes every table, is logged
// (the message is shown even when errfile cannot be opened) and told; after
// 1705 and 1881 the program goes on with the tables closed, after any other
// the answer is Shutdown: the run-time's shutdown callback (the fatal path,
// screens::fatalShutdown) closes the screens and ends the session.
runtime::TrapAction errtrapa(runtime::Runtime& rt, const runtime::TrapInfo& info);
// Installs errtrapa as the run-time's trap.
void installErrtrapa(runtime::Runtime& rt);

// The description of an error number that errtrapb and menuertrap know;
// nullopt for another number.
std::optional<std::string> knownErrorDescription(int errnum);
// errtrapb's description: the known one, else "Error Number " and the number
// right-aligned in ten characters.
std::string errorDescription(int errnum);

// The silent trap: sets `errtrapped` true and `ermesag` to the description; goes on.
runtime::TrapAction errtrapb(runtime::Runtime& rt, const runtime::TrapInfo& info);

// The trap for menu code: tells "Error executing MENU code. Error using FNAME
// file" with the statement, message and error details, sets `errtrapd` true
// and answers ReturnToEventLoop: the whole chain of running operations is
// abandoned. `fname` is the menu file or program concerned.
runtime::TrapAction menuertrap(runtime::Runtime& rt, const runtime::TrapInfo& info, const std::string& fname);

// Sets `errtrapd` true and tells "Operation cancelled. File is in use" (error
// 3) or "Operation cancelled. File cannot be opened"; returns that text.
std::string errtrapFileInUse(runtime::Runtime& rt, int errnum);

// Passes over every error.
runtime::TrapAction errtrapUNC(int errnum);
// Sets `etrapped` true and goes on.
runtime::TrapAction etrap(runtime::Runtime& rt);
// The e-mail trap: 1429 (sending cancelled) is a notice that closes by itself
// after a second; any other error shows its number, message and line.
runtime::TrapAction errtrap46(runtime::Runtime& rt, const runtime::TrapInfo& info);
// The development trap: shows the statement, message and routine.
runtime::TrapAction errtrapTEST(runtime::Runtime& rt, const runtime::TrapInfo& info);

// The launching trap around starting program `prname`: error 1 (program not
// found) tells where to download it, by the edition `varnocode` ("I" when
// missing); any other error asks the user to report it to the support site
// (session variable `pusupportsite`, kSupportSite when missing). Goes on.
runtime::TrapAction errcatcher(runtime::Runtime& rt, int errnum, const std::string& prname);
inline constexpr const char* kSupportSite = "https://www.zoppavarno.example/support";

// A trap of this file as a runtime::Trap, for install() or Scope:
//   runtime::ErrorTraps::Scope s(rt.traps(), gaprocs::trap(rt, gaprocs::errtrapTEST));
runtime::Trap trap(runtime::Runtime& rt, runtime::TrapAction (*fn)(runtime::Runtime&, const runtime::TrapInfo&));

// The missing-folder pattern: sets `callcode` to `folderCallcode`
// ("ALLOWGOBACK" or "BADSTARTFOLDER") and `err202` false, runs `body` in its
// own guard, puts `callcode` back and returns `err202` (true when the body met
// error 202 and errtrapa passed it over). An error is reported at the caller's line.
bool folderMissing(runtime::Runtime& rt, const std::string& folderCallcode, const std::function<void()>& body,
                   std::source_location where = std::source_location::current());

}  // namespace gaprocs
