// The arithmetic of ga004p01's scaling and placing; see rescale.h.
#include "ga004p01/rescale.h"

#include <cmath>
#include <sstream>

namespace ga004p01 {
namespace {

void scaleEach(std::vector<ControlBox>& controls, Ratios r, double addtofont) {
  for (ControlBox& c : controls) resizeme2(c, r, addtofont);
}

// "100,50,25" with each width multiplied and rounded.
std::string scaledWidthList(const std::string& list, double ratio) {
  std::stringstream in(list);
  std::string item, out;
  while (std::getline(in, item, ',')) {
    if (!out.empty()) out += ',';
    out += std::to_string(pixels(std::atof(item.c_str()) * ratio));
  }
  return out;
}

int half(int n) { return pixels(n / 2.0); }

// The placing operations' common part: the design ratios, and the size and
// controls of `box` scaled when the width ratio is above 1.
Ratios scaleToDesign(ScreenBox& box, const Display& display) {
  const Ratios r = designRatios(display);
  if (r.width > 1) {
    box.place.width = pixels(box.place.width * r.width);
    box.place.height = pixels(box.place.height * r.height);
    for (ControlBox& c : box.controls) resizeme(c, r, display.addtofont);
  }
  return r;
}

void centreOnDisplay(gaprocs::FormPlace& p, const Display& display) {
  p.left = half(display.width - p.width);
  p.top = half(display.height - p.height);
}

}  // namespace

int pixels(double value) { return static_cast<int>(std::lround(value)); }

void resizeme2(ControlBox& c, Ratios r, double addtofont) {
  if (c.hasGeometry) {
    c.left = pixels(c.left * r.width);
    c.width = pixels(c.width * r.width);
    c.top = pixels(c.top * r.height);
    c.height = pixels(c.height * r.height);
  }
  if (c.kind == ControlKind::Grid) {
    c.fontSize = std::floor(c.fontSize * r.width);   // its column widths are kept through the change
  } else if (c.fontSize > 0) {
    c.fontSize += addtofont;
  }
}

void resizeme(ControlBox& c, Ratios r, double addtofont) {
  resizeme2(c, r, addtofont);
  switch (c.kind) {
    case ControlKind::PageFrame:
      for (ControlBox& page : c.children) {
        resizeme2(page, r, addtofont);
        scaleEach(page.children, r, addtofont);
      }
      break;
    case ControlKind::Page:
    case ControlKind::Container:
    case ControlKind::ButtonGroup:
      scaleEach(c.children, r, addtofont);
      break;
    case ControlKind::Grid:
      c.rowHeight = pixels(c.rowHeight * r.height);
      c.headerHeight = pixels(c.headerHeight * r.height);
      for (int& w : c.columnWidths) w = pixels(w * r.width);
      break;
    case ControlKind::ComboBox:
    case ControlKind::ListBox:
      c.columnWidthList = c.columnCount < 2 ? std::to_string(c.width) : scaledWidthList(c.columnWidthList, r.width);
      break;
    default:
      break;
  }
}

Ratios rescale(ScreenBox& screen, const Display& display) {
  gaprocs::FormPlace& p = screen.place;
  if (p.width <= 0 || p.height <= 0) return {};
  const Ratios r{static_cast<double>(display.width) / p.width, static_cast<double>(display.height) / p.height};
  if (r.width > 1) {
    p.top = 0;
    p.left = 0;
    p.width = pixels(p.width * r.width);
    p.height = pixels(p.height * r.height);
    for (ControlBox& c : screen.controls) resizeme(c, r, display.addtofont);
  }
  return r;
}

Ratios designRatios(const Display& display) {
  return {static_cast<double>(display.width) / kDesignWidth, static_cast<double>(display.height) / kDesignHeight};
}

Ratios setTOPandLEFT(const gaprocs::FormPlace& daform, ScreenBox& baform, const Display& display) {
  const gaprocs::FormPlace parent = daform;   // taken before anything changes
  const Ratios r = scaleToDesign(baform, display);
  if (r.width > 1) {
    baform.place.left = parent.left + (parent.width - baform.place.width) - 5;
    baform.place.top = parent.top + (parent.height - baform.place.height) - 5;
  }
  return r;
}

Ratios setCentreofParent(const gaprocs::FormPlace& daform, ScreenBox& baform, const Display& display) {
  const bool insideParent = baform.place.width < daform.width && baform.place.height < daform.height;
  const Ratios r = scaleToDesign(baform, display);
  gaprocs::FormPlace& p = baform.place;
  if (insideParent) {
    p.left = half(daform.width - p.width);
    p.top = half(daform.height - p.height);
  } else {
    centreOnDisplay(p, display);
  }
  return r;
}

Ratios setCentre(ScreenBox& baform, const Display& display) {
  const Ratios r = scaleToDesign(baform, display);
  centreOnDisplay(baform.place, display);
  return r;
}

Ratios setAbsTopandleft(ScreenBox& parmform, const Display& display) {
  const Ratios r = scaleToDesign(parmform, display);
  if (r.width > 1) {
    gaprocs::FormPlace& p = parmform.place;
    if (display.width - p.width - 5 >= 0) p.left = display.width - p.width - 5;
    if (display.height - p.height - 5 >= 0) p.top = display.height - p.height - 5;
  }
  return r;
}

}  // namespace ga004p01
