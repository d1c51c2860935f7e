// The error guard and the trap dispatch.
#include "runtime/error_traps.h"

#include <QThread>
#include <iostream>

#include "runtime/runtime.h"
#include "xbase/error.h"

namespace runtime {

namespace {

// Unwinds from a guard whose trap answered ReturnToEventLoop to the outermost
// guard of the same event loop. Not a std::exception: nothing on the way catches it.
struct ReturnToEventLoop {};

int eventLoopLevel() { return QThread::currentThread()->loopLevel(); }

constexpr int kUserDefinedError = 1098;  // the run-time's number for an error it did not raise itself

// "void GA628S01::onPrint(int)" -> "GA628S01::onPrint"
std::string routineName(const char* functionName) {
  std::string f = functionName ? functionName : "";
  size_t paren = f.find('(');
  std::string head = f.substr(0, paren);
  size_t space = head.rfind(' ');
  return space == std::string::npos ? head : head.substr(space + 1);
}

}  // namespace

ErrorTraps::ErrorTraps(Runtime& rt) : rt_(rt) {}

void ErrorTraps::install(Trap trap) { trap_ = std::move(trap); }

void ErrorTraps::note(std::string statement, std::source_location where) {
  noted_ = Noted{std::move(statement), static_cast<int>(where.line()), routineName(where.function_name()),
                 where.file_name(), true};
}

TrapInfo ErrorTraps::build(int number, const std::string& message, const std::source_location& where) const {
  TrapInfo info;
  info.program = rt_.vars().str("progname");
  info.number = number;
  info.message = message;
  if (noted_.set) {
    info.line = noted_.line;
    info.statement = noted_.statement;
    info.routine = noted_.routine;
    info.file = noted_.file;
  } else {
    info.line = static_cast<int>(where.line());
    info.routine = routineName(where.function_name());
    info.file = where.file_name();
  }
  return info;
}

bool ErrorTraps::guard(const std::function<void()>& body, std::source_location where) {
  if (!enabled_) {
    body();
    return true;
  }
  const int level = eventLoopLevel();
  guardLevels_.push_back(level);
  struct Leave {
    std::vector<int>& levels;
    ~Leave() { levels.pop_back(); }
  };
  // True when a guard entered under the same event loop runs around this one.
  auto enclosedAtSameLevel = [&] { return guardLevels_.size() > 1 && guardLevels_[guardLevels_.size() - 2] == level; };
  Noted outer = std::move(noted_);
  noted_ = {};
  TrapInfo info;
  {
    Leave leave{guardLevels_};
    try {
      body();
      noted_ = std::move(outer);
      return true;
    } catch (const ReturnToEventLoop&) {
      noted_ = std::move(outer);
      if (enclosedAtSameLevel()) throw;
      return false;
    } catch (const xbase::Error& e) {
      info = build(e.number(), e.what(), where);
    } catch (const std::exception& e) {
      info = build(kUserDefinedError, e.what(), where);
    }
    noted_ = std::move(outer);
    if (dispatch(info) == TrapAction::ReturnToEventLoop && enclosedAtSameLevel()) throw ReturnToEventLoop{};
  }
  return false;
}

TrapAction ErrorTraps::dispatch(const TrapInfo& info) {
  if (shutdownRequested_) return TrapAction::Shutdown;
  TrapAction action = TrapAction::GoOn;
  try {
    action = trap_ ? trap_(info) : defaultTrap(info);
  } catch (const std::exception& e) {
    // A failure inside a trap is reported by the run-time itself, once.
    TrapInfo inner = info;
    inner.number = dynamic_cast<const xbase::Error*>(&e) ? static_cast<const xbase::Error&>(e).number() : kUserDefinedError;
    inner.message = e.what();
    try {
      defaultTrap(inner);
    } catch (const std::exception& again) {
      std::cerr << "error in the error trap: " << again.what() << '\n';
    }
  }
  if (action == TrapAction::Shutdown) {
    shutdownRequested_ = true;
    if (shutdown_) shutdown_();
  }
  return action;
}

TrapAction ErrorTraps::defaultTrap(const TrapInfo& info) {
  std::string text = "Error " + std::to_string(info.number) + "\r\r" + info.message;
  if (!info.routine.empty()) text += "\r\rIn " + info.routine + ", line " + std::to_string(info.line);
  rt_.messages().show(text, "Warning", MsgIcon::Exclamation);
  return TrapAction::GoOn;
}

}  // namespace runtime
