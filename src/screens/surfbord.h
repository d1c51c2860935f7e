// SURFBORD, the surfboard: the one free text the user keeps across sessions
// for copy and paste (the table `surfbord` of the current folder, first
// record, memo `surfdata`; containers/surfboard.h). Modal, with a title-bar
// close button and the frame's language flag, without window shade or
// tutorial button.
// The table is open while the screen is. Whenever the screen closes (its
// "Close", Esc or the title-bar close box) the text is written back; when the
// stored text changed while the screen was open, the lines added meanwhile
// (by the web browser's "+" or another workstation) are kept in front of the
// user's text, so no added address is lost.
//
// Controls (objectName): surfdata (the text), chkLinks "Links Enabled"
// (web addresses shown as links, Ctrl+click opens one), lblBottom, cmdPRINT
// "Print" (report SURFBORD over the cursor `prtsurf`, after the printer
// dialog), cmdClose "Close".
#pragma once

#include <string>

#include "screens/screen_frame.h"

class QCheckBox;
class QPlainTextEdit;

namespace screens {

class SURFBORD : public ScreenFrame {
  Q_OBJECT

 public:
  explicit SURFBORD(runtime::Runtime& rt, QWidget* parent = nullptr);
  ~SURFBORD() override;

  // Load and Init inside the error guard; false when they did not run to their end.
  bool start();

 protected:
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void buildControls();
  void init();
  void onPrint();
  // The box's text as stored: Windows-1252, lines ended by carriage returns;
  // nullopt after telling the user of a character the table cannot hold.
  std::optional<std::string> boxText();
  bool save();

  std::string opened_;        // the stored text when the screen opened
  QPlainTextEdit* surfdata_ = nullptr;
  QCheckBox* links_ = nullptr;
};

}  // namespace screens
