// Control kinds of Qt widgets; see control_kinds.h.
#include "ga004p01/control_kinds.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>

namespace ga004p01 {
namespace {

// Dialogs parented to the widget are child widgets too, hence the isWindow test.
std::vector<QWidget*> childWidgets(const QWidget& w) {
  std::vector<QWidget*> out;
  for (QWidget* c : w.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (!c->isWindow()) out.push_back(c);
  return out;
}

// An empty box gives false, so kindOf treats a group box without children as a container, not a
// button group.
bool onlyButtons(const QWidget& box) {
  const std::vector<QWidget*> children = childWidgets(box);
  if (children.empty()) return false;
  for (QWidget* c : children)
    if (!qobject_cast<QAbstractButton*>(c)) return false;
  return true;
}

bool isTabPage(const QWidget& w) {
  // A tab page's parent is the tab widget's stack, whose parent is the tab widget.
  const QWidget* stack = w.parentWidget();
  const QWidget* tabs = stack ? stack->parentWidget() : nullptr;
  auto* tabWidget = qobject_cast<const QTabWidget*>(tabs);
  // The parent test alone would also accept other grandchildren of the tab widget, such as buttons
  // inside its tab bar; indexOf confirms a real page.
  return tabWidget && tabWidget->indexOf(const_cast<QWidget*>(&w)) >= 0;
}

}  // namespace

// The order of the tests decides the kind. A page that is a plain QWidget would otherwise end as a
// container, so isTabPage comes before the container tests; a table view used directly as a page
// is still a Grid, because the specific classes are tested first.
ControlKind kindOf(const QWidget& c) {
  if (qobject_cast<const QTabWidget*>(&c)) return ControlKind::PageFrame;
  if (qobject_cast<const QTableView*>(&c)) return ControlKind::Grid;
  if (qobject_cast<const QListView*>(&c)) return ControlKind::ListBox;
  if (qobject_cast<const QComboBox*>(&c)) return ControlKind::ComboBox;
  if (qobject_cast<const QLineEdit*>(&c)) return ControlKind::TextBox;
  if (qobject_cast<const QTextEdit*>(&c) || qobject_cast<const QPlainTextEdit*>(&c)) return ControlKind::EditBox;
  if (qobject_cast<const QLabel*>(&c)) return ControlKind::Label;
  if (qobject_cast<const QAbstractButton*>(&c)) return ControlKind::Button;
  if (isTabPage(c)) return ControlKind::Page;
  if (qobject_cast<const QGroupBox*>(&c)) return onlyButtons(c) ? ControlKind::ButtonGroup : ControlKind::Container;
  // The class name is compared exactly, as nearly every widget derives from QWidget and a cast
  // would match them all. A frame without children, such as a separator line, falls through to
  // Other.
  const char* cls = c.metaObject()->className();
  if ((qstrcmp(cls, "QWidget") == 0 || qstrcmp(cls, "QFrame") == 0) && !childWidgets(c).empty())
    return ControlKind::Container;
  return ControlKind::Other;
}

std::vector<QWidget*> controlsOn(const QWidget& holder) {
  // A tab widget's direct children are its stack and tab bar, so pages are taken by index, which
  // also gives them in tab order.
  if (auto* tabs = qobject_cast<const QTabWidget*>(&holder)) {
    std::vector<QWidget*> pages;
    for (int i = 0; i < tabs->count(); ++i) pages.push_back(tabs->widget(i));
    return pages;
  }
  return childWidgets(holder);
}

// Lists the exceptions, so a kind added to the enum counts as having a font unless it is named
// here. Page and Other give true.
bool hasFont(ControlKind kind) {
  return kind != ControlKind::PageFrame && kind != ControlKind::Container && kind != ControlKind::ButtonGroup;
}

}  // namespace ga004p01
