// The container list driven by the keyboard: arrows, Home, End and the Page
// keys select a row as a click does, so the history panel follows the
// highlighted container and "Edit" opens that same container.
#include <QAccessible>
#include <QKeySequence>
#include <QListView>
#include <QTest>

#include <gtest/gtest.h>

#include "screens/ga628s01.h"
#include "screens/ga628s02_fixture.h"

namespace {

using testsupport::BrowserFixture;
using testsupport::child;
using xbase::Value;

constexpr int kPots = 12;

// Containers "Pot 01" to "Pot 12" of one type, listed in that order; each has
// one event with a specimen of its own, "Specimen 01" to "Specimen 12".
void addPots(BrowserFixture& f) {
  f.addType(1, "Trough");
  f.area("plants").append({{"plantno", Value(10)}, {"genus", Value("Rosa")}, {"genuscd", Value(1)}});
  for (int i = 1; i <= kPots; ++i) {
    const std::string n = (i < 10 ? "0" : "") + std::to_string(i);
    f.addPot({.potcd = i, .potTypeNo = 1, .potde = "Pot " + n, .qty = 1});
    f.area("specimen").append({{"plantno", Value(10)}, {"specimenno", Value(i)},
                               {"specimende", Value("Specimen " + n)}, {"gardref", Value("G")}});
    f.area("spevents").append({{"potcd", Value(i)}, {"plantno", Value(10)}, {"specimenno", Value(i)},
                               {"eventdt", Value(xbase::Date::fromYmd(2024, 1, i))}});
  }
}

// The number of the container whose history the panel shows, from its specimen line.
int historyOf(const QWidget& browser) {
  for (const QString& row : testsupport::listRows(browser, "HSTx"))
    if (row.startsWith("  Specimen ")) return row.mid(11, 2).toInt();
  return 0;
}

TEST(BrowserKeyboard, MovingTheSelectionShowsTheHighlightedContainer) {
  BrowserFixture f;
  addPots(f);
  auto browser = f.open();
  browser->resize(browser->sizeHint());
  browser->show();
  auto* list = child<QListView>(*browser, "BMindx");
  ASSERT_NE(list, nullptr);
  list->setFocus();
  list->setFixedHeight(list->sizeHintForRow(0) * 5 + 2 * list->frameWidth());   // a page is some five rows
  QApplication::processEvents();
  ASSERT_EQ(historyOf(*browser), 1);

  struct Step {
    Qt::Key key;
    int row;   // 0: a row after the one before (the Page keys move by what fits)
  } steps[] = {{Qt::Key_Down, 2}, {Qt::Key_Down, 3}, {Qt::Key_Up, 2},     {Qt::Key_End, kPots},
               {Qt::Key_Home, 1}, {Qt::Key_PageDown, 0}, {Qt::Key_PageUp, 1}, {Qt::Key_End, kPots}};
  int before = 1;
  for (const Step& s : steps) {
    QTest::keyClick(list, s.key);
    const std::string key = QKeySequence(s.key).toString().toStdString();
    const int row = testsupport::currentRow(*browser, "BMindx");
    if (s.row) EXPECT_EQ(row, s.row) << key;
    else EXPECT_GT(row, before) << key;
    EXPECT_EQ(historyOf(*browser), row) << key << ": the history follows the selection";
    EXPECT_EQ(f.rt->data().area("pots").recno(), static_cast<uint32_t>(row)) << key;
    EXPECT_EQ(browser->property("lastBMX").toInt(), row) << key;
    before = row;
  }

  QTest::keyClick(list, Qt::Key_Up);
  std::string opened;
  f.rt.screens().driveNext([&](QWidget& editor) {
    opened = testsupport::text(editor, "potde").toStdString();
    testsupport::click(editor, "cmdClose");
  }, "GA628S02");
  testsupport::click(*browser, "cmdEDIT");
  EXPECT_EQ(opened, "Pot 11");
  EXPECT_EQ(historyOf(*browser), 11);
  browser->close();
}

TEST(BrowserKeyboard, BothListsAreNamedByTheirLabels) {
  BrowserFixture f;
  auto browser = f.open();
  for (auto [list, name] : {std::pair{"BMindx", "Containers in this database"}, std::pair{"HSTx", "Container History"}}) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(child<QWidget>(*browser, list));
    ASSERT_NE(a, nullptr) << list;
    EXPECT_EQ(a->text(QAccessible::Name), name) << list;
  }
}

}  // namespace
