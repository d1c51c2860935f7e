// GA000S00, the shutdown screen, and the fatal path that shows it. After an
// error the general trap cannot pass over, every screen is closed, the
// register of open forms is cut back to the host's main form, this screen
// assures the user that the data files are safe until EXIT is clicked, and
// the session ends with a non-zero exit status.
//
//   rt.traps().setShutdown([&rt] { screens::fatalShutdown(rt); });   // the host, at start
//
// Controls (objectName: kind, content):
//   Mesage   read-only multi-line text box: the session variable `mesage`
//            (its web addresses followed with Ctrl+click)
//   cmdExit  button "EXIT": closes the screen
//   Label1   "Please click the EXIT button"
//   Label2   "(Data files are safe)"
//   Label3   "and start again"
#pragma once

#include <QDialog>

#include "runtime/runtime.h"

class QPlainTextEdit;

namespace screens {

class GA000S00 : public QDialog {
  Q_OBJECT
 public:
  explicit GA000S00(runtime::Runtime& rt, QWidget* parent = nullptr);

  // What the text box shows when `mesage` holds nothing or does not exist.
  static const char* const kNoMessage;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  QPlainTextEdit* message_;
};

// The fatal path: `pudoshutcode` false, every window but the host's main form
// taken off the screen (modal ones included, without their closing questions),
// the register `pfrms` reset to the main form's row, GA000S00 run
// through the screen runner until EXIT, `pudoshutcode` false again, the host's
// shutdown handler removed, and the session ended with kFatalExitStatus.
void fatalShutdown(runtime::Runtime& rt);

}  // namespace screens
