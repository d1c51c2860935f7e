// The browser's picking lists: the container list's row text, both orders
// with letter case ignored, the filters and the "None" row; the type and
// material lists.
#include "containers/pick_lists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <tuple>

#include "containers/code_names.h"
#include "containers/field_text.h"
#include "support/qt/pots_fixture.h"
#include "xbase/text_case.h"

namespace {

using containers::BmOrder;
using testsupport::PotRow;

std::string pad(const std::string& s, size_t n) { return containers::padTo(s, n); }

std::vector<std::string> column(const runtime::Array& a, int col) {
  std::vector<std::string> out;
  for (int r = 1; r <= a.rows(); ++r) out.push_back(a.at(r, col).asString());
  return out;
}

TEST(BmRowText, QuantityAndCodeTakeTheirFixedPlaces) {
  struct Case { long long qty, code; std::string head; } cases[] = {
      {3, 12, "   3 x C#12    "},
      {9999, 99999, "9999 x C#99999 "},
      {1, 1, "   1 x C#1     "},
  };
  for (const Case& c : cases) {
    std::string text = containers::bmRowText(c.qty, c.code, pad("Blue pot", 50), pad("Clay", 30), pad("Basket", 60));
    EXPECT_EQ(text, c.head + pad("Blue pot", 50) + " " + pad("Clay", 30) + " " + pad("Basket", 60)) << c.qty;
  }
}

class FillBm : public ::testing::Test {
 protected:
  void SetUp() override {
    db.openContainerTables();
    db.addType(1, "basket");
    db.addType(2, "Trough");
    db.addMaterial(1, "Clay");
    db.addMaterial(2, "Zinc");
  }
  runtime::Array build(long long type = 0, long long mat = 0, BmOrder order = BmOrder::TypeAlpha) {
    return containers::fillBm(db.rt.rt(), {type, mat}, order);
  }
  testsupport::PotsFixture db;
};

TEST_F(FillBm, EmptyTableGivesTheNoneRow) {
  runtime::Array bm = build();
  ASSERT_EQ(bm.rows(), 1);
  EXPECT_EQ(bm.at(1, 1).asString(), "None");
  EXPECT_EQ(bm.at(1, 2).asInt(), containers::kInitNo);
  EXPECT_TRUE(containers::isNoneRow(bm, 1));
}

TEST_F(FillBm, RowCarriesTextAndRecordNumber) {
  db.addPot({.potcd = 7, .potTypeNo = 1, .potde = "Old one", .qty = 2, .matlcd = 1});
  uint32_t rec = db.addPot({.potcd = 99999, .potTypeNo = 2, .potde = "Long trough", .qty = 9999, .matlcd = 2});
  runtime::Array bm = build(2);
  ASSERT_EQ(bm.rows(), 1);
  EXPECT_EQ(bm.at(1, 1).asString(),
            "9999 x C#99999 " + pad("Long trough", 50) + " " + pad("Zinc", 30) + " " + pad("Trough", 60));
  EXPECT_EQ(bm.at(1, 2).asInt(), rec);
  EXPECT_FALSE(containers::isNoneRow(bm, 1));
}

// A basket described as "Pot" and a trough described as "bowl": the two
// orders disagree, and neither may depend on letter case.
TEST_F(FillBm, BothOrdersIgnoreLetterCase) {
  db.addPot({.potcd = 1, .potTypeNo = 2, .potde = "bowl"});
  db.addPot({.potcd = 2, .potTypeNo = 1, .potde = "Pot"});
  db.addPot({.potcd = 3, .potTypeNo = 1, .potde = "apple crate"});
  auto codes = [](const runtime::Array& bm) {
    std::vector<std::string> out;
    for (const std::string& t : column(bm, 1)) out.push_back(t.substr(7, 8));
    return out;
  };
  EXPECT_EQ(codes(build(0, 0, BmOrder::TypeAlpha)), (std::vector<std::string>{"C#3     ", "C#2     ", "C#1     "}));
  EXPECT_EQ(codes(build(0, 0, BmOrder::AlphaType)), (std::vector<std::string>{"C#3     ", "C#1     ", "C#2     "}));
}

// The sort compares descriptions eight characters at a time: descriptions
// that share a long beginning, that differ only past it or in trailing
// blanks, and equal keys (kept in record order), in both orders.
TEST_F(FillBm, OrdersHoldForSharedBeginningsAndEqualKeys) {
  db.addType(3, "BASKET");   // the same name as type 1 but for letter case
  const char* des[] = {"Container number 12", "Container number 123", "container number 12",
                       "Container number 1",  "Container numbers",    "Container number 12"};
  const long long typeOf[] = {2, 1, 3, 1, 2, 1};
  for (int i = 0; i < 6; ++i) db.addPot({.potcd = i + 1, .potTypeNo = typeOf[i], .potde = des[i]});
  auto recnos = [&](BmOrder order) {
    std::vector<long long> out;
    const runtime::Array bm = build(0, 0, order);
    for (int r = 1; r <= bm.rows(); ++r) out.push_back(bm.at(r, 2).asInt());
    return out;
  };
  // Baskets (types 1 and 3 alike) before the trough; by description within.
  EXPECT_EQ(recnos(BmOrder::TypeAlpha), (std::vector<long long>{4, 3, 6, 2, 1, 5}));
  // By description; equal descriptions by type name, then in record order.
  EXPECT_EQ(recnos(BmOrder::AlphaType), (std::vector<long long>{4, 3, 6, 1, 2, 5}));
}

// Many containers of a few types (two names equal but for letter case, one
// code without a type record) with descriptions that tie, share beginnings
// of one to three eight-character chunks, or differ only in letter case:
// both orders are those of a plain stable sort by the upper-cased texts.
TEST_F(FillBm, OrdersMatchAStableSortOfTheUpperCasedTexts) {
  db.addType(3, "BASKET");
  db.addType(4, "Alpine trough");
  const std::string types[] = {"basket", "Trough", "BASKET", "Alpine trough", ""};   // codes 1..5
  const std::string des[] = {"Pot", "pot", "Container number 1", "Container number 12", "container number 12",
                             "Container numbered twenty-four", "Container numbered twenty-five", "", "Zinc tub"};
  struct Row { std::string type, de; long long recno; };
  std::vector<Row> rows;
  for (int i = 0; i < 120; ++i) {
    const long long type = 1 + (i * 7) % 5;
    const std::string& de = des[(i * 5 + i / 9) % std::size(des)];
    const uint32_t recno = db.addPot({.potcd = i + 1, .potTypeNo = type, .potde = de});
    rows.push_back({xbase::upperText(pad(types[type - 1], 60)), xbase::upperText(pad(de, 50)), recno});
  }
  auto expected = [&](bool typeFirst) {
    std::vector<Row> sorted = rows;
    std::stable_sort(sorted.begin(), sorted.end(), [&](const Row& a, const Row& b) {
      return typeFirst ? std::tie(a.type, a.de) < std::tie(b.type, b.de) : std::tie(a.de, a.type) < std::tie(b.de, b.type);
    });
    std::vector<long long> out;
    for (const Row& r : sorted) out.push_back(r.recno);
    return out;
  };
  auto recnos = [&](BmOrder order) {
    std::vector<long long> out;
    const runtime::Array bm = build(0, 0, order);
    for (int r = 1; r <= bm.rows(); ++r) out.push_back(bm.at(r, 2).asInt());
    return out;
  };
  EXPECT_EQ(recnos(BmOrder::TypeAlpha), expected(true));
  EXPECT_EQ(recnos(BmOrder::AlphaType), expected(false));
}

// Type and material names come by seek while their table is larger than
// the list and from one read of it once it is not: both ways the first live
// record of a code names it, and a code without one (or 0) shows blank.
TEST_F(FillBm, NamesAlikeBySeekAndFromTheWholeTable) {
  db.addType(3, "Deleted");                  // record 3
  db.deleteRecord("potTypes", 3);
  db.addType(3, "Crate");
  db.addType(3, "Later twin");
  db.addMaterial(2, "Second zinc");           // a later record of code 2
  db.addMaterial(4, "Wood");                  // 4 materials
  struct Pot { long long type, mat; std::string typeName, matName; } pots[] = {
      {3, 2, "Crate", "Zinc"}, {2, 1, "Trough", "Clay"}, {9, 7, "", ""},   // 3 pots: by seek
      {1, 0, "basket", ""}, {3, 2, "Crate", "Zinc"}, {0, 1, "", "Clay"},  // 6 pots: whole tables
  };
  std::vector<uint32_t> recnos;
  for (size_t n = 0; n < std::size(pots); ++n) {
    const Pot& p = pots[n];
    recnos.push_back(db.addPot({.potcd = static_cast<long long>(n) + 1, .potTypeNo = p.type, .potde = "Pot", .matlcd = p.mat}));
    if (n != 2 && n != 5) continue;
    const runtime::Array bm = build();
    ASSERT_EQ(bm.rows(), static_cast<int>(n) + 1);
    for (int r = 1; r <= bm.rows(); ++r) {
      const size_t i = std::find(recnos.begin(), recnos.end(), bm.at(r, 2).asInt()) - recnos.begin();
      ASSERT_LT(i, recnos.size());
      const std::string text = bm.at(r, 1).asString();
      EXPECT_EQ(text.substr(text.size() - 60), pad(pots[i].typeName, 60)) << n + 1 << " pots, pot " << i + 1;
      EXPECT_EQ(text.substr(text.size() - 91, 30), pad(pots[i].matName, 30)) << n + 1 << " pots, pot " << i + 1;
    }
  }
}

TEST_F(FillBm, FiltersNarrowByTypeAndMaterial) {
  db.addPot({.potcd = 1, .potTypeNo = 1, .potde = "A", .matlcd = 1});
  db.addPot({.potcd = 2, .potTypeNo = 1, .potde = "B", .matlcd = 2});
  db.addPot({.potcd = 3, .potTypeNo = 2, .potde = "C", .matlcd = 1});
  uint32_t gone = db.addPot({.potcd = 4, .potTypeNo = 1, .potde = "D", .matlcd = 1});
  db.deleteRecord("pots", gone);
  struct Case { long long type, mat; std::vector<long long> recnos; } cases[] = {
      {0, 0, {1, 2, 3}}, {1, 0, {1, 2}}, {0, 1, {1, 3}}, {1, 2, {2}}, {2, 2, {}}, {5, 0, {}},
  };
  for (const Case& c : cases) {
    runtime::Array bm = build(c.type, c.mat);
    std::vector<long long> got;
    for (int r = 1; r <= bm.rows(); ++r)
      if (!containers::isNoneRow(bm, r)) got.push_back(bm.at(r, 2).asInt());
    EXPECT_EQ(got, c.recnos) << "type " << c.type << " material " << c.mat;
    if (c.recnos.empty()) {
      EXPECT_EQ(bm.rows(), 1);
    }
  }
}

TEST_F(FillBm, MissingTypeOrMaterialShowsBlank) {
  db.addPot({.potcd = 5, .potTypeNo = 42, .potde = "Lost", .qty = 1, .matlcd = 77});
  runtime::Array bm = build();
  ASSERT_EQ(bm.rows(), 1);
  EXPECT_EQ(bm.at(1, 1).asString(), "   1 x C#5     " + pad("Lost", 50) + " " + pad("", 30) + " " + pad("", 60));
}

TEST(FillTypes, AllFirstThenEveryTypeByDescriptionIgnoringCase) {
  testsupport::PotsFixture db;
  db.openContainerTables();
  db.addType(3, "trough");
  db.addType(1, "Basket");
  db.addType(2, "Window box");
  db.addType(4, "Urn");
  db.deleteRecord("potTypes", 4);
  runtime::Array types = containers::fillTypes(db.rt.rt());
  ASSERT_EQ(types.cols(), 3);
  std::vector<std::string> names;
  for (const std::string& n : column(types, 1)) names.push_back(xbase::trimRight(n));
  EXPECT_EQ(names, (std::vector<std::string>{"All", "Basket", "trough", "Window box"}));
  EXPECT_EQ(types.at(1, 2).asInt(), 0);
  EXPECT_EQ(types.at(1, 3).asInt(), 0);
  EXPECT_EQ(types.at(2, 2).asInt(), 1);
  EXPECT_EQ(types.at(2, 3).asInt(), 2);   // record number of "Basket"
  EXPECT_EQ(types.at(3, 2).asInt(), 3);
  EXPECT_EQ(types.at(3, 3).asInt(), 1);
}

TEST(FillMats, AllFirstThenEveryMaterialByName) {
  testsupport::PotsFixture db;
  db.openContainerTables();
  db.addMaterial(1, "terracotta");
  db.addMaterial(2, "Plastic");
  db.addMaterial(3, "Clay");
  runtime::Array mats = containers::fillMats(db.rt.rt());
  std::vector<std::string> names;
  for (const std::string& n : column(mats, 1)) names.push_back(xbase::trimRight(n));
  EXPECT_EQ(names, (std::vector<std::string>{"All", "Clay", "Plastic", "terracotta"}));
  std::vector<long long> codes;
  for (int r = 1; r <= mats.rows(); ++r) codes.push_back(mats.at(r, 2).asInt(-1));
  EXPECT_EQ(codes, (std::vector<long long>{0, 3, 2, 1}));
}

}  // namespace
