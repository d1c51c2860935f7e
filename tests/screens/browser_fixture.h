// The container browser on a fixture database: the two folders of
// PotsFixture with the rest of the host's session variables set, the per-computer folder
// made the current folder, a `proglog` row for GA628, and a stand-in for the
// host's main form whose shortcut menu answers with a chosen entry and whose
// hyperlink opener notes the addresses.
#pragma once

#include <QAbstractButton>
#include <QComboBox>
#include <QAbstractItemView>
#include <QObject>
#include <QStringList>
#include <memory>

#include "support/qt/pots_fixture.h"
#include "runtime/host_services.h"
#include "runtime/text.h"
#include "support/core/db_builder.h"
#include "screens/ga628s01.h"

namespace testsupport {

// The host's main form, answering its shortcut menu (`objmainform.shortMenu.ShowMenu`)
// with a chosen entry and noting the addresses given to its hyperlink opener
// (`objmainform.hypug`).
class FakeMainForm : public QObject, public runtime::HostServices {
  Q_OBJECT
 public:
  int showShortMenu(const std::vector<std::string>& entries) override {
    offered.clear();
    for (const std::string& e : entries) offered << runtime::toQt(e);
    ++calls;
    return answer;
  }
  bool openHyperlink(const std::string& address) override {
    opened << runtime::toQt(address);
    return true;
  }
  int answer = 0;
  int calls = 0;
  QStringList offered;
  QStringList opened;
};

class BrowserFixture : public PotsFixture {
 public:
  explicit BrowserFixture(double okversion = 6) : current_(home.path()) {
    runtime::Variables& v = rt->vars();
    v.set("datefmt", xbase::Value("BRITISH"));
    v.set("puverstext", xbase::Value("Pro"));
    v.set("tutison", xbase::Value(false));
    v.setObject("objmainform", &mainForm);
    rt->setHostServices(&mainForm);
    if (okversion >= 0) {
      xbase::WorkArea& log = rt->data().use(schema::tablePath(home.path(), "proglog"), "proglog");
      log.append({{"progname", xbase::Value("GA628")}, {"fversion", xbase::Value(okversion)},
                  {"okversion", xbase::Value(okversion)}});
      rt->data().close("proglog");
    }
  }
  // Opens the browser (Load and Init); the caller adds its rows first.
  std::unique_ptr<screens::GA628S01> open() {
    auto browser = std::make_unique<screens::GA628S01>(rt.rt());
    EXPECT_TRUE(browser->start());
    return browser;
  }

  FakeMainForm mainForm;
  FakeMainForm* menu = &mainForm;

 private:
  CurrentFolder current_;
};

// Driving the screens as the user does: a click on a button, a pick in a
// drop-down list (its `activated` signal, as a mouse pick gives), a click on
// a row (1-based) of the container list (the press makes it the current row,
// then the view reports the click), and the rows a list shows with its
// current row (1-based, 0 for none) and that row's text.
inline void click(const QWidget& screen, const char* name) {
  if (auto* b = child<QAbstractButton>(screen, name)) b->click();
}
inline void choose(const QWidget& screen, const char* combo, int index) {
  auto* c = child<QComboBox>(screen, combo);
  if (!c) return;
  c->setCurrentIndex(index);
  emit c->activated(index);
}
inline void selectRow(const QWidget& browser, int row) {
  auto* l = child<QAbstractItemView>(browser, "BMindx");
  if (!l) return;
  const QModelIndex index = l->model()->index(row - 1, 0);
  l->setCurrentIndex(index);
  emit l->clicked(index);
}
inline QStringList listRows(const QWidget& screen, const char* list) {
  auto* l = child<QAbstractItemView>(screen, list);
  QStringList out;
  for (int i = 0; l && i < l->model()->rowCount(); ++i) out << l->model()->index(i, 0).data().toString();
  return out;
}
inline int currentRow(const QWidget& screen, const char* list) {
  auto* l = child<QAbstractItemView>(screen, list);
  return l && l->currentIndex().isValid() ? l->currentIndex().row() + 1 : 0;
}
inline QString currentText(const QWidget& screen, const char* list) {
  auto* l = child<QAbstractItemView>(screen, list);
  return l ? l->currentIndex().data().toString() : QString();
}

}  // namespace testsupport
