// QMessageBox behind the message service.
#include "runtime/qt_message_service.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <map>

#include "runtime/text.h"

namespace runtime {

// Turns a message request into a modal QMessageBox and the way it was closed back into an answer.
// The order given here matters, since defaultAnswer looks up the default button by its position in
// the set. The show method adds the same buttons, remembers the answer each stands for, and marks
// the default and escape ones as it goes.
std::vector<MsgAnswer> buttonsOf(MsgButtons buttons) {
  using A = MsgAnswer;
  switch (buttons) {
    case MsgButtons::Ok: return {A::Ok};
    case MsgButtons::OkCancel: return {A::Ok, A::Cancel};
    case MsgButtons::AbortRetryIgnore: return {A::Abort, A::Retry, A::Ignore};
    case MsgButtons::YesNoCancel: return {A::Yes, A::No, A::Cancel};
    case MsgButtons::YesNo: return {A::Yes, A::No};
    case MsgButtons::RetryCancel: return {A::Retry, A::Cancel};
  }
  return {A::Ok};
}

MsgAnswer defaultAnswer(const MessageRequest& request) {
  std::vector<MsgAnswer> set = buttonsOf(request.buttons);
  int i = request.defaultButton;
  // Position 2 of YesNoCancel is index 1, No; 0, or 3 in a two-button set, falls back to the
  // first. That fallback needs a set that is not empty, which buttonsOf guarantees.
  return i >= 1 && i <= static_cast<int>(set.size()) ? set[i - 1] : set.front();
}

namespace {

QMessageBox::StandardButton standardFor(MsgAnswer a) {
  switch (a) {
    case MsgAnswer::Ok: return QMessageBox::Ok;
    case MsgAnswer::Cancel: return QMessageBox::Cancel;
    case MsgAnswer::Abort: return QMessageBox::Abort;
    case MsgAnswer::Retry: return QMessageBox::Retry;
    case MsgAnswer::Ignore: return QMessageBox::Ignore;
    case MsgAnswer::Yes: return QMessageBox::Yes;
    case MsgAnswer::No: return QMessageBox::No;
    case MsgAnswer::TimedOut: break;
  }
  // Only for TimedOut, which has no button; buttonsOf never lists it, so show does not ask for it.
  return QMessageBox::NoButton;
}

// The button that Escape and the title-bar button stand for.
MsgAnswer escapeAnswer(MsgButtons buttons) {
  switch (buttons) {
    case MsgButtons::Ok: return MsgAnswer::Ok;
    case MsgButtons::YesNo: return MsgAnswer::No;
    case MsgButtons::AbortRetryIgnore: return MsgAnswer::Ignore;
    // The sets that arrive here are OkCancel, YesNoCancel and RetryCancel, which all hold a Cancel
    // button. A new set without one needs its own case, or its box would get no escape button.
    default: return MsgAnswer::Cancel;
  }
}

}  // namespace

QMessageBox::Icon messageBoxIcon(MsgIcon icon) {
  switch (icon) {
    case MsgIcon::Stop: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::Exclamation: return QMessageBox::Warning;
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::None: break;
  }
  return QMessageBox::NoIcon;
}

MsgAnswer QtMessageService::show(const MessageRequest& request) {
  QMessageBox box(parent_.data());
  box.setObjectName("messageBox");
  box.setWindowTitle(toQt(request.title));
  box.setText(displayText(request.text));
  box.setIcon(messageBoxIcon(request.icon));
  // The QPointer also turns null when the parent widget is destroyed, so this covers a parent that
  // has gone as well as one never given.
  if (!parent_) box.setWindowModality(Qt::ApplicationModal);

  std::map<QAbstractButton*, MsgAnswer> answers;
  for (MsgAnswer a : buttonsOf(request.buttons)) {
    QPushButton* b = box.addButton(standardFor(a));
    answers[b] = a;
    if (a == defaultAnswer(request)) box.setDefaultButton(b);
    if (a == escapeAnswer(request.buttons)) box.setEscapeButton(b);
  }

  bool timedOut = false;
  if (request.timeoutMs > 0) {
    // The box is the timer's context object: once it is destroyed, a pending callback is dropped,
    // so the captured references are not used after show has returned.
    QTimer::singleShot(request.timeoutMs, &box, [&box, &timedOut] {
      timedOut = true;
      box.done(0);
    });
  }
  box.exec();
  // Tested before the clicked button, so that a box closed by the timer does not report the escape
  // answer.
  if (timedOut) return MsgAnswer::TimedOut;
  auto it = answers.find(box.clickedButton());
  return it != answers.end() ? it->second : escapeAnswer(request.buttons);
}

}  // namespace runtime
