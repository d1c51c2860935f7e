// The read-only browse windows: their columns by argument, the row they open
// on, no editing, and the column layout remembered from one opening to the next.
#include <gtest/gtest.h>

#include <QDialog>
#include <QHeaderView>
#include <QTableView>

#include "ga004p01/browse_viewer.h"
#include "support/core/db_builder.h"
#include "support/qt/qt_helpers.h"
#include "xbase/session.h"

namespace ga004p01 {
namespace {

using xbase::Value;

// Asks the model, not the header view, so the names come in the model's order even after a user
// has moved a column.
QStringList headers(const QTableView& view) {
  QStringList out;
  for (int c = 0; c < view.model()->columnCount(); ++c) out << view.model()->headerData(c, Qt::Horizontal).toString();
  return out;
}

TEST(BrowseLayouts, ColumnsByArgument) {
  EXPECT_EQ(plantBrowseLayout(3).columns, (std::vector<std::string>{"cultivar", "genus", "species", "subspecies", "colour"}));
  EXPECT_EQ(plantBrowseLayout(2).name, "ga001s02");
  EXPECT_EQ(plantBrowseLayout(2).columns, (std::vector<std::string>{"comname", "colour", "genus", "species", "cultivar"}));
  // These arguments have no layout of their own and share the full set of six columns.
  for (int other : {0, 1, 7})
    EXPECT_EQ(plantBrowseLayout(other).columns,
              (std::vector<std::string>{"genus", "species", "subspecies", "cultivar", "colour", "comname"}));
  EXPECT_EQ(genusBrowseLayout().columns, (std::vector<std::string>{"genus", "comname"}));
}

TEST(BrowseViewer, OpensOnTheCurrentRecordReadOnlyAndKeepsItsLayout) {
  testsupport::DbBuilder db;
  testsupport::CurrentFolder here(db.homeDir());
  testsupport::TestRuntime trt;
  trt.rt().vars().set("fipath", db.fipath());
  for (const char* c : {"Agave", "Rosa", "Salvia"}) db.add("plants", {{"genus", Value(c)}, {"comname", Value("x")}});
  xbase::WorkArea& plants = trt.rt().data().use(schema::tablePath(db.dbDir(), "plants"), "plants");
  // Puts the pointer on Rosa, the second of three records. Rows count from 0, so the window should
  // open on row 1.
  plants.go(2);

  // Set up before viewer is called, since the window takes control until it is closed and the
  // checks have to run while it is open.
  trt.screens().driveNext([](QWidget& w) {
    auto* view = testsupport::child<QTableView>(w, "grdBROWSE");
    ASSERT_TRUE(view);
    EXPECT_EQ(headers(*view), (QStringList{"comname", "colour", "genus", "species", "cultivar"}));
    EXPECT_EQ(view->model()->rowCount(), 3);
    EXPECT_EQ(view->currentIndex().row(), 1);
    EXPECT_EQ(view->model()->index(1, 2).data().toString().trimmed(), "Rosa");
    EXPECT_FALSE(view->model()->flags(view->model()->index(1, 2)) & Qt::ItemIsEditable);
    // The header addresses columns by their model number. Column 2, the genus, moves to the front
    // but stays number 2, so the next line widens the same column.
    view->horizontalHeader()->moveSection(2, 0);
    view->horizontalHeader()->resizeSection(2, 211);
    // Closes the window, which lets viewer return to the test.
    static_cast<QDialog&>(w).reject();
  }, "BROWSEGA001S02");
  viewer(trt.rt(), 2);
  // Browsing must not move the caller's record pointer.
  EXPECT_EQ(plants.recno(), 2u);
  EXPECT_TRUE(trt.rt().data().used("plants")) << "a table open before stays open";
  EXPECT_FALSE(trt.rt().data().used("gridlays"));

  trt.screens().driveNext([](QWidget& w) {
    auto* view = testsupport::child<QTableView>(w, "grdBROWSE");
    ASSERT_TRUE(view);
    // Number 2 is the genus again, shown at position 0, though this is a newly made window: the
    // layout was stored when the first one closed.
    EXPECT_EQ(view->horizontalHeader()->visualIndex(2), 0) << "the moved column stays moved";
    EXPECT_EQ(view->horizontalHeader()->sectionSize(2), 211);
    static_cast<QDialog&>(w).reject();
  });
  viewer(trt.rt(), 2);

  trt.screens().driveNext([](QWidget& w) {
    auto* view = testsupport::child<QTableView>(w, "grdBROWSE");
    ASSERT_TRUE(view);
    EXPECT_EQ(headers(*view), (QStringList{"genus", "comname"}));
    // The gendata table has no records, and the window has to open on it all the same.
    EXPECT_EQ(view->model()->rowCount(), 0);
    static_cast<QDialog&>(w).reject();
  }, "BROWSEGA001GEN");
  db.table("gendata");
  GENviewer(trt.rt(), 0);
  // Nobody had this table open before, so it is closed again, unlike plants above.
  EXPECT_FALSE(trt.rt().data().used("gendata"));
}

}  // namespace
}  // namespace ga004p01
