// The container browser on a fixture database: the two folders of
// PotsFixture with the host's session variables set, the per-computer folder
// made the current folder, a `proglog` row for GA628, and a stand-in for the
// host's main form whose shortcut menu answers with a chosen entry.
#pragma once

#include <QDir>
#include <QObject>
#include <QStringList>
#include <memory>

#include "containers/pots_fixture.h"
#include "screens/ga628s01.h"

namespace testsupport {

// The host's main form, answering its shortcut menu (`objmainform.shortMenu.ShowMenu`)
// with a chosen entry.
class FakeMainForm : public QObject {
  Q_OBJECT
 public:
  Q_INVOKABLE int showShortMenu(QStringList entries) {
    offered = entries;
    ++calls;
    return answer;
  }
  int answer = 0;
  int calls = 0;
  QStringList offered;
};

class BrowserFixture : public PotsFixture {
 public:
  explicit BrowserFixture(double okversion = 6) : saved_(QDir::currentPath()) {
    QDir::setCurrent(QString::fromStdString(home.path()));
    runtime::Variables& v = rt->vars();
    v.set("fipath", xbase::Value(db.path() + "/"));
    v.set("datefmt", xbase::Value("BRITISH"));
    v.set("puverstext", xbase::Value("Pro"));
    v.set("tutison", xbase::Value(false));
    v.setObject("objmainform", &mainForm);
    if (okversion >= 0) {
      xbase::WorkArea& log = rt->data().use(schema::tablePath(home.path(), "proglog"), "proglog");
      log.append({{"progname", xbase::Value("GA628")}, {"fversion", xbase::Value(okversion)},
                  {"okversion", xbase::Value(okversion)}});
      rt->data().close("proglog");
    }
  }
  ~BrowserFixture() { QDir::setCurrent(saved_); }

  // Opens the browser (Load and Init); the caller adds its rows first.
  std::unique_ptr<screens::GA628S01> open() {
    auto browser = std::make_unique<screens::GA628S01>(rt.rt());
    EXPECT_TRUE(browser->start());
    return browser;
  }

  FakeMainForm mainForm;
  FakeMainForm* menu = &mainForm;

 private:
  QString saved_;
};

}  // namespace testsupport
