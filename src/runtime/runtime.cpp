// The run-time session: owns the services every screen reaches through it.
#include "runtime/runtime.h"

#include "runtime/error_traps.h"
#include "runtime/program_registry.h"
#include "runtime/screen_runner.h"
#include "runtime/session_end.h"
#include "runtime/wait_notes.h"

namespace runtime {

Runtime::Runtime(std::unique_ptr<MessageService> messages)
    : messages_(std::move(messages)),
      dialogs_(std::make_unique<QtDialogService>()),
      screens_(std::make_unique<ScreenRunner>()),
      programs_(std::make_unique<ProgramRegistry>(*this)),
      traps_(std::make_unique<ErrorTraps>(*this)),
      waitNotes_(std::make_unique<WaitNotes>()),
      sessionEnd_(std::make_unique<SessionEnd>()) {}

Runtime::~Runtime() = default;

ScreenRunner& Runtime::screens() { return *screens_; }
ProgramRegistry& Runtime::programs() { return *programs_; }
ErrorTraps& Runtime::traps() { return *traps_; }
WaitNotes& Runtime::waitNotes() { return *waitNotes_; }
SessionEnd& Runtime::sessionEnd() { return *sessionEnd_; }

}  // namespace runtime
