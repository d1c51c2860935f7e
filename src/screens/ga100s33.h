// GA100S33, the web browser: searches the web for one plant in an embedded
// Qt WebEngine view, with the search engines of the table `sebits` in the
// current folder (containers/web_search.h). The user picks an engine (and
// searches again at once), makes one the default, goes back, starts again,
// and keeps the address shown on the surfboard. Modal, with a title-bar
// close button and a window shade; its caption names the plant.
//
// Controls (objectName): googx "Search Engine" (the list `goog`), cmdSetGoogle
// "Set", startagain "Start Again", BAKbutton "Back", WebBrowser (the page),
// lblStatmsg (status: "URL", "Loading", "Completed", "Failed", "Refused",
// "Not searched") with statmsg (the address, editable), AddURLtoSB "+",
// cmdSurfBord "Surf Board", cmdClose "Close" (a right click closes with
// `getoutprog` set, a wheel turn with `goscreen1`). The "Tutorial" button
// comes with the tutorial screen.
// Without `sebits.dbf` the list and "Set" are hidden and the search goes to
// the fallback address, whose base is the session variable `pusearchbase`.
#pragma once

#include <QUrl>
#include <string>

#include "runtime/variables.h"
#include "screens/screen_frame.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QWebEngineView;

namespace screens {

class SilentPage;

class GA100S33 : public ScreenFrame {
  Q_OBJECT

 public:
  // `which`: "MY" names the plant on which `plants` stands, anything else the
  // one on which the master database's `mplants` stands.
  GA100S33(runtime::Runtime& rt, std::string which, QWidget* parent = nullptr);
  ~GA100S33() override;

  // Init inside the error guard; false when it did not run to its end.
  bool start();

  const QString& plantName() const { return plantName_; }
  const runtime::Array& goog() const { return goog_; }
  QWebEngineView& view() { return *view_; }

 protected:
  void closeEvent(QCloseEvent* e) override;
  void afterOtherLanguage() override;   // the plant's name after the German caption
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void buildControls();
  void init();
  void startAgain();
  void go(const QUrl& url);
  void notice(const QString& label, const QString& text);
  void onSet();
  void onAddToSurfboard();
  void onSurfboard();

  std::string which_;
  QString plantName_;
  bool enginesShown_ = false;
  runtime::Array goog_;
  QUrl pending_;                  // the address of the navigation under way

  QLabel* engineLabel_ = nullptr;
  QComboBox* googx_ = nullptr;
  QWidget* back_ = nullptr;
  QWidget* set_ = nullptr;
  QWebEngineView* view_ = nullptr;
  SilentPage* page_ = nullptr;
  QLabel* lblStatmsg_ = nullptr;
  QLineEdit* statmsg_ = nullptr;
};

}  // namespace screens
