// The common base form of the program's screens: the frame steps every screen
// takes when it loads, at the end of its start-up, when it gets the focus
// (window activation), before it opens another screen, when it switches
// language and when it is destroyed.
//
// Run-time form properties, kept as Qt dynamic properties under the suite's
// names so that the caption walk, tests and other screens read them by name:
//   formlogged  the form is in the register of open forms (false until the first GotFocus)
//   offdoing    the form has opened another screen that is still running
//   altlang     the form shows the other language's captions
//
// The language flag is a picture named "FLAG" in the top right corner, in a
// strip the frame adds above the screen's own layout; a click on it switches
// the captions between English and the second language (g6common/captions.h).
// A screen that opts in through Parts::tutorialButton gets the "Tutorial"
// button cmdTutorial in the same strip, shown only while `tutison` is set; it
// opens the tutorial screen GAT01S01 with the form's name.
//
// The window shade is a child widget named "windowshade" covering the whole
// form while in use, hidden and shrunk to a few pixels otherwise; it is only
// ever put on when the session variable `windowshade` exists and is true.
//
// The frame's operations that a screen may extend (the open-form register,
// scaling and saved positions, captions in a second language) are the
// protected virtual hooks below; the frame calls each where it belongs. By
// default the register hooks put the form on `pfrms` and cut the register
// back to it, the scaling hook applies the user's font and colours, and the
// position hooks restore and save the form's place in `formposn`.
#pragma once

#include <QAbstractButton>
#include <QBoxLayout>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <source_location>

#include "runtime/runtime.h"

class QLabel;

namespace screens {

class ScreenFrame : public QWidget {
  Q_OBJECT

 public:
  struct Parts {
    bool windowShade = true;   // the screen has a window shade
    bool languageFlag = true;  // the screen has the language flag FLAG
    bool tutorialButton = false;  // the screen has the "Tutorial" button cmdTutorial
  };

  ScreenFrame(runtime::Runtime& rt, const QString& formName, Parts parts, QWidget* parent = nullptr);
  ~ScreenFrame() override;

  const QString& formName() const { return formName_; }
  bool formLogged() const { return property("formlogged").toBool(); }
  bool offDoing() const { return property("offdoing").toBool(); }
  bool altLang() const { return property("altlang").toBool(); }
  bool shadeOn() const;

  // Covers the form with the shade (only when `windowshade` is true).
  void coverWithShade();
  // The second half of GotFocus: lift the shade.
  void removeShade();
  // Opens `child` modally through the run-time: shade on, `offdoing` set while
  // it runs; returns the child's result. When the child has returned, the form
  // takes the return half of GotFocus at once (register cut back, shade off):
  // a desktop without a window manager never activates the form again.
  int runChild(QWidget& child);
  // After a child screen has returned: when it was left with `getoutprog` set
  // (every screen of the program closes) or `goscreen1` set (back to the first
  // screen), this screen closes too and true is returned. The program's first
  // screen is where `goscreen1` stops: it is cleared there and the screen stays.
  bool closeForChildFlags();

 protected:
  runtime::Runtime& rt() { return rt_; }
  // Runs an event handler inside the run-time's error guard (the installed
  // trap hears of an error, with the place of the call); false when the body
  // did not run to its end.
  bool guarded(const std::function<void()>& body, std::source_location where = std::source_location::current());

  // The editing screens' button row, added to `into`: "ADD", "CHANGE" (captioned
  // `changeText`) and "DELETE" at the left, each running its handler inside
  // guarded() with the place of this call, and "cmdClose" at the right, which closes the screen.
  struct EditButtons {
    QAbstractButton* add;
    QAbstractButton* change;
    QAbstractButton* remove;
  };
  EditButtons addEditButtons(QBoxLayout& into, const char* changeText, std::function<void()> onAdd,
                             std::function<void()> onChange, std::function<void()> onDelete,
                             std::source_location where = std::source_location::current());

  // The frame's part of Load: the form is not yet in the register of open forms.
  void frameLoad();
  // The end of Init, after the screen's own start-up: hides the shade, scales
  // the form, restores its position and shows the other language when asked.
  void frameEndInit();
  // GotFocus: the first enters the form in the register; a later one drops the
  // forms opened from here and lifts the shade.
  void frameGotFocus();
  // The form has the focus back: drop the forms opened from it, lift the shade.
  void focusBack();
  // Toggles `altlang` and applies the captions of the language now chosen.
  void switchLanguage();
  // Destroy: saves the position (once).
  void frameDestroy();
  // "Tutorial": opens the tutorial screen GAT01S01 with the form's name; on
  // return the open screens follow the language chosen there, and the form
  // closes when `getoutprog` is set (else `goscreen1` is cleared).
  void openTutorial();

  // True on the program's first screen, the one `goscreen1` returns to.
  virtual bool firstScreen() const { return false; }

  // Hooks (see the file comment).
  virtual void registerForm();                 // first GotFocus: enter the register of open forms
  virtual void cutRegisterBackToThis();        // later GotFocus: drop the forms opened from here
  virtual void rescaleForm();                  // scale the controls to the screen
  virtual void restorePosition();              // saved position and size ("I")
  virtual void savePosition();                 // save position and size ("C")

  // Marks the form's register row as holding unsaved changes (or not), so a
  // return to a lower screen asks before closing it.
  void markChanged(bool changed);
  // An editor's end of Init: every edit the user makes in a field (typing,
  // choosing from a list, ticking a box) marks the row changed until the form
  // closes.
  void markEditsPending();
  virtual void loadCaptions(bool other);        // captions of the first ("e") or other ("o") language
  // The screen's own extra step after switching to the other language.
  virtual void afterOtherLanguage() {}

  bool event(QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  // Every field a label names (its buddy) takes the label's words, in the
  // language shown, as its accessible name: Qt reads a list by that name only.
  // Buttons keep their own captions.
  void nameFieldsByLabels();

  runtime::Runtime& rt_;
  QString formName_;
  Parts parts_;
  // Shows the flag in its strip above the screen's layout.
  void placeFlag();
  // Makes room for the strip above the screen's layout (once).
  void reserveStrip();
  // Places the flag and the "Tutorial" button in the strip's right end.
  void placeStrip();
  // Shows the captions of the language `pa_altlang` chooses, when they differ.
  void followProgramLanguage();
  bool stripReserved_ = false;

  QPointer<QLabel> shade_;
  QPointer<QLabel> flag_;
  QPointer<QAbstractButton> tutorial_;   // shown only while a tutorial is on (`tutison`)
  bool destroyed_ = false;
};

}  // namespace screens
