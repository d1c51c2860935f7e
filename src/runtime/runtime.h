// The run-time session: what the suite's programs share while the host runs
// them. One Runtime is made by the host (or by a test) and passed by reference
// to every screen and library operation: `void setpubvars(runtime::Runtime& rt)`.
#pragma once

#include <memory>

#include "runtime/dialog_service.h"
#include "runtime/host_services.h"
#include "runtime/message_service.h"
#include "runtime/variables.h"
#include "xbase/session.h"

namespace runtime {

class ScreenRunner;     // screen_runner.h: modal screens, replaceable in tests
class ProgramRegistry;  // program_registry.h: program codes mapped to entries
class ErrorTraps;       // error_traps.h: the installed error handler and its dispatch
class WaitNotes;        // wait_notes.h: "please wait" notes
class SessionEnd;       // session_end.h: how the session quits

class Runtime {
 public:
  // Takes the message service to use (the Qt one, or a scripted one in tests).
  explicit Runtime(std::unique_ptr<MessageService> messages);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  xbase::Session& data() { return data_; }
  Variables& vars() { return vars_; }
  MessageService& messages() { return *messages_; }
  void setMessages(std::unique_ptr<MessageService> messages) { messages_ = std::move(messages); }
  // Questions with buttons of their own and the folder dialog (the Qt ones unless replaced).
  DialogService& dialogs() { return *dialogs_; }
  void setDialogs(std::unique_ptr<DialogService> dialogs) { dialogs_ = std::move(dialogs); }
  // The host's main-form services; null while no host has registered (not owned).
  HostServices* hostServices() const { return hostServices_; }
  void setHostServices(HostServices* services) { hostServices_ = services; }

  ScreenRunner& screens();
  ProgramRegistry& programs();
  ErrorTraps& traps();
  WaitNotes& waitNotes();
  SessionEnd& sessionEnd();

 private:
  xbase::Session data_;
  Variables vars_;
  std::unique_ptr<MessageService> messages_;
  std::unique_ptr<DialogService> dialogs_;
  HostServices* hostServices_ = nullptr;
  std::unique_ptr<ScreenRunner> screens_;
  std::unique_ptr<ProgramRegistry> programs_;
  std::unique_ptr<ErrorTraps> traps_;
  std::unique_ptr<WaitNotes> waitNotes_;
  std::unique_ptr<SessionEnd> sessionEnd_;
};

}  // namespace runtime
