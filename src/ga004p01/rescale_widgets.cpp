// ga004p01's scaling and placing on a screen's Qt widgets: the widgets read
// into boxes, the boxes scaled (rescale.cpp), and the results given back.
#include <QHeaderView>
#include <QTableView>
#include <QWidget>

#include "ga004p01/rescale.h"

namespace ga004p01 {
namespace {

ControlBox describeControl(const QWidget& w) {
  ControlBox c;
  c.name = w.objectName().toStdString();
  c.kind = kindOf(w);
  c.hasGeometry = c.kind != ControlKind::Page;
  const QRect g = w.geometry();
  c.left = g.x();
  c.top = g.y();
  c.width = g.width();
  c.height = g.height();
  if (hasFont(c.kind) && w.font().pointSizeF() > 0) c.fontSize = w.font().pointSizeF();
  if (auto* grid = qobject_cast<const QTableView*>(&w)) {
    c.rowHeight = grid->verticalHeader()->defaultSectionSize();
    c.headerHeight = grid->horizontalHeader()->height();
    const int columns = grid->model() ? grid->model()->columnCount() : 0;
    for (int i = 0; i < columns; ++i) c.columnWidths.push_back(grid->columnWidth(i));
  }
  if (c.kind == ControlKind::ComboBox || c.kind == ControlKind::ListBox) {
    c.columnWidthList = w.property("columnWidths").toString().toStdString();
    c.columnCount = c.columnWidthList.empty() ? 1 : static_cast<int>(QString::fromStdString(c.columnWidthList).split(',').size());
  }
  if (c.kind == ControlKind::PageFrame || c.kind == ControlKind::Page || c.kind == ControlKind::Container ||
      c.kind == ControlKind::ButtonGroup)
    for (QWidget* child : controlsOn(w)) c.children.push_back(describeControl(*child));
  return c;
}

void applyControl(QWidget& w, const ControlBox& c) {
  if (c.fontSize > 0 && c.fontSize != w.font().pointSizeF()) {
    QFont f = w.font();
    f.setPointSizeF(c.fontSize);
    w.setFont(f);
  }
  if (auto* grid = qobject_cast<QTableView*>(&w)) {
    grid->verticalHeader()->setDefaultSectionSize(c.rowHeight);
    grid->horizontalHeader()->setFixedHeight(c.headerHeight);
    for (size_t i = 0; i < c.columnWidths.size(); ++i) grid->setColumnWidth(static_cast<int>(i), c.columnWidths[i]);
  }
  if (c.kind == ControlKind::ComboBox || c.kind == ControlKind::ListBox)
    w.setProperty("columnWidths", QString::fromStdString(c.columnWidthList));
  const std::vector<QWidget*> children = controlsOn(w);
  for (size_t i = 0; i < children.size() && i < c.children.size(); ++i) applyControl(*children[i], c.children[i]);
}

void apply(QWidget& screen, const ScreenBox& box) {
  screen.move(box.place.left, box.place.top);
  screen.resize(box.place.width, box.place.height);
  const std::vector<QWidget*> controls = controlsOn(screen);
  for (size_t i = 0; i < controls.size() && i < box.controls.size(); ++i) applyControl(*controls[i], box.controls[i]);
}

Display displayOf(runtime::Runtime& rt) {
  const runtime::Variables& v = rt.vars();
  return {static_cast<int>(v.integer("scrwidth")), static_cast<int>(v.integer("scrheight")), v.num("addtofont", 1)};
}

void keepRatios(runtime::Runtime& rt, Ratios r) {
  rt.vars().set("widthratio", xbase::Value(r.width));
  rt.vars().set("heightratio", xbase::Value(r.height));
}

template <class Operation>
ScreenBox placeWidget(runtime::Runtime& rt, QWidget& screen, Operation operation) {
  ScreenBox box = describe(screen);
  keepRatios(rt, operation(box, displayOf(rt)));
  apply(screen, box);
  return box;
}

}  // namespace

ScreenBox describe(const QWidget& screen) {
  ScreenBox box;
  box.place = gaprocs::placeOf(screen);
  for (QWidget* c : controlsOn(screen)) box.controls.push_back(describeControl(*c));
  return box;
}

ScreenBox rescale(runtime::Runtime& rt, QWidget& screen) {
  return placeWidget(rt, screen, [](ScreenBox& b, const Display& d) { return rescale(b, d); });
}

ScreenBox setTOPandLEFT(runtime::Runtime& rt, const QWidget& daform, QWidget& baform) {
  const gaprocs::FormPlace parent = gaprocs::placeOf(daform);
  return placeWidget(rt, baform, [&](ScreenBox& b, const Display& d) { return setTOPandLEFT(parent, b, d); });
}

ScreenBox setCentreofParent(runtime::Runtime& rt, const QWidget& daform, QWidget& baform) {
  const gaprocs::FormPlace parent = gaprocs::placeOf(daform);
  return placeWidget(rt, baform, [&](ScreenBox& b, const Display& d) { return setCentreofParent(parent, b, d); });
}

ScreenBox setCentre(runtime::Runtime& rt, QWidget& baform) {
  return placeWidget(rt, baform, [](ScreenBox& b, const Display& d) { return setCentre(b, d); });
}

ScreenBox setAbsTopandleft(runtime::Runtime& rt, QWidget& parmform) {
  return placeWidget(rt, parmform, [](ScreenBox& b, const Display& d) { return setAbsTopandleft(b, d); });
}

}  // namespace ga004p01
