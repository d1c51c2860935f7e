// Helpers for Qt tests: a run-time whose message boxes and modal screens are
// scripted and whose failures reach GoogleTest, finding children by
// objectName, driving a dialog that opens outside the ScreenRunner, and
// reading a PDF back as text.
#pragma once

#include <QApplication>
#include <QObject>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "runtime/runtime.h"
#include "runtime/scripted_messages.h"
#include "runtime/screen_runner.h"

namespace testsupport {

// ScriptedMessages / ScreenRunner failure callback: ADD_FAILURE with the text.
void reportFailure(const std::string& what);

// A Runtime for tests: messages are a ScriptedMessages that reports to
// GoogleTest, dialogs a ScriptedDialogs with an empty script (a test that
// expects one sets its own), the screen runner is strict (an unscripted modal screen fails the
// test instead of hanging), and key waits of wait notes return at once.
// On destruction, scripted boxes that never came and queued screen hooks that
// were never used are reported as failures.
class TestRuntime {
 public:
  TestRuntime();
  ~TestRuntime();
  runtime::Runtime& rt() { return *rt_; }
  runtime::ScriptedMessages& messages() { return *messages_; }
  runtime::ScreenRunner& screens();
  runtime::Runtime* operator->() { return rt_.get(); }

 private:
  std::unique_ptr<runtime::Runtime> rt_;
  runtime::ScriptedMessages* messages_;  // owned by rt_
};

// The child of `parent` with this objectName and type; nullptr (and a test
// failure) when there is none.
QObject* findNamed(const QObject& parent, const QString& name);
template <class T>
T* child(const QObject& parent, const QString& name) {
  T* found = qobject_cast<T*>(findNamed(parent, name));
  if (!found) ADD_FAILURE() << "no child " << name.toStdString() << " of the expected type";
  return found;
}

// Runs `callback` with the next modal widget to appear (QMessageBox, a dialog
// not run through the ScreenRunner), polling from a timer for up to `waitMs`;
// when none appears the failure is reported. Arm it before the exec() call.
void whenNextModal(std::function<void(QWidget&)> callback, int waitMs = 5000);

// The text of a PDF as pdftotext gives it (layout kept, ligatures undone,
// pages separated by form feeds); empty when the tool fails.
std::string pdfText(const std::string& pdfPath);

}  // namespace testsupport
