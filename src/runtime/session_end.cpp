// Ending the run-time session; see session_end.h.
#include "runtime/session_end.h"

#include <QCoreApplication>

namespace runtime {

void SessionEnd::userLeaves() {
  if (handler_) {
    handler_();
    if (ended_) return;
  }
  end(0);
}

void SessionEnd::end(int status) {
  if (ended_) return;
  ended_ = true;
  status_ = status;
  if (quit_) quit_(status);
  else QCoreApplication::exit(status);
}

}  // namespace runtime
