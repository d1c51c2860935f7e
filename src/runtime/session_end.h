// Ending the run-time session. The host leaves through one of three doors:
// the user closes the host (its shutdown handler runs, normally MYshutdown),
// a menu item EXIT, or the general error trap's fatal path. Each ends the
// event loop and quits through end(), which runs the host's quit function
// once; the exit status tells the ordinary end (0) from the fatal one.
//
//   rt.sessionEnd().setQuit([&](int status) { closeWindows(); qApp->exit(status); });
//   rt.sessionEnd().setShutdownHandler([&] { g6common::MYshutdown(rt); });
//   rt.sessionEnd().userLeaves();        // the host's window is closed
#pragma once

#include <functional>

namespace runtime {

// The exit status of a session ended by an error the trap cannot pass over.
inline constexpr int kFatalExitStatus = 3;

class SessionEnd {
 public:
  using Quit = std::function<void(int status)>;

  // How the session quits. Without one, end() asks the application's event
  // loop to exit with the status (QCoreApplication::exit).
  void setQuit(Quit quit) { quit_ = std::move(quit); }

  // The handler that runs when the user leaves the host in the ordinary way.
  void setShutdownHandler(std::function<void()> handler) { handler_ = std::move(handler); }
  void removeShutdownHandler() { handler_ = nullptr; }
  bool hasShutdownHandler() const { return static_cast<bool>(handler_); }

  // The user leaves the host: runs the shutdown handler when one is installed
  // (it ends the session itself), otherwise ends the session with status 0.
  void userLeaves();

  // Ends the event loop and quits with `status`. Only the first call counts.
  void end(int status);
  bool ended() const { return ended_; }
  int status() const { return status_; }

 private:
  Quit quit_;
  std::function<void()> handler_;
  bool ended_ = false;
  int status_ = 0;
};

}  // namespace runtime
