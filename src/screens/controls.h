// Small builders for the screens' controls. Every control carries the suite's
// name as its objectName, by which the caption walk, the scaling rules and the
// tests find it, and a name for screen readers and the accessibility bus: its
// caption, the label that names it, or the words of its tool tip.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace screens {

template <class W>
W* named(W* widget, const char* name) {
  widget->setObjectName(name);
  return widget;
}

// The tool tip says what the control does, and its words are the control's
// accessible name: for a picture button, or a caption that alone does not
// tell two controls apart ("Clear", "Edit").
template <class W>
W* tipped(W* widget, const char* tip) {
  widget->setToolTip(tip);
  widget->setAccessibleName(tip);
  return widget;
}

inline QPushButton* button(QWidget* parent, const char* name, const char* text) {
  return named(new QPushButton(text, parent), name);
}
inline QPushButton* button(QWidget* parent, const char* name, const char* text, const char* tip) {
  return tipped(button(parent, name, text), tip);
}

// A button that shows a picture (set by the caller) instead of a caption.
inline QToolButton* pictureButton(QWidget* parent, const char* name, const char* tip) {
  return tipped(named(new QToolButton(parent), name), tip);
}

inline QLabel* label(QWidget* parent, const char* name, const char* text) {
  return named(new QLabel(text, parent), name);
}
// A label that names `field` (its buddy): screen readers read the field by the
// label's words, in whichever language the captions are.
inline QLabel* label(QWidget* parent, const char* name, const char* text, QWidget* field) {
  QLabel* l = label(parent, name, text);
  l->setBuddy(field);
  return l;
}

// A read-only text box that takes no focus (a value the screen shows).
inline QLineEdit* readOnly(QWidget* parent, const char* name) {
  auto* e = named(new QLineEdit(parent), name);
  e->setReadOnly(true);
  e->setFocusPolicy(Qt::NoFocus);
  return e;
}

// The line at the top of an editing screen that says what it is doing
// ("Adding a Pot profile"): read-only, bold, without the box of a field.
inline QLineEdit* modeText(QWidget* parent) {
  QLineEdit* e = readOnly(parent, "modemsg");
  e->setAccessibleName("Mode");
  e->setFrame(false);
  QFont bold = e->font();
  bold.setBold(true);
  e->setFont(bold);
  QPalette colours = e->palette();
  colours.setColor(QPalette::Base, colours.color(QPalette::Window));
  e->setPalette(colours);
  return e;
}

}  // namespace screens
