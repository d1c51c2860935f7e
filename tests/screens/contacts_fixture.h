// The supplier chooser GA628S03 and the gardener profile editor GA100S11 on
// a fixture database: the pot profile editor's environment (EditorFixture)
// with the host's month names, profiles added by the rows a test states, and
// a click on a row of a list as the mouse gives it.
#pragma once

#include <QListWidget>
#include <QTest>

#include "containers/gardener_rows.h"
#include "screens/ga100s11.h"
#include "screens/ga628s02_fixture.h"
#include "screens/ga628s03.h"

namespace testsupport {

class ContactsFixture : public EditorFixture {
 public:
  ContactsFixture() {
    runtime::Array mths(12);
    const char* names[] = {"January", "February", "March",     "April",   "May",      "June",
                           "July",    "August",   "September", "October", "November", "December"};
    for (int i = 0; i < 12; ++i) mths.at(i + 1) = xbase::Value(names[i]);
    v().setArray("mths", mths);
    v().set("dbversion", xbase::Value(6));
  }
  uint32_t addProfile(const GardenerRow& g) { return appendProfile(area("gardener"), g); }
  std::vector<std::string> records(const char* table, const std::vector<std::string>& fields) {
    return recordsOf(*this, table, fields);
  }

  std::unique_ptr<screens::GA628S03> chooser() {
    auto screen = std::make_unique<screens::GA628S03>(rt.rt());
    EXPECT_TRUE(screen->start());
    screen->show();
    QCoreApplication::processEvents();
    return screen;
  }
  // The editor on the profile in record `recno` of `gardener` (0 = adding).
  std::unique_ptr<screens::GA100S11> editor(const std::string& code, uint32_t recno = 0) {
    if (recno) area("gardener").go(recno);
    auto screen = std::make_unique<screens::GA100S11>(rt.rt(), recno == 0, code);
    EXPECT_TRUE(screen->start());
    return screen;
  }
};

// A mouse click on row `row` (1-based) of the list `name` of a shown screen.
inline void clickRow(const QWidget& screen, const char* name, int row) {
  auto* list = child<QListWidget>(screen, name);
  if (!list || row < 1 || row > list->count()) return;
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row - 1)).center());
}

}  // namespace testsupport
