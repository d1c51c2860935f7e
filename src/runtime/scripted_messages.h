// The message service for tests: records every box and answers from a script.
//
//   auto msgs = std::make_unique<ScriptedMessages>(reportToGtest);
//   msgs->expect("Invalid selection").expect("Delete", MsgAnswer::Yes);
//   ... run the screen ...
//   msgs->verifyDone();   // a scripted box that never came is a failure too
//
// Each box takes the next expectation of the script: when the expected text is
// not a part of the box's text (or the title differs), or the script is used up,
// the box is unexpected: it is reported through the failure callback and
// answered with its default button. The callback keeps the run-time free of any
// test framework; tests/support/qt gives one that calls ADD_FAILURE.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/message_service.h"

namespace runtime {

class ScriptedMessages : public MessageService {
 public:
  struct Expectation {
    std::string textContains;            // empty = any text
    std::optional<std::string> title;    // exact title when given
    MsgAnswer answer = MsgAnswer::Ok;
  };
  using FailureFn = std::function<void(const std::string& what)>;

  // Without a callback failures are only collected (failures()) and written to stderr.
  explicit ScriptedMessages(FailureFn onFailure = {});

  ScriptedMessages& expect(std::string textContains, MsgAnswer answer = MsgAnswer::Ok);
  ScriptedMessages& expect(Expectation expectation);
  // Boxes that close by themselves (timeoutMs > 0) and are not scripted are
  // recorded and answered TimedOut instead of failing, while this is on.
  void allowUnscriptedNotices(bool allow) { allowNotices_ = allow; }

  using MessageService::show;
  MsgAnswer show(const MessageRequest& request) override;

  const std::vector<MessageRequest>& shown() const { return shown_; }
  std::vector<std::string> texts() const;      // text of every box shown, in order
  size_t pending() const { return script_.size() - next_; }
  // Reports every expectation not yet met as a failure; true when none was left.
  bool verifyDone();
  const std::vector<std::string>& failures() const { return failures_; }

 private:
  void fail(const std::string& what);

  FailureFn onFailure_;
  std::vector<Expectation> script_;
  size_t next_ = 0;
  bool allowNotices_ = false;
  std::vector<MessageRequest> shown_;
  std::vector<std::string> failures_;
};

}  // namespace runtime
