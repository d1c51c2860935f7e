// Geometric scaling: each control kind under resizeme and resizeme2, rescale
// to the display, the four placing operations on the design size's edge
// cases, and the same operations on a screen's Qt widgets.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <functional>

#include "ga004p01/rescale.h"
#include "support/qt/qt_helpers.h"

namespace {

using ga004p01::ControlBox;
using ga004p01::ControlKind;
using ga004p01::Display;
using ga004p01::ScreenBox;
using gaprocs::FormPlace;

ControlBox box(ControlKind kind, int left, int top, int width, int height, double font = 9) {
  ControlBox c;
  c.kind = kind;
  c.left = left;
  c.top = top;
  c.width = width;
  c.height = height;
  c.fontSize = font;
  return c;
}

ControlBox grid() {
  ControlBox g = box(ControlKind::Grid, 0, 0, 200, 100);
  g.rowHeight = 20;
  g.headerHeight = 24;
  g.columnWidths = {100, 50};
  return g;
}

TEST(Resizeme, EachKindScalesWhatItHolds) {
  const ga004p01::Ratios r{1.5, 1.25};
  // A label: place, size and font.
  ControlBox label = box(ControlKind::Label, 10, 8, 100, 20);
  ga004p01::resizeme(label, r, 1);
  EXPECT_EQ((std::vector<int>{label.left, label.top, label.width, label.height}), (std::vector<int>{15, 10, 150, 25}));
  EXPECT_EQ(label.fontSize, 10);

  // A grid: font size x width ratio, whole part; rows, header and columns.
  ControlBox g = grid();
  ga004p01::resizeme(g, r, 1);
  EXPECT_EQ(g.fontSize, 13);
  EXPECT_EQ(g.rowHeight, 25);
  EXPECT_EQ(g.headerHeight, 30);
  EXPECT_EQ(g.columnWidths, (std::vector<int>{150, 75}));

  // Lists: one column takes the new width; more columns scale each width, rounded.
  ControlBox combo = box(ControlKind::ComboBox, 0, 0, 101, 20);
  ga004p01::resizeme(combo, r, 1);
  EXPECT_EQ(combo.columnWidthList, "152");
  ControlBox list = box(ControlKind::ListBox, 0, 0, 200, 100);
  list.columnCount = 3;
  list.columnWidthList = "100,50,25";
  ga004p01::resizeme(list, r, 1);
  EXPECT_EQ(list.columnWidthList, "150,75,38");

  // A page frame: its pages and their controls get resizeme2 (a grid on a page
  // keeps its rows and columns); the frame itself has no font.
  ControlBox frame = box(ControlKind::PageFrame, 0, 0, 400, 300, 0);
  ControlBox page = box(ControlKind::Page, 0, 0, 0, 0, 8);
  page.hasGeometry = false;
  page.children = {grid()};
  frame.children = {page};
  ga004p01::resizeme(frame, r, 2);
  EXPECT_EQ(frame.width, 600);
  EXPECT_EQ(frame.fontSize, 0);
  EXPECT_EQ(frame.children[0].fontSize, 10);
  const ControlBox& onPage = frame.children[0].children[0];
  EXPECT_EQ(onPage.width, 300);
  EXPECT_EQ(onPage.fontSize, 13);
  EXPECT_EQ(onPage.rowHeight, 20);
  EXPECT_EQ(onPage.columnWidths, (std::vector<int>{100, 50}));

  // A group scales its buttons; a container one level down and no deeper.
  ControlBox group = box(ControlKind::ButtonGroup, 0, 0, 100, 40, 0);
  group.children = {box(ControlKind::Button, 4, 4, 90, 16, 8)};
  ga004p01::resizeme(group, r, 1);
  EXPECT_EQ(group.children[0].width, 135);
  EXPECT_EQ(group.children[0].fontSize, 9);
  ControlBox outer = box(ControlKind::Container, 0, 0, 100, 100, 0);
  ControlBox inner = box(ControlKind::Container, 10, 10, 50, 50, 0);
  inner.children = {box(ControlKind::Label, 2, 2, 20, 10)};
  outer.children = {inner};
  ga004p01::resizeme(outer, r, 1);
  EXPECT_EQ(outer.children[0].width, 75);
  EXPECT_EQ(outer.children[0].children[0].width, 20);

  // resizeme2 goes no deeper than the control itself.
  ControlBox g2 = grid();
  ga004p01::resizeme2(g2, r, 1);
  EXPECT_EQ(g2.width, 300);
  EXPECT_EQ(g2.columnWidths, (std::vector<int>{100, 50}));
}

TEST(Rescale, StretchesAScreenToALargerDisplayOnly) {
  struct Case {
    FormPlace before;
    Display display;
    FormPlace after;
    int labelWidth;
  };
  const Case cases[] = {
      {{30, 40, 400, 300}, {800, 450}, {0, 0, 800, 450}, 200},    // ratios 2 and 1.5
      {{30, 40, 1000, 300}, {800, 900}, {30, 40, 1000, 300}, 100}, // narrower display: nothing, whatever the height
      {{30, 40, 800, 300}, {800, 900}, {30, 40, 800, 300}, 100},   // width ratio exactly 1: nothing
      {{30, 40, 0, 0}, {800, 900}, {30, 40, 0, 0}, 100},           // no size: nothing
  };
  for (const Case& c : cases) {
    ScreenBox s{c.before, {box(ControlKind::Label, 10, 10, 100, 20)}};
    ga004p01::rescale(s, c.display);
    EXPECT_EQ(s.place, c.after) << c.before.width << " on " << c.display.width;
    EXPECT_EQ(s.controls[0].width, c.labelWidth);
  }
}

struct PlaceCase {
  const char* what;
  std::function<void(ScreenBox&, const Display&)> place;
  FormPlace before;
  Display display;
  FormPlace after;
};

TEST(PlacingOperations, ScaleAgainstTheDesignSizeAndPlace) {
  const FormPlace parent{100, 50, 700, 450};
  auto topAndLeft = [&](ScreenBox& b, const Display& d) { ga004p01::setTOPandLEFT(parent, b, d); };
  auto centreOfParent = [&](ScreenBox& b, const Display& d) { ga004p01::setCentreofParent(parent, b, d); };
  auto centre = [](ScreenBox& b, const Display& d) { ga004p01::setCentre(b, d); };
  auto corner = [](ScreenBox& b, const Display& d) { ga004p01::setAbsTopandleft(b, d); };
  const Display twice{1530, 968};
  const Display design{765, 484};
  const Display small{700, 400};
  const FormPlace child{20, 30, 300, 200};
  const FormPlace wide{20, 30, 800, 200};
  const PlaceCase cases[] = {
      {"setTOPandLEFT twice", topAndLeft, child, twice, {145, 145, 600, 400}},
      {"setTOPandLEFT design", topAndLeft, child, design, child},
      {"setTOPandLEFT small", topAndLeft, child, small, child},
      {"setCentreofParent twice", centreOfParent, child, twice, {25, 50, 600, 400}},
      {"setCentreofParent wider than the parent", centreOfParent, wide, twice, {284, -35, 1600, 400}},
      {"setCentreofParent design", centreOfParent, child, design, {125, 200, 300, 200}},
      {"setCentre twice", centre, child, twice, {284, 465, 600, 400}},
      {"setCentre design, half a pixel rounded", centre, child, design, {142, 233, 300, 200}},
      {"setAbsTopandleft twice", corner, child, twice, {563, 925, 600, 400}},
      {"setAbsTopandleft wider than the display", corner, wide, twice, {563, 30, 1600, 400}},
      {"setAbsTopandleft design", corner, child, design, child},
  };
  for (const PlaceCase& c : cases) {
    ScreenBox s{c.before, {box(ControlKind::TextBox, 10, 12, 100, 20)}};
    c.place(s, c.display);
    EXPECT_EQ(s.place, c.after) << c.what;
    const bool scaled = c.display.width > ga004p01::kDesignWidth;
    EXPECT_EQ(s.controls[0].width, scaled ? 200 : 100) << c.what;
    EXPECT_EQ(s.controls[0].top, scaled ? 24 : 12) << c.what;
    EXPECT_EQ(s.controls[0].fontSize, scaled ? 10 : 9) << c.what;
  }
}

// A small screen of real widgets: a label, a list with two columns, a page
// frame with a grid on its page and an option group.
struct WidgetScreen {
  QWidget form;
  QLabel* label;
  QComboBox* combo;
  QTableWidget* grid;
  QRadioButton* option;
  WidgetScreen() {
    form.setObjectName("GA628S09");
    auto* top = new QVBoxLayout(&form);
    label = new QLabel("Type", &form);
    label->setObjectName("lblType");
    QFont f = label->font();
    f.setPointSize(9);
    label->setFont(f);
    combo = new QComboBox(&form);
    combo->setObjectName("TYPESx");
    combo->setProperty("columnWidths", "100,50");
    auto* tabs = new QTabWidget(&form);
    tabs->setObjectName("PGF1");
    auto* page = new QWidget;
    page->setObjectName("Page1");
    grid = new QTableWidget(3, 2, page);
    grid->setObjectName("GRD1");
    grid->setFont(f);
    grid->setColumnWidth(0, 80);
    grid->setColumnWidth(1, 40);
    grid->verticalHeader()->setDefaultSectionSize(20);
    (new QVBoxLayout(page))->addWidget(grid);
    tabs->addTab(page, "Page1");
    auto* group = new QGroupBox(&form);
    group->setObjectName("OG1");
    option = new QRadioButton("One", group);
    option->setObjectName("Option1");
    option->setFont(f);
    (new QHBoxLayout(group))->addWidget(option);
    for (QWidget* w : std::initializer_list<QWidget*>{label, combo, tabs, group}) top->addWidget(w);
    form.move(30, 20);
    form.resize(300, 200);
  }
};

TEST(PlacingWidgets, AScreensWidgetsAreScaledAndItIsCentred) {
  WidgetScreen s;
  const ScreenBox described = ga004p01::describe(s.form);
  ASSERT_EQ(described.controls.size(), 4u);
  EXPECT_EQ(described.controls[0].kind, ControlKind::Label);
  EXPECT_EQ(described.controls[1].kind, ControlKind::ComboBox);
  EXPECT_EQ(described.controls[2].kind, ControlKind::PageFrame);
  EXPECT_EQ(described.controls[2].children.at(0).kind, ControlKind::Page);
  EXPECT_EQ(described.controls[2].children.at(0).children.at(0).kind, ControlKind::Grid);
  EXPECT_EQ(described.controls[3].kind, ControlKind::ButtonGroup);
  const QRect labelBefore = s.label->geometry();

  testsupport::TestRuntime rt;
  rt->vars().set("scrwidth", xbase::Value(1530));
  rt->vars().set("scrheight", xbase::Value(968));
  const ScreenBox scaled = ga004p01::setCentre(rt.rt(), s.form);
  EXPECT_EQ(s.form.size(), QSize(600, 400));
  EXPECT_EQ(s.form.pos(), QPoint(465, 284));
  EXPECT_EQ(rt->vars().num("widthratio"), 2);
  EXPECT_EQ(rt->vars().num("heightratio"), 2);
  // The numbers for the controls that the layouts place...
  EXPECT_EQ(scaled.controls[0].width, labelBefore.width() * 2);
  EXPECT_EQ(scaled.controls[0].left, labelBefore.x() * 2);
  // ...and what the widgets take: fonts one step up (addtofont missing counts as 1),
  // the grid on the page its font x 2, the list's column widths.
  EXPECT_EQ(s.label->font().pointSize(), 10);
  EXPECT_EQ(s.option->font().pointSize(), 10);
  EXPECT_EQ(s.grid->font().pointSize(), 18);
  EXPECT_EQ(s.grid->columnWidth(0), 80) << "a grid on a page keeps its columns";
  EXPECT_EQ(s.combo->property("columnWidths").toString(), "200,100");
}

TEST(PlacingWidgets, OnTheDesignDisplayPlacingChangesNothingAndRescaleFillsIt) {
  WidgetScreen s;
  testsupport::TestRuntime rt;
  rt->vars().set("scrwidth", xbase::Value(765));
  rt->vars().set("scrheight", xbase::Value(484));
  rt->vars().set("addtofont", xbase::Value(3));
  ga004p01::setAbsTopandleft(rt.rt(), s.form);
  EXPECT_EQ(s.form.geometry().size(), QSize(300, 200));
  EXPECT_EQ(s.form.pos(), QPoint(30, 20));
  EXPECT_EQ(s.label->font().pointSize(), 9);
  ga004p01::rescale(rt.rt(), s.form);   // 765 / 300 is above 1: the screen fills the display
  EXPECT_EQ(s.form.size(), QSize(765, 484));
  EXPECT_EQ(s.form.pos(), QPoint(0, 0));
  EXPECT_EQ(s.label->font().pointSize(), 12);
}

}  // namespace
