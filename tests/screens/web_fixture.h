// The web browser GA100S33 and the screens around it on a fixture database:
// the pot profile editor's environment (EditorFixture), a plant on which
// `plants` stands, the per-computer `sebits` and `surfbord` of the current
// folder, and a local web server for the searches.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QWebEngineView>
#include <memory>

#include "screens/ga100s33.h"
#include "screens/ga628s02_fixture.h"
#include "screens/local_web_server.h"

namespace testsupport {

// The plant's common name (it has no genus, so the name is the common name):
// blanks, "&", "#", "/", an apostrophe and letters outside ASCII.
inline const QString kPlantName = QString::fromUtf8("Rose 'Félicité & Perpétue' #2 / x");

class WebFixture : public EditorFixture {
 public:
  WebFixture() {
    area("plants").append({{"plantno", xbase::Value(1)}, {"comname", xbase::Value(*runtime::fromQt(kPlantName))}});
    area("plants").go(1);
  }
  // The per-computer table `name` of the current folder, open under its own name.
  xbase::WorkArea& local(const char* name) {
    if (!rt->data().used(name)) rt->data().use(schema::tablePath(home.path(), name), name);
    return rt->data().area(name);
  }
  void addEngine(const std::string& name, const std::string& sebit1, bool main = false, const std::string& sebit2 = {}) {
    local("sebits").append({{"serchengin", xbase::Value(name)}, {"sebit1", xbase::Value(sebit1)},
                            {"sebit2", xbase::Value(sebit2)}, {"main", xbase::Value(main)}});
  }
  std::string base() const { return server.base().toStdString(); }
  // Opens the browser on the plant (Init run, shown), the local tables closed first.
  std::unique_ptr<screens::GA100S33> openBrowser(const char* which = "MY") {
    for (const char* name : {"sebits", "surfbord"}) rt->data().close(name);
    auto s = std::make_unique<screens::GA100S33>(rt.rt(), which);
    EXPECT_TRUE(s->start());
    s->show();
    return s;
  }
  // The status line: label and box.
  static QString status(const QWidget& s) { return child<QLabel>(s, "lblStatmsg")->text(); }
  static QString statusText(const QWidget& s) { return child<QLineEdit>(s, "statmsg")->text(); }
  // Waits until the page has loaded (or failed) with `label` in the status line.
  static bool settled(const QWidget& s, const QString& label = "Completed") {
    return waitFor([&] { return status(s) == label; });
  }
  // The surfboard text as stored in the first record.
  std::string surfboardText() {
    xbase::WorkArea& board = local("surfbord");
    board.goTop();
    std::string text = board.eof() ? "<no record>" : board.getString("surfdata");
    rt->data().close("surfbord");
    return text;
  }

  LocalWebServer server;
};

}  // namespace testsupport
