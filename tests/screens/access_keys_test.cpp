// The keyboard's way to every button: on each screen every captioned button
// carries an access key (a letter marked with `&`, pressed with Alt), and no
// two buttons or field labels of one screen share one, so Alt+letter always
// reaches the one control the user sees underlined.
#include <QAbstractButton>
#include <QKeySequence>
#include <QLabel>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "screens/every_screen.h"
#include "screens/ga000s00.h"
#include "screens/ga000s01.h"
#include "screens/ga628s04.h"
#include "screens/gat01s01.h"

namespace {

using testsupport::ContactsFixture;
using testsupport::Shown;
using testsupport::everyScreen;

std::string describe(const QWidget& w, const QString& text) {
  return w.objectName().toStdString() + " \"" + text.toStdString() + "\"";
}

// A button with a caption, or a label that names a field, and Qt's own parts
// of a control (a spin box's arrows) left aside.
bool shownOwnControl(const QWidget& w, const QWidget& screen) {
  return w.isVisibleTo(&screen) && !w.objectName().isEmpty() && !w.objectName().startsWith("qt_");
}

// The faults a keyboard user would meet: a captioned button without an access
// key, and two controls of the screen answering the same Alt+letter.
std::vector<std::string> accessKeyFaults(const QWidget& screen) {
  std::vector<std::string> faults;
  std::map<QKeySequence, std::string> byKey;
  auto claim = [&](const QWidget& w, const QString& text) {
    const QKeySequence key = QKeySequence::mnemonic(text);
    if (key.isEmpty()) return false;
    auto [it, fresh] = byKey.emplace(key, describe(w, text));
    if (!fresh) faults.push_back(it->second + " and " + describe(w, text) + " share " + key.toString().toStdString());
    return true;
  };
  for (const QAbstractButton* b : screen.findChildren<QAbstractButton*>()) {
    if (!shownOwnControl(*b, screen) || b->text().isEmpty()) continue;   // a picture button is named by its tip
    if (!claim(*b, b->text())) faults.push_back(describe(*b, b->text()) + " has no access key");
  }
  for (const QLabel* l : screen.findChildren<QLabel*>())
    if (l->buddy() && shownOwnControl(*l, screen)) claim(*l, l->text());
  return faults;
}

TEST(AccessKeys, EveryButtonHasAKeyOfItsOwnOnItsScreen) {
  ContactsFixture f;
  for (Shown& s : everyScreen(f)) EXPECT_EQ(accessKeyFaults(*s.screen), std::vector<std::string>{}) << s.what;
}

// The screens opened from anywhere (help, tutorial, photo viewer, shutdown),
// each with every control it can show.
TEST(AccessKeys, TheFrameScreensHaveKeysOfTheirOwnToo) {
  ContactsFixture f;
  std::vector<Shown> screens;
  screens.push_back({"GA000S00", std::make_unique<screens::GA000S00>(f.rt.rt())});
  screens.push_back({"GA000S01", std::make_unique<screens::GA000S01>(f.rt.rt())});
  screens.push_back({"GA628S04", std::make_unique<screens::GA628S04>(f.rt.rt(), QString())});
  screens.push_back({"GAT01S01", std::make_unique<screens::GAT01S01>(f.rt.rt(), "GA628S01")});
  for (Shown& s : screens) {
    for (QWidget* w : s.screen->findChildren<QWidget*>()) w->setVisible(true);   // every mode at once
    EXPECT_EQ(accessKeyFaults(*s.screen), std::vector<std::string>{}) << s.what;
  }
}

}  // namespace
