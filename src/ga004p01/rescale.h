// Geometric scaling of ga004p01: a screen designed for one display stretched
// to a larger one, and the four placing operations that scale a screen
// against the design size of 765 by 484 pixels and place it beside another
// screen or on the display.
//
// The numbers are worked out on plain boxes (ScreenBox, ControlBox); the Qt
// forms of the operations read a screen's widgets into boxes, scale them and
// give back to the widgets what Qt does not compute itself: the screen's place
// and size, font sizes, a grid's row, header and column sizes and a list's
// column-width text (property "columnWidths"). The controls' own places stay
// with the Qt layouts; the boxes returned hold the numbers the scaling gives them.
//
// Pixels are whole numbers: every product and half is rounded to the nearest.
#pragma once

#include <string>
#include <vector>

#include "ga004p01/control_kinds.h"
#include "gaprocs/formposn_records.h"
#include "runtime/runtime.h"

class QWidget;

namespace ga004p01 {

// A control as the scaling sees it.
struct ControlBox {
  std::string name;
  ControlKind kind = ControlKind::Other;
  bool hasGeometry = true;     // a page has no place or size of its own
  int left = 0, top = 0, width = 0, height = 0;
  double fontSize = 0;         // 0: no font
  int rowHeight = 0;           // grid
  int headerHeight = 0;        // grid
  std::vector<int> columnWidths;  // grid
  int columnCount = 1;         // combo box, list box
  std::string columnWidthList; // combo box, list box: "120,40"
  std::vector<ControlBox> children;  // pages, the controls of a page or container, a group's buttons
};

struct ScreenBox {
  gaprocs::FormPlace place;
  std::vector<ControlBox> controls;  // the controls directly on the screen
};

struct Ratios {
  double width = 1;
  double height = 1;
};

// The display the operations scale to; `addtofont` is the font step (1 when
// the session variable does not exist).
struct Display {
  int width = 0;
  int height = 0;
  double addtofont = 1;
};

inline constexpr int kDesignWidth = 765;
inline constexpr int kDesignHeight = 484;

int pixels(double value);

// Scales one control: place and size, font (a grid's font size becomes the
// whole part of size x width ratio; any other font grows by `addtofont`), then
// by kind what it holds (resizeme2 on the pages and their controls, a page's or
// container's controls and a group's buttons), a grid's row, header and
// column sizes, a list's column widths.
void resizeme(ControlBox& control, Ratios ratios, double addtofont);
// Place, size and font only; nothing it holds.
void resizeme2(ControlBox& control, Ratios ratios, double addtofont);

// rescale: the ratios of the display to the screen's size; only when the width
// ratio is above 1 the screen moves to the top left corner, its size is
// multiplied by the ratios and each control is scaled. Returns the ratios.
Ratios rescale(ScreenBox& screen, const Display& display);

// The placing operations, with the ratios against 765 by 484: only when the
// width ratio is above 1 the screen to place (`baform`, `parmform`) has its
// size and controls scaled (its top and left are not). Then:
// setTOPandLEFT: (width ratio above 1 only) into the bottom right corner of
//   `daform`, 5 pixels in;
// setCentreofParent: centred on `daform`'s size when it was narrower and lower
//   than `daform` before scaling, otherwise on the display;
// setCentre: centred on the display;
// setAbsTopandleft: (width ratio above 1 only) into the display's bottom right
//   corner, 5 pixels in, each of top and left only when not negative.
Ratios designRatios(const Display& display);
Ratios setTOPandLEFT(const gaprocs::FormPlace& daform, ScreenBox& baform, const Display& display);
Ratios setCentreofParent(const gaprocs::FormPlace& daform, ScreenBox& baform, const Display& display);
Ratios setCentre(ScreenBox& baform, const Display& display);
Ratios setAbsTopandleft(ScreenBox& parmform, const Display& display);

// The Qt forms. The display is `scrwidth` by `scrheight` and the font step
// `addtofont` of the session; the ratios are left in the session variables
// `widthratio` and `heightratio`. Each returns the scaled boxes.
ScreenBox describe(const QWidget& screen);
ScreenBox rescale(runtime::Runtime& rt, QWidget& screen);
ScreenBox setTOPandLEFT(runtime::Runtime& rt, const QWidget& daform, QWidget& baform);
ScreenBox setCentreofParent(runtime::Runtime& rt, const QWidget& daform, QWidget& baform);
ScreenBox setCentre(runtime::Runtime& rt, QWidget& baform);
ScreenBox setAbsTopandleft(runtime::Runtime& rt, QWidget& parmform);

}  // namespace ga004p01
