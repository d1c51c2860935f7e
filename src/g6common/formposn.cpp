// resizform: restoring and saving screen places; the resize reminder.
#include "g6common/formposn.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <algorithm>

#include "g6common/mycolors.h"

namespace g6common {
namespace {

using xbase::Value;

QRect wholeDisplay() {
  QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->virtualGeometry() : QRect();
}

// One side of the place: the saved size cut to the room (the designed size
// for none), and the start moved so that the side lies on the display.
void fitSide(int saved, int designed, int room, int displayStart, int displayLength, int& start, int& length) {
  length = saved > 0 ? saved : designed;
  if (room > 0) length = std::min(length, room);
  if (displayLength <= 0) return;
  start = std::clamp(start, displayStart, std::max(displayStart, displayStart + displayLength - length));
}

bool isFirstScreen(const std::string& name) {
  return name.size() >= 3 && QString::fromStdString(name.substr(name.size() - 3)).compare("S01", Qt::CaseInsensitive) == 0;
}

void showReminder(runtime::Runtime& rt, const std::string& name) {
  runtime::Variables& v = rt.vars();
  const long long shown = v.integer("punagcount");
  if (!v.flag("punagger") || shown >= 3 || !isFirstScreen(name)) return;
  v.set("punagcount", Value(shown + 1));
  rt.messages().show(resizeReminderText(shown > 0), "Information", runtime::MsgIcon::Information);
}

std::string nameOf(const QWidget& screen) { return screen.objectName().toStdString(); }

void restore(runtime::Runtime& rt, QWidget& screen, const std::string& name, QSize roomSize) {
  runtime::Variables& v = rt.vars();
  if (!v.flag("useresize")) return;
  const auto saved = gaprocs::findFormRecord(rt, v.integer("puusercd"), name);
  if (!saved) {
    v.set("pshowballoons", Value(true));
    v.set("usepredict", Value(true));
    showReminder(rt, name);
    return;
  }
  const gaprocs::FormPlace p = restoredPlace(saved->place, gaprocs::placeOf(screen), roomSize, wholeDisplay());
  screen.move(p.left, p.top);
  screen.resize(p.width, p.height);
  v.set("usepredict", Value(saved->usepredict));
  v.set("pshowballoons", Value(saved->balloons));
  if (v.flag("pudocolors")) {
    if (auto scheme = colourScheme(rt)) {
      QPalette palette = screen.palette();
      palette.setColor(QPalette::Window, scheme->screen);
      screen.setPalette(palette);
      screen.setAutoFillBackground(true);
    }
  }
}

void save(runtime::Runtime& rt, const QWidget& screen, const std::string& name) {
  const runtime::Variables& v = rt.vars();
  gaprocs::storeFormRecord(rt, v.integer("puusercd"), name, gaprocs::placeOf(screen), v.flag("pshowballoons", true),
                           v.flag("usepredict", true));
}

}  // namespace

QSize roomOf(const QWidget& mainWindow) {
  const int titleBar = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
  return {mainWindow.width(), std::max(0, mainWindow.height() - titleBar)};
}

QSize room(runtime::Runtime& rt) {
  if (auto* main = qobject_cast<QWidget*>(rt.vars().object("objmainform"))) return roomOf(*main);
  QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry().size() : QSize();
}

gaprocs::FormPlace restoredPlace(const gaprocs::FormPlace& saved, const gaprocs::FormPlace& designed, QSize roomSize,
                                 const QRect& display) {
  gaprocs::FormPlace p = saved;
  fitSide(saved.width, designed.width, roomSize.width(), display.x(), display.width(), p.left, p.width);
  fitSide(saved.height, designed.height, roomSize.height(), display.y(), display.height(), p.top, p.height);
  return p;
}

void restoreFormPosition(runtime::Runtime& rt, QWidget& screen, QSize roomSize) {
  restore(rt, screen, nameOf(screen), roomSize);
}

void saveFormPosition(runtime::Runtime& rt, const QWidget& screen) { save(rt, screen, nameOf(screen)); }

void resizform(runtime::Runtime& rt, QWidget& screen, const std::string& formname, FormPosition initOrClose) {
  if (initOrClose == FormPosition::Init) restore(rt, screen, formname, room(rt));
  else save(rt, screen, formname);
}

std::string resizeReminderText(bool shownBefore) {
  const std::string cr = "\r";
  std::string t = shownBefore ? "REMEMBER:" + cr + cr : "";
  t += "Windows in Zoppa Varno are resizable and can be repositioned" + cr + cr;
  t += "To reposition: Click the title bar and drag" + cr + cr;
  t += "To rezize: Click in the bottom right corner and drag" + cr + cr;
  t += "More information:" + cr;
  t += "This dialog box appears when you start a NEW program and is not" + cr;
  t += "shown again for that program" + cr;
  t += "The new window size and position will be saved" + cr;
  t += "YOUR preferences will be restored next time you open a window" + cr + cr;
  t += "Dont show this message again?" + cr;
  t += "You can set this message OFF in User Preferences";
  return t;
}

}  // namespace g6common
