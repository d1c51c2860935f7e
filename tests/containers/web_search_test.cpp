// The web browser's search engines: the search address for a plant whatever
// its name holds, the engine rows that give no address, the list `goog` read
// from `sebits` (name order, the default engine, no record, no table) and
// "Set" leaving exactly one default, refused on a read-only table.
#include "containers/web_search.h"

#include <QUrlQuery>
#include <filesystem>

#include <gtest/gtest.h>

#include "support/core/db_builder.h"
#include "support/qt/pots_fixture.h"

namespace {

using containers::searchAddress;
using xbase::Value;

// The plant names hold characters with a meaning of their own in an address (& # ? = + % and
// slashes). Unless they are escaped, "Acer #2 / x?y=z" would lose everything after the # to the
// fragment, and an & would start a new query item.
TEST(SearchAddress, PlantNameArrivesAsTheSearchWordsAndNeverChangesHostOrPath) {
  const QString names[] = {
      "Rosa 'Félicité & Perpétue'", "Acer #2 / x?y=z", "a+b%20c", "Höhe: 3 m", "  Trimmed  ", "//evil.example/x",
  };
  for (const QString& name : names) {
    // The address and the trailing part are both given with blanks around them. The checks below
    // hold only if these are trimmed: the path must be exactly /find and lang exactly en.
    const auto a = searchAddress("  https://search.example/find?q=  ", name, " &lang=en ");
    ASSERT_TRUE(a.url.isValid()) << name.toStdString() << " " << a.problem.toStdString();
    EXPECT_EQ(a.url.host(), "search.example") << name.toStdString();
    EXPECT_EQ(a.url.path(), "/find") << name.toStdString();
    const QUrlQuery query(a.url);
    // Decoding has to give back the name as typed, less its outer blanks. "a+b%20c" is the telling
    // case: its percent sign must itself be escaped, or %20 would come back as a blank.
    EXPECT_EQ(query.queryItemValue("q", QUrl::FullyDecoded), name.trimmed()) << a.url.toString().toStdString();
    EXPECT_EQ(query.queryItemValue("lang"), "en");
    // Two items, q and lang. An & let through from "Rosa 'Félicité & Perpétue'" would split the
    // name and make a third.
    EXPECT_EQ(query.queryItems().size(), 2) << a.url.toString().toStdString();
  }
}

TEST(SearchAddress, RowsWithoutAWebAddressSayWhy) {
  struct Case {
    const char* sebit1;
    const char* problem;   // part of the problem's words
  } cases[] = {
      {"", "no address"},
      {"    ", "no address"},
      {"www.example.com/search?q=", "not a web address"},
      {"ftp://example.com/?q=", "not a web address"},
      {"javascript:alert(1)//", "not a web address"},
      {"file:///etc/passwd?", "not a web address"},
      {"https:///search?q=", "not a web address"},
      {"http://exa mple.com/?q=", "not a web address"},
  };
  // The rows fall into two groups: empty or blank text gives "no address", while a missing scheme,
  // a scheme other than http or https, a missing host or a blank inside the host gives "not a web
  // address". In either case the url stays invalid and the reason is in problem.
  for (const Case& c : cases) {
    const auto a = searchAddress(c.sebit1, "Rosa", "");
    EXPECT_FALSE(a.url.isValid()) << c.sebit1;
    EXPECT_TRUE(a.problem.contains(c.problem)) << c.sebit1 << ": " << a.problem.toStdString();
  }
  // Scheme and host are accepted whatever their case, so a row typed in capitals still works.
  EXPECT_TRUE(searchAddress("HTTP://Example.com/s?q=", "Rosa", "").url.isValid());
}

// The base setting ends in a slash and the result has a single slash before "search". The & in
// "Rosa & co" becomes %26, so it stays inside q and cannot cut the words off before ie.
TEST(SearchAddress, FallbackSearchIsBuiltOnTheBaseSetting) {
  const auto a = containers::fallbackSearch("http://127.0.0.1:8080/", "Rosa & co");
  ASSERT_TRUE(a.url.isValid());
  EXPECT_EQ(a.url.toString(QUrl::FullyEncoded),
            "http://127.0.0.1:8080/search?q=Rosa%20%26%20co&ie=UTF-8&oe=UTF-8&hl=en&meta=");
}

class Engines : public ::testing::Test {
 protected:
  // The per-computer `sebits` of the current folder, not the database folder's copy.
  Engines() { f.rt->data().use(schema::tablePath(f.home.path(), "sebits"), "sebits"); }
  // Appends to the area that is open under the alias sebits, so it must be called before a test
  // closes that table.
  void add(const std::string& name, const std::string& sebit1, bool main = false) {
    f.area("sebits").append({{"serchengin", Value(name)}, {"sebit1", Value(sebit1)}, {"main", Value(main)}});
  }
  QStringList names(const runtime::Array& goog) {
    QStringList out;
    // Array rows and columns count from 1, and column 1 is the engine's name. Padding is cut off
    // at the right so that names compare as typed.
    for (int r = 1; r <= goog.rows(); ++r) out << QString::fromStdString(xbase::trimRight(goog.at(r, 1).asString()));
    return out;
  }
  // Reads the default marks in record order, not in name order. The table must be open under its
  // alias.
  std::vector<bool> mains() {
    std::vector<bool> out;
    f.eachRecord("sebits", [&](const xbase::WorkArea& a) { out.push_back(a.get("main").logical()); });
    return out;
  }
  testsupport::PotsFixture f;
  // Declared after f because it takes its folder from f.home. Members are built in this order and
  // before the constructor body runs, so the folder is already current when sebits is opened.
  testsupport::CurrentFolder current{f.home.path()};
};

// Records 1 (yahoo) and 3 (DuckDuckGo) are both marked as default. The later record wins, and it
// stands in row 3 once the names are sorted. Taking the first mark, or the last one in name order,
// would give yahoo in row 4.
TEST_F(Engines, ListIsInNameOrderAndOpensOnTheLastDefaultInRecordOrder) {
  add("yahoo", "https://y.example/?q=", true);
  add("Bing", "https://b.example/?q=");
  add("DuckDuckGo", "https://d.example/?q=", true);
  add("ask", "https://a.example/?q=");
  // Closed so that readEngines has to open the table itself, which also lets the last check show
  // that it closes what it opened.
  f.rt->data().close("sebits");
  const containers::EngineList e = containers::readEngines(f.rt.rt());
  EXPECT_TRUE(e.tableFound);
  // The order ignores case: by plain character codes "Bing" and "DuckDuckGo" would come before
  // "ask".
  EXPECT_EQ(names(e.goog), (QStringList{"ask", "Bing", "DuckDuckGo", "yahoo"}));
  EXPECT_EQ(e.defaultRow, 3);
  EXPECT_EQ(e.goog.at(3, 4).asInt(), 3);
  EXPECT_EQ(xbase::trimRight(e.goog.at(3, 2).asString()), "https://d.example/?q=");
  EXPECT_FALSE(f.rt->data().used("sebits")) << "closed again";
}

TEST_F(Engines, NoDefaultOpensOnTheFirstNameAndNoRecordLeavesTheNoneRow) {
  add("Zeta", "https://z.example/?q=");
  add("Alpha", "https://a.example/?q=");
  f.rt->data().close("sebits");
  // With no record marked, the list opens on row 1 of the sorted names, Alpha, although Zeta is
  // the first record.
  EXPECT_EQ(containers::readEngines(f.rt.rt()).defaultRow, 1);
  EXPECT_EQ(names(containers::readEngines(f.rt.rt()).goog), (QStringList{"Alpha", "Zeta"}));

  // Removing the file and creating it anew gives a table that exists but has no record.
  std::filesystem::remove(schema::tablePath(f.home.path(), "sebits"));
  schema::createMissingTables(f.home.path(), schema::Folder::Current);
  const containers::EngineList empty = containers::readEngines(f.rt.rt());
  EXPECT_TRUE(empty.tableFound);
  // An empty table yields a list with the one row "None" rather than no rows. noEngineRows tells
  // that row from a real engine.
  EXPECT_TRUE(containers::noEngineRows(empty.goog));
  EXPECT_EQ(names(empty.goog), QStringList{"None"});

  std::filesystem::remove(schema::tablePath(f.home.path(), "sebits"));
  // With the file gone, tableFound is false; that is how a caller tells a missing table from an
  // empty one.
  EXPECT_FALSE(containers::readEngines(f.rt.rt()).tableFound);
}

// A and C both start as default, so setting B has to clear two marks as well as set one.
TEST_F(Engines, SetLeavesExactlyOneDefaultAndARefusalChangesNothing) {
  add("A", "https://a.example/?q=", true);
  add("B", "https://b.example/?q=");
  add("C", "https://c.example/?q=", true);
  f.rt->data().close("sebits");
  EXPECT_TRUE(containers::setDefaultEngine(f.rt.rt(), 2));
  EXPECT_FALSE(f.rt->data().used("sebits"));
  // The table is opened afresh, so the marks are read from what was written to the file.
  f.rt->data().use(schema::tablePath(f.home.path(), "sebits"), "sebits");
  EXPECT_EQ(mains(), (std::vector<bool>{false, true, false}));
  f.rt->data().close("sebits");

  const std::string file = schema::tablePath(f.home.path(), "sebits");
  // With write permission taken away the call must return false and still close the table. The
  // marks stay as the first call left them, on B.
  std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                         std::filesystem::perms::others_read);
  EXPECT_FALSE(containers::setDefaultEngine(f.rt.rt(), 1));
  EXPECT_FALSE(f.rt->data().used("sebits"));
  f.rt->data().use(schema::tablePath(f.home.path(), "sebits"), "sebits");
  EXPECT_EQ(mains(), (std::vector<bool>{false, true, false}));
}

}  // namespace
