// The plorder cursor: both layouts, made empty on every call, and the order
// its disporder tag gives to the picking lists.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <tuple>
#include <vector>

#include "ga004p01/plnames.h"
#include "ga004p01/plorder.h"
#include "support/core/strings.h"
#include "support/qt/qt_helpers.h"
#include "xbase/session.h"

namespace ga004p01 {
namespace {

using testsupport::lower;
using testsupport::pad;
using xbase::Value;
using Column = std::tuple<std::string, char, int, int>;

// Turns the field list into tuples in field order, so that one vector comparison checks names,
// types, widths, decimals and the order of the columns.
std::vector<Column> layoutOf(const xbase::WorkArea& area) {
  std::vector<Column> out;
  for (const xbase::FieldInfo& f : area.fields()) out.emplace_back(f.name, f.type, f.width, f.decimals);
  return out;
}

// One row for each builder, so both layouts pass through the same checks on alias, order and tag.
struct LayoutCase {
  const char* what;
  void (*make)(runtime::Runtime&);
  std::vector<Column> columns;
};

class PlorderCursor : public ::testing::Test {
 protected:
  runtime::Runtime& rt() { return trt.rt(); }
  testsupport::TestRuntime trt;
};

TEST_F(PlorderCursor, LayoutsTagAndSelection) {
  const LayoutCase cases[] = {
      {"mkPLORDERC", mkPLORDERC,
       {{"PLNAME", 'C', 120, 0}, {"PLANTNO", 'N', 6, 0}, {"PLIXNAME", 'C', 120, 0},
        {"ABRCOLLECT", 'C', 20, 0}, {"PLGROUP", 'C', 9, 0}, {"COLOUR", 'C', 35, 0},
        {"LHASLPICS", 'L', 1, 0}, {"LHASWPICS", 'L', 1, 0}, {"RECNUM", 'N', 6, 0},
        {"QTY", 'N', 6, 0}, {"CALCEDCOST", 'N', 10, 2}, {"CALCEDSELL", 'N', 10, 2},
        {"CALCEDSMNS", 'N', 4, 0}}},
      {"mkPLORDER", mkPLORDER,
       {{"PLNAME", 'M', 4, 0}, {"PLANTNO", 'N', 6, 0}, {"PLIXNAME", 'C', 120, 0},
        {"ABRCOLLECT", 'C', 20, 0}, {"PLGROUP", 'C', 9, 0}, {"HASPICS", 'C', 12, 0},
        {"COLOUR", 'C', 35, 0}, {"QTY", 'N', 6, 0}}},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Opens another cursor first, which makes the later check on the selected area meaningful: the
    // builder has to select plorder itself.
    rt().data().createCursor("other", {{"x", 'C', 1}});
    c.make(rt());
    xbase::WorkArea& cursor = rt().data().selected();
    EXPECT_EQ(cursor.alias(), "plorder");
    EXPECT_TRUE(cursor.isCursor());
    EXPECT_EQ(layoutOf(cursor), c.columns);
    EXPECT_EQ(lower(cursor.order()), "disporder");
    // The expression is compared only when a tag of that name is found, so without this flag a
    // cursor with no disporder tag would pass the loop unnoticed.
    bool tagged = false;
    for (const xbase::TagSpec& t : cursor.tags())
      if (lower(t.name) == "disporder") {
        tagged = true;
        EXPECT_EQ(t.expression, "plixname+abrcollect+colour");
      }
    EXPECT_TRUE(tagged);
    // Closes the extra cursor so that the next case can create it again under the same alias.
    rt().data().close("other");
  }
}

TEST_F(PlorderCursor, EachCallStartsEmpty) {
  for (auto make : {mkPLORDERC, mkPLORDER}) {
    make(rt());
    rt().data().area("plorder").append({{"plixname", Value("ROSA")}});
    // Makes sure the row really went in; otherwise the zero count after the second call would
    // prove nothing.
    ASSERT_EQ(rt().data().area("plorder").reccount(), 1u);
    make(rt());
    EXPECT_EQ(rt().data().area("plorder").reccount(), 0u);
  }
  // Switching layouts discards the other one.
  mkPLORDERC(rt());
  mkPLORDER(rt());
  // haspics exists only in the mkPLORDER layout and recnum only in the mkPLORDERC layout, so the
  // pair shows which structure is open.
  EXPECT_TRUE(rt().data().area("plorder").hasField("haspics"));
  EXPECT_FALSE(rt().data().area("plorder").hasField("recnum"));
}

TEST_F(PlorderCursor, DisporderListsBotanicallyThenCollectorThenColour) {
  // Index names as getPlxname makes them: genus at 25 columns, then what follows.
  const std::string rosa = pad("ROSA", 25);
  struct Row {
    std::string plixname, abrcollect, colour, plname;
  };
  // The rows are added in a mixed order, so a cursor read in record order cannot give the expected
  // list.
  const std::vector<Row> rows = {
      {pad("ROSACEAE", 25), "", "", "Rosaceae"},
      {rosa + "ICEBERG", "", "White", "Rosa 'Iceberg' (White)"},
      {rosa + "ICEBERG", "BSWJ 2", "", "Rosa 'Iceberg' BSWJ 2"},
      {rosa, "", "", "Rosa"},
      {rosa + "ICEBERG", "", "", "Rosa 'Iceberg'"},
      {rosa + "ICEBERG", "", "Blush", "Rosa 'Iceberg' (Blush)"},
      {"LADY'S MANTLE", "", "", "Lady's mantle"},
      {pad("ACER", 25) + pad("PALMATUM", 25), "", "", "Acer palmatum"},
  };
  // The four Iceberg rows share one index name. The three without a collector come first, by
  // colour: none, Blush, White. The one with "BSWJ 2" comes last although it has no colour,
  // because the collector stands before the colour in the tag.
  const std::vector<std::string> expected = {
      "Acer palmatum", "Lady's mantle", "Rosa", "Rosa 'Iceberg'", "Rosa 'Iceberg' (Blush)",
      "Rosa 'Iceberg' (White)", "Rosa 'Iceberg' BSWJ 2", "Rosaceae"};
  for (auto make : {mkPLORDERC, mkPLORDER}) {
    make(rt());
    xbase::WorkArea& cursor = rt().data().area("plorder");
    for (const Row& r : rows)
      cursor.append({{"plixname", Value(r.plixname)}, {"abrcollect", Value(r.abrcollect)},
                     {"colour", Value(r.colour)}, {"plname", Value(r.plname)}});
    std::vector<std::string> seen;
    // goTop and skip follow the active order, which the builder has already set to disporder; the
    // test sets no order of its own.
    for (cursor.goTop(); !cursor.eof(); cursor.skip()) {
      // plname is a 120-column character field in one layout and a memo in the other. Removing the
      // trailing blanks lets both be compared with the same list.
      std::string name = cursor.getString("plname");
      seen.push_back(name.substr(0, name.find_last_not_of(' ') + 1));
    }
    EXPECT_EQ(seen, expected);
  }
}

// A value too long for a character column loses its end without an error: 130 letters become 120
// in plixname and 50 become 35 in colour. Keys that differ only after column 120 therefore sort as
// equal.
TEST_F(PlorderCursor, LongValuesAreCutAtTheColumnWidth) {
  mkPLORDERC(rt());
  xbase::WorkArea& cursor = rt().data().area("plorder");
  const std::string longKey(130, 'K');
  cursor.append({{"plixname", Value(longKey)}, {"colour", Value(std::string(50, 'c'))}});
  EXPECT_EQ(cursor.getString("plixname"), std::string(120, 'K'));
  EXPECT_EQ(cursor.getString("colour"), std::string(35, 'c'));

  // The memo layout keeps a display name of any length.
  mkPLORDER(rt());
  xbase::WorkArea& memo = rt().data().area("plorder");
  const std::string longName(300, 'n');
  memo.append({{"plname", Value(longName)}});
  EXPECT_EQ(memo.getString("plname"), longName);
}

}  // namespace
}  // namespace ga004p01
