// Message boxes, behind one service so tests can script the answers.
// Texts are in the program's code page (Windows-1252); the Qt service
// converts at the widget boundary.
#pragma once

#include <string>

namespace runtime {

enum class MsgIcon { None, Stop, Question, Exclamation, Information };
enum class MsgButtons { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
// Answers carry the run-time's MESSAGEBOX() return numbers; -1 = closed by its time-out.
enum class MsgAnswer { TimedOut = -1, Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct MessageRequest {
  std::string text;
  std::string title;
  MsgIcon icon = MsgIcon::None;
  MsgButtons buttons = MsgButtons::Ok;
  int defaultButton = 1;  // 1, 2 or 3: which button of the set is the default
  int timeoutMs = 0;      // 0 = stays until answered
};

class MessageService {
 public:
  virtual ~MessageService() = default;
  virtual MsgAnswer show(const MessageRequest& request) = 0;

  // Short forms used throughout the program.
  MsgAnswer show(const std::string& text, const std::string& title, MsgIcon icon = MsgIcon::None,
                 MsgButtons buttons = MsgButtons::Ok, int defaultButton = 1, int timeoutMs = 0) {
    return show(MessageRequest{text, title, icon, buttons, defaultButton, timeoutMs});
  }
};

}  // namespace runtime
