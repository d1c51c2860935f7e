// Captions in two languages. Screens are designed in English; the table
// `captions` (current folder) holds per screen and control the English caption
// and its translation. The first switch of a control to the second language
// records its caption as designed in the work list `wfcaptions` (a temporary
// cursor that lives until the program closes its tables), and switching back
// restores those, so English captions are never read back from the table.
//
//   g6common::getcaptions(rt, screen, "o");   // second language
//   g6common::getcaptions(rt, screen, "e");   // the designed captions again
//   g6common::showflag(rt, screen, rt.vars().integer("oflag"));
//
// What has a caption: the screen (its window title), buttons, check boxes and
// option buttons, labels, titled group boxes and the pages of a page frame
// (QTabWidget; the caption is the tab's text). An option group is a group box
// holding option buttons (QRadioButton). Controls are found by objectName.
#pragma once

#include <QString>
#include <functional>
#include <string>

#include "runtime/runtime.h"

class QObject;
class QWidget;

namespace g6common {

// The three parts of a control's key in `captions` and `wfcaptions`: the form
// code padded to 8, the parent path padded to 40 or cut to its last 40, the
// trimmed control name padded to 15 (longer names stay whole).
struct CaptionKey {
  std::string formcd;
  std::string dadname;
  std::string labelname;
  // The lookup key: the three parts in upper case, one after the other.
  std::string upper() const;
};
CaptionKey captionKey(const std::string& formname, const std::string& dadname, const std::string& labelname);

// A control's caption and whether it has one at all (see the file comment).
bool hasCaption(const QObject& control);
QString captionOf(const QObject& control);
// Sets the caption. A caption wider than a control whose width is fixed is
// elided, with the whole caption as its tool tip.
void setCaptionOf(QObject& control, const QString& caption);

// The walk over a screen: the screen, the controls directly on it in their
// order, the pages of page frames with the controls on each page, and the
// buttons of option groups; each visited object with its parent path.
void walkCaptions(QWidget& form, const std::function<void(const std::string& dadname, QObject& control)>& visit);

// Puts the second-language captions on `form` with "o", the designed captions
// back with any other code. Opens `captions` when closed (closing it again),
// creates `wfcaptions` when missing and leaves it selected.
void getcaptions(runtime::Runtime& rt, QWidget& form, const std::string& langcode);
// The walk's per-control steps. `wfcaptions` must exist; readcaptions needs `captions`
// open in order `fcdxlna`.
void readcaptions(runtime::Runtime& rt, const std::string& formname, const std::string& dadname,
                  QObject& control, const std::string& langcode);
void resetcaptions(runtime::Runtime& rt, const std::string& formname, const std::string& dadname,
                   QObject& control);

// Shows flag `flagno` of `flags` in the control FLAG of `form`: the picture is
// written under JPGTEMP of the database folder with a fresh name, loaded and
// removed. A missing record, an empty picture or bytes that are no picture
// leave the flag as it was.
void showflag(runtime::Runtime& rt, QWidget& form, long long flagno);

// The caption of one control (form code + control name, in the order set on
// the open `captions`): `ocaption` with `pa_altlang` true when not empty, else
// `ecaption`; "XXXXX" when there is no row.
std::string getcaption(runtime::Runtime& rt, const std::string& formcd, const std::string& lablcd);

// Records the control's caption as its English caption in the open `captions`
// (undeleting a deleted row); an empty caption records nothing.
void MKcaptions(runtime::Runtime& rt, const std::string& formname, const QObject& control);

// The work list, created when missing.
xbase::WorkArea& captionWorkList(runtime::Runtime& rt);

}  // namespace g6common
