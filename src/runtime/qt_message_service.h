// The message service that shows a real QMessageBox: title, text, icon, button
// set, default button and an optional time-out after which the box closes by
// itself and the answer is MsgAnswer::TimedOut.
#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include "runtime/message_service.h"

namespace runtime {

class QtMessageService : public MessageService {
 public:
  // Boxes are modal to `parent` (application-modal when null).
  explicit QtMessageService(QWidget* parent = nullptr) : parent_(parent) {}

  using MessageService::show;
  // Runs the box modally and returns the button clicked; closing the box with
  // Escape or its title-bar button answers Cancel where the set has one, else
  // the set's only or last button (Ok, No, Ignore), as the run-time does.
  MsgAnswer show(const MessageRequest& request) override;

 private:
  QPointer<QWidget> parent_;
};

// The buttons of a set, in order, and the answer of its default button
// (defaultButton 1..3; a number beyond the set gives the first button).
std::vector<MsgAnswer> buttonsOf(MsgButtons buttons);
MsgAnswer defaultAnswer(const MessageRequest& request);
// The QMessageBox icon that shows `icon`.
QMessageBox::Icon messageBoxIcon(MsgIcon icon);

}  // namespace runtime
