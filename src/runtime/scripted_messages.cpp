// The scripted message service for tests.
#include "runtime/scripted_messages.h"

#include <iostream>

#include "runtime/qt_message_service.h"

namespace runtime {

ScriptedMessages::ScriptedMessages(FailureFn onFailure) : onFailure_(std::move(onFailure)) {}

ScriptedMessages& ScriptedMessages::expect(std::string textContains, MsgAnswer answer) {
  return expect(Expectation{std::move(textContains), std::nullopt, answer});
}

ScriptedMessages& ScriptedMessages::expect(Expectation expectation) {
  script_.push_back(std::move(expectation));
  return *this;
}

void ScriptedMessages::fail(const std::string& what) {
  failures_.push_back(what);
  if (onFailure_) onFailure_(what);
  else std::cerr << "ScriptedMessages: " << what << '\n';
}

MsgAnswer ScriptedMessages::show(const MessageRequest& request) {
  shown_.push_back(request);
  if (next_ < script_.size()) {
    const Expectation& e = script_[next_];
    bool textOk = e.textContains.empty() || request.text.find(e.textContains) != std::string::npos;
    bool titleOk = !e.title || *e.title == request.title;
    if (textOk && titleOk) {
      ++next_;
      return e.answer;
    }
    if (!(allowNotices_ && request.timeoutMs > 0)) {
      fail("message box \"" + request.text + "\" (title \"" + request.title + "\") does not match the expected \"" +
           e.textContains + "\"" + (e.title ? " (title \"" + *e.title + "\")" : std::string()));
      return defaultAnswer(request);
    }
    return MsgAnswer::TimedOut;
  }
  if (allowNotices_ && request.timeoutMs > 0) return MsgAnswer::TimedOut;
  fail("unexpected message box \"" + request.text + "\" (title \"" + request.title + "\")");
  return defaultAnswer(request);
}

std::vector<std::string> ScriptedMessages::texts() const {
  std::vector<std::string> out;
  for (const auto& r : shown_) out.push_back(r.text);
  return out;
}

bool ScriptedMessages::verifyDone() {
  bool done = next_ >= script_.size();
  for (; next_ < script_.size(); ++next_)
    fail("expected message box \"" + script_[next_].textContains + "\" was never shown");
  return done;
}

}  // namespace runtime
