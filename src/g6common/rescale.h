// Fonts and colours of G6common: a screen takes on the user's font (the
// session's, or the one saved for this screen in `formposn`) and, with
// `pudocolors`, the colours of scheme 1 of `mycolors`. The naming rules are in
// naming_rules.h. Qt's layouts make room for a larger font by themselves, so
// nothing is widened by hand and lists need no reloading.
#pragma once

#include <QString>

#include "runtime/runtime.h"

class QWidget;

namespace g6common {

// The font a screen is given: size in points (0 = keep each control's), the
// family (empty = keep) and bold.
struct ScreenFont {
  double size = 0;
  QString family;
  bool bold = false;
};

// rescale: with `pucanusefiles` true, the font of the session (`pufontsize`,
// `puuserfont`, `pufontbold`), or the screen's own when its `formposn` record
// names one, applied to each control directly on the screen (resizeme), and
// with `pudocolors` true the colours. Nothing when the font has neither a size
// nor a name. A family that this computer does not have is not applied.
void rescale(runtime::Runtime& rt, QWidget& screen);

// The font rules for one control: a font chooser is left alone; a control with
// a font gets the size and bold (unless its name keeps its size) and the family
// (unless it keeps its family); a page frame passes the font to its pages and
// their controls (resizeme2), colouring them with `colours` on; a button group
// to its buttons.
void resizeme(runtime::Runtime& rt, QWidget& control, const ScreenFont& font);
// Size and bold (only "lb_" names are spared) and the family, for one control.
void resizeme2(QWidget& control, const ScreenFont& font);

}  // namespace g6common
