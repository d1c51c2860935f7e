// The browser's history panel HSTx: rebuilt whenever a container row is
// selected, with its last row selected; the placeholder for the "None" row
// and for a container without events; filters that do not show a row leave it
// alone; and a layout in which no text is cut off.
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListView>
#include <QAbstractButton>

#include <gtest/gtest.h>

#include "screens/browser_fixture.h"
#include "screens/ga628s01.h"

namespace {

using testsupport::BrowserFixture;
using testsupport::child;
using testsupport::selectRow;
using xbase::Date;
using xbase::Value;

QStringList historyRows(const QWidget& browser) { return testsupport::listRows(browser, "HSTx"); }
int historyCurrent(const QWidget& browser) { return testsupport::currentRow(browser, "HSTx"); }

const QString kSeparator(60, '-');

// Two containers of type Trough: "A trough" (code 1) with two events, the
// later-dated one recorded first; "B trough" (code 2) without events.
void addRows(BrowserFixture& f) {
  f.addType(1, "Trough");
  f.addType(2, "Basket");
  f.addPot({.potcd = 1, .potTypeNo = 1, .potde = "A trough"});
  f.addPot({.potcd = 2, .potTypeNo = 1, .potde = "B trough"});
  f.area("plants").append({{"plantno", Value(10)}, {"genus", Value("Rosa")}, {"species", Value("gallica")},
                           {"genuscd", Value(1)}, {"speciescd", Value(1)}});
  f.area("specimen").append({{"plantno", Value(10)}, {"specimenno", Value(1)}, {"specimende", Value("By the wall")},
                             {"gardref", Value("R1")}});
  xbase::WorkArea& ev = f.area("spevents");
  ev.append({{"potcd", Value(1)}, {"plantno", Value(10)}, {"specimenno", Value(1)},
             {"eventdt", Value(Date::fromYmd(2024, 3, 1))}});
  ev.append({{"potcd", Value(1)}, {"plantno", Value(10)}, {"specimenno", Value(1)},
             {"eventdt", Value(Date::fromYmd(2021, 4, 2))}, {"outdate", Value(Date::fromYmd(2023, 9, 30))}});
}

const QStringList kHistoryOfA{"From 01/03/2024 to NOW",
                              "Rosa gallica",
                              "  By the wall : R1" + QString(18, ' '),
                              kSeparator,
                              "From 02/04/2021 to 30/09/2023",
                              "Rosa gallica",
                              "  By the wall : R1" + QString(18, ' '),
                              kSeparator};

TEST(HistoryPanel, AnEmptyTableShowsThePlaceholder) {
  BrowserFixture f;
  auto browser = f.open();
  EXPECT_EQ(historyRows(*browser), QStringList{"No History for this pot"});
  EXPECT_EQ(historyCurrent(*browser), 1);
  EXPECT_EQ(f.rt->vars().array("HST").rows(), 1);
}

TEST(HistoryPanel, RebuiltOnEverySelectionWithTheLastRowSelected) {
  BrowserFixture f;
  addRows(f);
  auto browser = f.open();
  EXPECT_EQ(historyRows(*browser), kHistoryOfA) << "Init shows the first container with its history";
  EXPECT_EQ(historyCurrent(*browser), kHistoryOfA.size());
  EXPECT_EQ(f.rt->vars().array("HST").rows(), kHistoryOfA.size());

  selectRow(*browser, 2);
  EXPECT_EQ(historyRows(*browser), QStringList{"No History for this pot"});
  EXPECT_EQ(historyCurrent(*browser), 1);
  selectRow(*browser, 1);
  EXPECT_EQ(historyRows(*browser), kHistoryOfA);
  EXPECT_EQ(historyCurrent(*browser), kHistoryOfA.size());
}

TEST(HistoryPanel, AFilterKeepsTheShownHistoryUntilTheNoneRowIsSelected) {
  BrowserFixture f;
  addRows(f);
  auto browser = f.open();
  auto* types = child<QComboBox>(*browser, "pottypesx");
  types->setCurrentIndex(1);   // Basket: no container, the list shows "None"
  emit types->activated(1);
  EXPECT_EQ(historyRows(*browser), kHistoryOfA);
  selectRow(*browser, 1);
  EXPECT_EQ(historyRows(*browser), QStringList{"No History for this pot"});
  EXPECT_EQ(f.rt->vars().array("HST").at(1, 2).asInt(), 999999999);
}

// Every visible label, button and list gets the room its text asks for and
// lies inside the form. With POTS_SCREENSHOTS set, the browser is also saved
// there as GA628S01.png.
TEST(HistoryPanel, NoTextOfTheBrowserIsCutOff) {
  BrowserFixture f;
  addRows(f);
  auto browser = f.open();
  browser->show();
  browser->adjustSize();
  QApplication::processEvents();
  for (QWidget* w : browser->findChildren<QWidget*>()) {
    if (!w->isVisible() || w->objectName() == "windowshade" || w->objectName().isEmpty()) continue;
    if (!qobject_cast<QLabel*>(w) && !qobject_cast<QAbstractButton*>(w) && !qobject_cast<QListView*>(w) &&
        !qobject_cast<QComboBox*>(w))
      continue;
    const QSize need = w->minimumSizeHint();
    EXPECT_GE(w->width(), need.width()) << w->objectName().toStdString();
    EXPECT_GE(w->height(), need.height()) << w->objectName().toStdString();
    EXPECT_TRUE(browser->rect().contains(QRect(w->mapTo(browser.get(), QPoint(0, 0)), w->size())))
        << w->objectName().toStdString();
  }
  auto* hst = child<QListView>(*browser, "HSTx");
  for (const QString& row : historyRows(*browser))
    EXPECT_LE(hst->fontMetrics().horizontalAdvance(row), hst->viewport()->width()) << row.toStdString();
  const QByteArray dir = qgetenv("POTS_SCREENSHOTS");
  if (!dir.isEmpty()) {
    EXPECT_TRUE(browser->grab().save(QDir(QString::fromLocal8Bit(dir)).filePath("GA628S01.png")));
  }
  browser->close();
}

}  // namespace
