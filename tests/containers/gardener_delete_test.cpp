// Deleting a gardener profile: the dependants of each code (garden areas and
// their plants, a supplier's plants to buy and catalogues, reviews, the
// web-site tables), tables an older database lacks left out, the profile
// kept when a dependant cannot be deleted, and the questions by code.
#include "containers/gardener_delete.h"
#include "containers/field_text.h"

#include <QDir>

#include <gtest/gtest.h>

#include "containers/gardener_rows.h"

namespace {

using testsupport::GardenerFixture;

// A gardener (20) with two areas and their plants, a supplier (21) with an
// area under profile 3 and catalogue entries, and reviews by both.
void addDependants(GardenerFixture& f) {
  f.addProfile({.grno = 3, .code = "P", .first = "Plants to Buy"});
  f.addProfile({.grno = 20, .code = "G", .first = "Tom", .surname = "Ash"});
  f.addProfile({.grno = 21, .code = "P", .first = "Hillside"});
  f.addArea(20, 1, "Allotment");
  f.addArea(20, 2, "Front");
  f.addArea(3, 1, "Hillside");
  f.addArea(3, 2, "Other supplier");
  f.addArea(1, 1, "Patio");
  f.addGarden(20, 1, 7);
  f.addGarden(20, 2, 8);
  f.addGarden(3, 1, 9);
  f.addGarden(3, 2, 10);
  f.addGarden(1, 1, 11);
  for (long long supp : {21, 22}) f.area("catalogs").append({{"suppno", xbase::Value(supp)}});
  for (long long revuer : {20, 21}) {
    f.area("reviews").append({{"revuer", xbase::Value(revuer)}});
    f.area("revucds").append({{"revuer", xbase::Value(revuer)}});
  }
}

// The records of `table` in record order: "*" deleted, "-" not.
std::string deletedOf(GardenerFixture& f, const char* table) {
  std::string marks;
  f.eachRecord(table, [&](const xbase::WorkArea& a) { marks += a.isDeleted() ? '*' : '-'; });
  return marks;
}

TEST(GardenerDelete, EachCodeTakesItsDependantsAndThenTheProfile) {
  struct Case {
    const char* what;
    long long grno;
    const char* code;
    const char* osuppname;
    double dbversion;
    // deleted marks per table, record order
    const char *gardener, *gnareas, *gardens, *catalogs, *reviews;
  } cases[] = {
      {"gardener with areas", 20, "G", "Tom", 6, "-*-", "**---", "**---", "--", "*-"},
      {"supplier with an area", 21, "P", "Hillside", 6, "--*", "--*--", "--*--", "*-", "-*"},
      {"supplier with no area", 21, "P", "Someone else", 6, "--*", "-----", "-----", "*-", "-*"},
      {"old database keeps its reviews", 20, "G", "Tom", 2, "-*-", "**---", "**---", "--", "--"},
  };
  for (const Case& c : cases) {
    GardenerFixture f;
    addDependants(f);
    f.rt->vars().set("dbversion", xbase::Value(c.dbversion));
    ASSERT_TRUE(containers::deleteGardener(f.rt.rt(), c.grno, c.code, containers::padTo(c.osuppname, 40))) << c.what;
    EXPECT_EQ(deletedOf(f, "gardener"), c.gardener) << c.what;
    EXPECT_EQ(deletedOf(f, "gnareas"), c.gnareas) << c.what;
    EXPECT_EQ(deletedOf(f, "gardens"), c.gardens) << c.what;
    EXPECT_EQ(deletedOf(f, "catalogs"), c.catalogs) << c.what;
    EXPECT_EQ(deletedOf(f, "reviews"), c.reviews) << c.what;
    EXPECT_EQ(deletedOf(f, "revucds"), c.reviews) << c.what;
  }
}

// Tables an older database lacks are left out; the web-site tables are walked
// only when wsGApics is in `pathinuse`. Tables the delete opened are closed again.
TEST(GardenerDelete, MissingTablesAreLeftOutAndOpenedOnesClosed) {
  for (bool webSite : {true, false}) {
    GardenerFixture f;
    addDependants(f);
    const char* opened[] = {"catalogs", "reviews", "revucds", "gardens", "gnareas"};
    for (const char* table : opened) f.rt->data().close(table);
    QDir db(QString::fromStdString(f.db.path()));
    for (const char* table : {"catalogs", "revucds"}) ASSERT_TRUE(db.remove(QString::fromStdString(schema::fileName(table))));
    f.rt->vars().set("pathinuse", xbase::Value(f.home.path() + "/"));
    const char* webTables[] = {"wsGApics", "wsPlpics", "wsurls"};
    for (const char* table : webTables) {
      if (!webSite && std::string(table) == "wsGApics") continue;
      schema::createTable(f.home.path(), table);
      f.rt->data().use(schema::tablePath(f.home.path(), table), table).append({{"revuer", xbase::Value(21)}});
      f.rt->data().close(table);
    }
    ASSERT_TRUE(containers::deleteGardener(f.rt.rt(), 21, "P", containers::padTo("Hillside", 40))) << webSite;
    for (const char* table : opened) EXPECT_FALSE(f.rt->data().used(table)) << table;
    for (const char* table : webTables) EXPECT_FALSE(f.rt->data().used(table)) << table;
    EXPECT_EQ(deletedOf(f, "gardener"), "--*");
    EXPECT_EQ(deletedOf(f, "reviews"), "-*");
    EXPECT_EQ(deletedOf(f, "gnareas"), "--*--");
    EXPECT_EQ(deletedOf(f, "gardens"), "--*--");
    // The web-site records go only when wsGApics is there.
    xbase::Session::SettingsGuard guard(f.rt->data());
    f.rt->data().deleted = false;
    for (const char* table : webTables) {
      if (!webSite && std::string(table) == "wsGApics") continue;
      xbase::WorkArea& ws = f.rt->data().use(schema::tablePath(f.home.path(), table), table);
      ws.goTop();
      EXPECT_EQ(ws.isDeleted(), webSite) << table;
      f.rt->data().close(table);
    }
  }
}

// A dependant that cannot be deleted (the table is read-only here) stops the
// delete with the engine's error before the profile goes.
TEST(GardenerDelete, AFailureLeavesTheProfileInPlace) {
  GardenerFixture f;
  addDependants(f);
  f.rt->data().close("catalogs");
  f.rt->data().use(schema::tablePath(f.db.path(), "catalogs"), "catalogs", xbase::OpenMode::ReadOnly);
  EXPECT_THROW(containers::deleteGardener(f.rt.rt(), 21, "P", containers::padTo("Hillside", 40)), xbase::Error);
  EXPECT_EQ(deletedOf(f, "gardener"), "---");
}

TEST(GardenerDelete, AProfileAlreadyGoneIsReportedAfterItsDependants) {
  GardenerFixture f;
  addDependants(f);
  f.deleteRecord("gardener", 2);
  EXPECT_FALSE(containers::deleteGardener(f.rt.rt(), 20, "G", "Tom"));
  EXPECT_EQ(deletedOf(f, "gnareas"), "**---");
}

TEST(GardenerDelete, TheQuestionByCode) {
  EXPECT_EQ(containers::deleteQuestion("G"),
            "If you continue with this delete operation:-\rAll Garden Area details etc will also be deleted\r"
            "You will lose all references to plants in this garden\rDo you wish to delete this record?");
  EXPECT_EQ(containers::deleteQuestion("P"),
            "If you continue with this delete operation:-\rAny references to Plants to Buy from this Supplier will "
            "be lost\r\rDo you wish to delete this Supplier?");
  for (const char* code : {"O", "S", "B"})
    EXPECT_EQ(containers::deleteQuestion(code),
              "If you continue with this delete operation:-\rAny Reviews by this Profile will be lost\r\r"
              "Do you wish to delete this record?")
        << code;
}

}  // namespace
