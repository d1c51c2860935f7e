// The pot profile editor GA628S02 on a fixture database: the browser's
// environment (BrowserFixture: session variables, the per-computer folder as
// the current folder) with the tables the editor reads open, as the browser
// leaves them, and helpers to reach the editor's controls by name.
#pragma once

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <memory>

#include "screens/browser_fixture.h"
#include "screens/ga628s02.h"

namespace testsupport {

class EditorFixture : public BrowserFixture {
 public:
  EditorFixture() {
    v().set("supplierCD", xbase::Value(0));
    openContainerTables();
    area("spevents");
    rt->data().near = true;
  }
  runtime::Variables& v() { return rt->vars(); }

  // Makes the editor (Init run); for changing, `pots` is put on `recno` first.
  std::unique_ptr<screens::GA628S02> adding(long long presetType = 0) {
    auto editor = std::make_unique<screens::GA628S02>(rt.rt(), true, std::string(), presetType);
    EXPECT_TRUE(editor->start());
    return editor;
  }
  std::unique_ptr<screens::GA628S02> changing(uint32_t recno, const std::string& picture = {}) {
    area("pots").go(recno);
    auto editor = std::make_unique<screens::GA628S02>(rt.rt(), false, picture, 0);
    EXPECT_TRUE(editor->start());
    return editor;
  }

  void addEvent(long long potcd, xbase::Date outdate, bool deleted = false) {
    xbase::WorkArea& events = area("spevents");
    events.append({{"potcd", xbase::Value(potcd)}, {"outdate", xbase::Value(outdate)}});
    if (deleted) deleteRecord("spevents", events.reccount());
  }
};

inline void type(const QWidget& screen, const char* name, const QString& text) {
  if (auto* e = qobject_cast<QLineEdit*>(findNamed(screen, name))) e->setText(text);
  else if (auto* p = qobject_cast<QPlainTextEdit*>(findNamed(screen, name))) p->setPlainText(text);
}
inline void pick(const QWidget& screen, const char* combo, int index) {
  if (auto* c = child<QComboBox>(screen, combo)) c->setCurrentIndex(index);
}
inline int picked(const QWidget& screen, const char* combo) {
  auto* c = child<QComboBox>(screen, combo);
  return c ? c->currentIndex() : -2;
}
inline QString text(const QWidget& screen, const char* name) {
  if (auto* e = qobject_cast<QLineEdit*>(findNamed(screen, name))) return e->text();
  if (auto* p = qobject_cast<QPlainTextEdit*>(findNamed(screen, name))) return p->toPlainText();
  return {};
}
inline void quantity(const QWidget& screen, int qty) {
  if (auto* s = child<QSpinBox>(screen, "qty")) s->setValue(qty);
}
// The three frost-proof boxes as "YND" letters, a dot for an unticked box.
inline std::string frostBoxes(const QWidget& screen) {
  std::string out;
  const char* names[] = {"chkYES", "chkNO", "chkDontKnow"};
  for (int i = 0; i < 3; ++i) {
    auto* box = child<QCheckBox>(screen, names[i]);
    out += box && box->isChecked() ? "YND"[i] : '.';
  }
  return out;
}

}  // namespace testsupport
