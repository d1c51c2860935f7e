// Small builders for the screens' controls. Every control carries the suite's
// name as its objectName, by which the caption walk, the scaling rules and the
// tests find it.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace screens {

template <class W>
W* named(W* widget, const char* name) {
  widget->setObjectName(name);
  return widget;
}

inline QPushButton* button(QWidget* parent, const char* name, const char* text) {
  return named(new QPushButton(text, parent), name);
}

inline QLabel* label(QWidget* parent, const char* name, const char* text) {
  return named(new QLabel(text, parent), name);
}

// A read-only text box that takes no focus (a value the screen shows).
inline QLineEdit* readOnly(QWidget* parent, const char* name) {
  auto* e = named(new QLineEdit(parent), name);
  e->setReadOnly(true);
  e->setFocusPolicy(Qt::NoFocus);
  return e;
}

}  // namespace screens
