// How the scaling and colouring operations see a screen's Qt widgets: each
// control's kind, named as the suite's forms name them, and the controls a
// screen, a page frame, a page, a container or a button group holds.
//
//   QTabWidget                 page frame; its pages are the tab pages
//   QGroupBox of buttons only  command or option group; it holds its buttons
//   QGroupBox, QFrame, QWidget container (when it holds controls)
//   QTableView                 grid
//   QComboBox, QListView       combo box, list box
//   QLabel, QLineEdit          label, text box
//   QAbstractButton            button (command button, check box, option button)
//
// Layouts are not controls: a control placed through nested layouts is still
// directly on the widget that owns the layouts.
#pragma once

#include <vector>

class QWidget;

namespace ga004p01 {

enum class ControlKind {
  Other, Label, TextBox, EditBox, Button, ComboBox, ListBox, Grid, PageFrame, Page, Container, ButtonGroup
};

ControlKind kindOf(const QWidget& control);

// The controls directly on `holder` in creation order: the pages of a page
// frame, the buttons of a button group, the child widgets of a screen, page or
// container (windows of their own left out).
std::vector<QWidget*> controlsOn(const QWidget& holder);

// True for the kinds that carry no font of their own (page frames, containers,
// button groups): their controls are given fonts one by one.
bool hasFont(ControlKind kind);

}  // namespace ga004p01
