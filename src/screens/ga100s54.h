// GA100S54, the memo field editor: one long text for reading or editing under
// a title given by the caller. The caller puts the text into the session
// variable `ftext` before opening the screen; every edit goes into `ftext` at
// once, and `goon` says how the user left: true with "OK", false with
// "Close"; the title-bar close box leaves `goon` as it was. "Google" opens
// the web browser GA100S33 on the plant on which `plants` stands. Modal,
// with a title-bar close button and a window shade.
//
// Controls (objectName): fName (the title, read-only), fText (the text; web
// addresses shown as links, Ctrl+click opens one in the user's browser; Tab
// leaves the box), cmdOK "OK", cmdClose "Close", cmdgoogle "Google".
#pragma once

#include <string>

#include "screens/screen_frame.h"

class QLineEdit;
class QPlainTextEdit;

namespace screens {

class GA100S54 : public ScreenFrame {
  Q_OBJECT

 public:
  // `title`: the caller's title (Windows-1252).
  GA100S54(runtime::Runtime& rt, std::string title, QWidget* parent = nullptr);
  ~GA100S54() override;

  // Init inside the error guard; false when it did not run to its end.
  bool start();

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void buildControls();
  void init();
  void textEdited();
  void leave(bool goon);
  void onGoogle();

  std::string title_;
  std::string lineEnd_ = "\r";   // the line end `ftext` came with
  QString lastStorable_;         // the box's last text that the code page holds
  QLineEdit* fName_ = nullptr;
  QPlainTextEdit* fText_ = nullptr;
};

// The pot profile editor's supplier details: `ftext` shown under the title
// "Supplier Name and address (Read Only)"; nothing is read back.
void showSupplierDetails(ScreenFrame& from, runtime::Runtime& rt);

}  // namespace screens
