// What a screen reader, or any tool on the accessibility bus, finds on each
// screen: every control has a name of its own (its caption, the label that
// names it, or its tool tip's words), every field and list is named by a
// label, and the Tab key visits the controls in the order a person reads the
// form's layout.
#include <QAccessible>
#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <algorithm>
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "screens/every_screen.h"

namespace {

using testsupport::ContactsFixture;
using testsupport::Shown;
using testsupport::everyScreen;

// The roles of the things a user works: buttons, boxes, fields and lists.
bool isControl(QAccessible::Role role) {
  switch (role) {
    case QAccessible::PushButton:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::List:
    case QAccessible::Table:
    case QAccessible::Tree:
    case QAccessible::Slider:
      return true;
    default:
      return false;
  }
}

// A field takes a value from the user or shows one, and a label names it.
bool isField(QAccessible::Role role) {
  return role == QAccessible::ComboBox || role == QAccessible::EditableText || role == QAccessible::SpinBox ||
         role == QAccessible::List || role == QAccessible::Table || role == QAccessible::Tree;
}

// The words of the labels that name the control (the labelled-by relation).
QString labelWords(QAccessibleInterface& control) {
  QStringList words;
  for (const auto& [other, relation] : control.relations(QAccessible::Label))
    if (other->role() == QAccessible::StaticText) words << other->text(QAccessible::Name);
  return words.join(' ');
}

// The name a screen reader says. A drop-down list reports its current entry
// as its name on Linux, and is read by its label instead.
QString spokenName(QAccessibleInterface& control) {
  if (control.role() == QAccessible::ComboBox) return labelWords(control);
  const QString name = control.text(QAccessible::Name);
  return name.isEmpty() ? labelWords(control) : name;
}

// The shown controls in the screen's accessibility tree; what lies inside a
// control (a list's rows, a spin box's text) belongs to it.
void collectControls(QAccessibleInterface& node, std::vector<QAccessibleInterface*>& out) {
  for (int i = 0; i < node.childCount(); ++i) {
    QAccessibleInterface* child = node.child(i);
    if (!child || child->state().invisible) continue;
    if (isControl(child->role())) out.push_back(child);
    else collectControls(*child, out);
  }
}

std::string nameOf(QAccessibleInterface* control) {
  return control->object() ? control->object()->objectName().toStdString() : std::string("?");
}

// Whether a label of the screen names `control` (QLabel::setBuddy). Qt
// reports that as a labelled-by relation for most fields, but not for lists.
bool hasLabel(const QWidget& screen, QAccessibleInterface& control) {
  for (const QLabel* label : screen.findChildren<QLabel*>())
    if (label->buddy() && label->buddy() == control.object()) return true;
  return false;
}

// The faults a screen reader user would meet: a control without a name, a
// field no label names, a name two controls share.
std::vector<std::string> namingFaults(QWidget& screen) {
  std::vector<QAccessibleInterface*> controls;
  collectControls(*QAccessible::queryAccessibleInterface(&screen), controls);
  std::vector<std::string> faults;
  std::map<QString, QAccessibleInterface*> byName;
  for (QAccessibleInterface* c : controls) {
    const QString name = spokenName(*c).simplified();
    const bool display = c->state().readOnly && !c->state().focusable;   // a value the screen shows
    if (name.isEmpty()) faults.push_back(nameOf(c) + " has no name");
    if (isField(c->role()) && !display && !hasLabel(screen, *c)) faults.push_back(nameOf(c) + " has no label");
    if (name.isEmpty()) continue;
    auto [it, fresh] = byName.emplace(name.toLower(), c);
    if (!fresh) faults.push_back(nameOf(it->second) + " and " + nameOf(c) + " are both \"" + name.toStdString() + "\"");
  }
  if (controls.empty()) faults.push_back("no controls found");
  return faults;
}

// A control that passes its focus on to a part of its own (the date picker to
// its text box) is one stop, named by the control.
bool isFocusProxyOfParent(const QWidget* w) { return w->parentWidget() && w->parentWidget()->focusProxy() == w; }

bool takesTab(const QWidget* w, const QWidget& screen) {
  return w->isVisibleTo(&screen) && (w->focusPolicy() & Qt::TabFocus) && !w->objectName().startsWith("qt_") &&
         !isFocusProxyOfParent(w);
}

// The widgets of `layout` in reading order: a box layout in its order, a grid
// row by row and each row from left to right, a widget's own layout where it stands.
void readingOrder(QLayout& layout, std::vector<QWidget*>& out) {
  std::vector<std::pair<std::pair<int, int>, QLayoutItem*>> items;
  auto* grid = qobject_cast<QGridLayout*>(&layout);
  for (int i = 0; i < layout.count(); ++i) {
    int row = 0, column = i, rowSpan = 0, columnSpan = 0;
    if (grid) grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
    items.push_back({{row, column}, layout.itemAt(i)});
  }
  std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [place, item] : items) {
    if (QWidget* w = item->widget()) {
      out.push_back(w);
      if (w->layout()) readingOrder(*w->layout(), out);
    } else if (QLayout* inner = item->layout()) {
      readingOrder(*inner, out);
    }
  }
}

std::vector<std::string> tabbable(const std::vector<QWidget*>& widgets, const QWidget& screen) {
  std::vector<std::string> names;
  for (QWidget* w : widgets)
    if (takesTab(w, screen)) names.push_back(w->objectName().toStdString());
  return names;
}

std::vector<std::string> tabOrder(QWidget& screen) {
  std::vector<QWidget*> chain;
  for (QWidget* w = screen.nextInFocusChain(); w && w != &screen; w = w->nextInFocusChain()) chain.push_back(w);
  return tabbable(chain, screen);
}

std::vector<std::string> layoutOrder(QWidget& screen) {
  std::vector<QWidget*> widgets;
  if (screen.layout()) readingOrder(*screen.layout(), widgets);
  return tabbable(widgets, screen);
}

TEST(Accessibility, EveryControlHasANameOfItsOwn) {
  ContactsFixture f;
  for (Shown& s : everyScreen(f)) EXPECT_EQ(namingFaults(*s.screen), std::vector<std::string>{}) << s.what;
}

TEST(Accessibility, TheTabKeyFollowsTheReadingOrder) {
  ContactsFixture f;
  for (Shown& s : everyScreen(f)) {
    const std::vector<std::string> order = layoutOrder(*s.screen);
    EXPECT_GT(order.size(), 3u) << s.what;
    EXPECT_EQ(tabOrder(*s.screen), order) << s.what;
  }
}

}  // namespace
