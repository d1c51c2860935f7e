// The installed error handler and its dispatch. Every screen event handler runs
// inside the guard; an xbase::Error (or any std::exception) thrown inside it is
// handed to the installed trap with the facts of the error:
//
//   void GA628S01::onPrint() {
//     rt_.traps().guard([&] {
//       rt_.traps().note("SELECT output28");   // optional: the statement now running
//       ...
//     });   // std::source_location::current() is the default argument
//   }
//
// The trap answers GoOn (the handler is abandoned, the event loop goes on),
// ReturnToEventLoop (every guard running under the same event loop is
// abandoned, not only the innermost: the whole chain of running operations
// goes back to the event loop) or Shutdown (the shutdown callback runs: the
// fatal path that closes every screen and ends the session). C++ cannot resume
// at the statement after the one that failed: a statement after which the
// program must go on gets its own small guard, and the code after that guard
// tests the flags the trap set.
//
// Once a trap has answered Shutdown, later errors are passed over without a
// trap: the screens are closing and the session is ending.
#pragma once

#include <functional>
#include <source_location>
#include <string>
#include <vector>

namespace runtime {

class Runtime;

// The facts handed to a trap, in the order the suite's traps take them.
struct TrapInfo {
  std::string program;    // the session variable `progname` at the time of the error
  int number = 0;         // the run-time's error number; a non-engine exception is 1098 (user-defined error)
  std::string message;    // the error message
  int line = 0;           // line of the failing statement (the noted one, else the guard's)
  std::string statement;  // text of the failing statement (the noted one, else empty)
  std::string routine;    // the routine that was running (function name)
  std::string file;       // source file of that line
};

enum class TrapAction { GoOn, ReturnToEventLoop, Shutdown };
using Trap = std::function<TrapAction(const TrapInfo&)>;

class ErrorTraps {
 public:
  explicit ErrorTraps(Runtime& rt);
  ErrorTraps(const ErrorTraps&) = delete;
  ErrorTraps& operator=(const ErrorTraps&) = delete;

  // Installs `trap` in place of the current one (ON ERROR). An empty trap puts
  // the default back: a "Warning" box with the error number and message, then go on.
  void install(Trap trap);
  const Trap& installed() const { return trap_; }
  // Puts a trap in place for one operation and the previous one back after it.
  class Scope {
   public:
    Scope(ErrorTraps& traps, Trap trap) : traps_(traps), saved_(traps.trap_) { traps.install(std::move(trap)); }
    ~Scope() { traps_.trap_ = std::move(saved_); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
   private:
    ErrorTraps& traps_;
    Trap saved_;
  };

  // With trapping off (building the menu bar), guard() lets errors pass through.
  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool enabled() const { return enabled_; }

  // Runs `body`; an error inside it goes to the trap. True when the body ran to its end.
  // A guard inside another guard traps on its own (the inner one catches first);
  // when the trap answers ReturnToEventLoop, the outermost guard entered under
  // the same event loop ends instead, and so every guard between.
  bool guard(const std::function<void()>& body,
             std::source_location where = std::source_location::current());

  // Notes the statement about to run, so that a trap reports its text and line.
  // Cleared when a guard starts and after it ends.
  void note(std::string statement, std::source_location where = std::source_location::current());

  // Hands `info` to the trap and, when it answers Shutdown, runs the shutdown callback.
  // After a Shutdown the trap is no longer asked: the answer is Shutdown again.
  TrapAction dispatch(const TrapInfo& info);

  // The fatal path: close all screens, show the shutdown screen, end the
  // session (screens::fatalShutdown). Without one, Shutdown only sets
  // shutdownRequested().
  void setShutdown(std::function<void()> shutdown) { shutdown_ = std::move(shutdown); }
  bool shutdownRequested() const { return shutdownRequested_; }

  // The default trap's behaviour, for a trap that wants to fall back to it.
  TrapAction defaultTrap(const TrapInfo& info);

 private:
  struct Noted {
    std::string statement;
    int line = 0;
    std::string routine;
    std::string file;
    bool set = false;
  };
  TrapInfo build(int number, const std::string& message, const std::source_location& where) const;

  Runtime& rt_;
  Trap trap_;
  std::vector<int> guardLevels_;  // the event-loop level each running guard was entered at
  bool enabled_ = true;
  bool shutdownRequested_ = false;
  std::function<void()> shutdown_;
  Noted noted_;
};

}  // namespace runtime
