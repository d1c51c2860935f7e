// GAT01S01, the tutorial screen: shows the current step of the tutorial
// `tutorno` for the calling screen, moves back and forth, marks steps done,
// shows a step in English or in the other language (and so switches
// `pa_altlang` for the whole program), and lets the suite maker's staff
// (`zoppaguy`) add, save, insert and delete steps. Modal, always on top,
// closable from its title bar, without minimise and maximise buttons; it moves
// to the position stored with each step. The step logic is g6common/tutorials.h.
//
// Controls (objectName): tutname (the title), tutortext (the step's text),
// formcd, stepno, NXTformcd ("Next Screen after this step"), DUNindx (the
// earlier steps), DONETHIS "  I've done this", clickdone "Auto done"
// (staff), Languages with Option1 "English" and Option2 "Other" (the other
// language's name when known), Prev, Next, Add, Up, INSaSTEP "Ins", DELaSTEP
// "Del" (staff) and quit "Close".
//
//   screens::GAT01S01 tutorial(rt, "GA628S02");
//   if (tutorial.start()) rt.screens().runModal(tutorial);
#pragma once

#include <QWidget>
#include <cstdint>
#include <string>

#include "runtime/runtime.h"

class QAbstractButton;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QRadioButton;

namespace screens {

class GAT01S01 : public QWidget {
  Q_OBJECT

 public:
  GAT01S01(runtime::Runtime& rt, std::string callformcd, QWidget* parent = nullptr);
  ~GAT01S01() override;

  // Init inside the error guard; false when it did not run to its end.
  bool start();
  // The record of the step shown (0 before one is found).
  uint32_t orecno() const { return orecno_; }

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void buildControls();
  void init();
  void showStep(uint32_t recno);
  // An empty step numbered `stepno` for the calling screen (a maintainer's new step).
  void prepareNewStep(long long stepno);
  void showText();
  void showMaintenance();
  // False when the maintainer keeps unsaved edits.
  bool continueWithoutSaving();
  void move(int direction);
  void onDoneThis();
  void onLanguage(bool other);
  void onAdd();
  void onUp();
  void onInsert();
  void onDelete();
  // Closing: an auto-done step counts as done (true when the close may go on).
  bool closeSteps();
  bool guarded(const std::function<void()>& body);

  runtime::Runtime& rt_;
  std::string callformcd_;
  uint32_t orecno_ = 0;
  std::string etut_;
  std::string otut_;
  bool clickivedone_ = false;
  bool echgs_ = false;
  bool maintainer_ = false;
  bool filling_ = false;   // the screen itself is filling the text box
  bool closed_ = false;

  QLineEdit* tutname_ = nullptr;
  QPlainTextEdit* text_ = nullptr;
  QLineEdit* formcd_ = nullptr;
  QLineEdit* stepno_ = nullptr;
  QLineEdit* next_ = nullptr;
  QListWidget* dun_ = nullptr;
  QCheckBox* done_ = nullptr;
  QCheckBox* clickdone_ = nullptr;
  QRadioButton* english_ = nullptr;
  QRadioButton* other_ = nullptr;
  QAbstractButton* prev_ = nullptr;
  QAbstractButton* nextButton_ = nullptr;
  QAbstractButton* add_ = nullptr;
  QAbstractButton* up_ = nullptr;
  QAbstractButton* ins_ = nullptr;
  QAbstractButton* del_ = nullptr;
};

}  // namespace screens
