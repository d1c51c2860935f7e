// GA000S01, the help message screen: shows the text of the message whose key
// is the session variable `callcode` from `messages`, in the language
// `pa_altlang` chooses, and prints it (report GA000R01). Staff (`zoppaguy`)
// edit the text and save it; translators (`pushowboth`) see the English text
// beside the second-language one and save the translation. Modal, movable,
// closable, without maximise and minimise buttons.
//
// Controls (objectName): Mesage (the message; links followed with Ctrl+click),
// oMesage (the translation, translator mode only), uglink (the suite's web
// site), Command1 "OK", masterEdit "Save Changes" (staff), cmdPRINT "Print",
// FLAG, cmdChange2 "Save Changes" and cmdCancel "Cancel" (translator mode).
// Form properties: showbothMsgs, oCallcode, oktochg; those of the frame.
//
//   rt.vars().set("callcode", Value("GA604S2801"));
//   screens::GA000S01 help(rt);
//   if (help.start()) runChild(help);
#pragma once

#include <string>

#include "screens/screen_frame.h"

class QAbstractButton;
class QPlainTextEdit;
class QTextBrowser;

namespace screens {

class GA000S01 : public ScreenFrame {
  Q_OBJECT

 public:
  explicit GA000S01(runtime::Runtime& rt, QWidget* parent = nullptr);
  ~GA000S01() override;

  // Init inside the error guard; false when it did not run to its end.
  bool start();

  // The suite's web site shown in uglink: the session variable `puwebsite`, or this.
  static constexpr const char* kDefaultWebSite = "https://www.zoppavarno.example/";

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void buildControls();
  void init();
  void layOutTexts();
  void onMasterEdit();
  void onSaveTranslation();
  void onPrint();

  bool showBoth_ = false;
  bool oktochg_ = false;
  std::string oCallcode_;
  std::string pendingmsg_;

  QPlainTextEdit* mesage_ = nullptr;
  QPlainTextEdit* oMesage_ = nullptr;
  QWidget* texts_ = nullptr;
  QTextBrowser* uglink_ = nullptr;
  QAbstractButton* masterEdit_ = nullptr;
  QAbstractButton* change2_ = nullptr;
  QAbstractButton* cancel_ = nullptr;
};

}  // namespace screens
