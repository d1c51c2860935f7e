// Saved screen places (resizform): a screen opens where and as large as the
// user last left it, and the place is saved when it closes, per user code
// (`puusercd`) in `formposn`. The room a screen may take is the host's main
// window (the session object `objmainform`) less a title bar's height; a
// saved size larger than the room is cut down to it, and a damaged record
// (a negative or huge position, no size) still gives a screen on the display
// at a usable size.
//
//   // end of the screen's start-up (after g6common::rescale):
//   g6common::resizform(rt, *this, "GA628S01", g6common::FormPosition::Init);
//   // when the screen is destroyed:
//   g6common::resizform(rt, *this, "GA628S01", g6common::FormPosition::Close);
#pragma once

#include <QRect>
#include <QSize>
#include <string>

#include "gaprocs/formposn_records.h"
#include "runtime/runtime.h"

class QWidget;

namespace g6common {

// The room for a screen in the host's main window: its width, and its height
// less a title bar's. Without a main window, the available display.
QSize room(runtime::Runtime& rt);
QSize roomOf(const QWidget& mainWindow);

// The place a saved record gives a screen designed at `designed`: the saved
// top and left; the saved width and height, each cut to the room (no cut for a
// room of 0) and the designed one when the saved is 0 or less; then moved
// where needed so that it lies on `display` (as much of it as fits, from the
// display's top left corner).
gaprocs::FormPlace restoredPlace(const gaprocs::FormPlace& saved, const gaprocs::FormPlace& designed, QSize room,
                                 const QRect& display);

// resizform "I" for `screen`, saved under its objectName: with `useresize`
// true, the saved place (restoredPlace on the whole display), `usepredict` and
// `pshowballoons` from the record and, with `pudocolors`, the screen
// background of scheme 1; without a record both flags true and, for a
// program's first screen (name ending in "S01") while `punagger` is true and
// `punagcount` below 3, one more resize reminder. With `useresize` false, nothing.
void restoreFormPosition(runtime::Runtime& rt, QWidget& screen, QSize room);
// resizform "C": stores the screen's place with `pshowballoons` and
// `usepredict` (true when missing) for the user.
void saveFormPosition(runtime::Runtime& rt, const QWidget& screen);

enum class FormPosition { Init, Close };   // resizform's "I" and "C"
// Both, with the screen's name given and the room from the main window.
void resizform(runtime::Runtime& rt, QWidget& screen, const std::string& formname, FormPosition initOrClose);

// The resize reminder's text; "REMEMBER:" leads when it was shown before in this session.
std::string resizeReminderText(bool shownBefore);

}  // namespace g6common
