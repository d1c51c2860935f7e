// The print cursor output28: every container that is not deleted, in code
// order whatever order the table holds them in, with the names looked up by
// code and the frost-proof and supplier texts.
#include "containers/output28.h"

#include <gtest/gtest.h>

#include "containers/code_names.h"
#include "containers/field_text.h"
#include "support/qt/pots_fixture.h"
#include "xbase/text_case.h"

namespace {

using xbase::trimRight;

// Codes go in as 30, 10, 15, 20 and 15 is then deleted, so record order cannot pass for code
// order: the rows must come out as 10, 20, 30.
TEST(Output28, EveryLiveContainerInCodeOrderWithLookedUpNames) {
  testsupport::PotsFixture db;
  db.openContainerTables();
  db.addType(1, "Basket");
  db.addMaterial(4, "Zinc");
  db.addOrigin(2, "Garden centre");
  db.addGardener(8, "Anna", "Berg");
  db.addGardener(9, "", "Seedsmith Ltd");
  db.addPot({.potcd = 30, .potTypeNo = 1, .potde = "Third", .qty = 9999, .matlcd = 4, .origincd = 2,
             .suppliercd = 8, .frostproof = "Y", .cost = 999999.99, .buydt = xbase::Date::fromYmd(2024, 5, 1),
             .potsize = "40 cm", .notes = "By the door"});
  // Type 77, material 55 and origin 66 have no records, while supplier 9 does, so a failed lookup
  // has to blank its own column without dropping the row or disturbing the others.
  db.addPot({.potcd = 10, .potTypeNo = 77, .potde = "First", .matlcd = 55, .origincd = 66, .suppliercd = 9,
             .frostproof = "N"});
  uint32_t gone = db.addPot({.potcd = 15, .potTypeNo = 1, .potde = "Deleted"});
  db.addPot({.potcd = 20, .potde = "Second", .suppliercd = 123});
  db.deleteRecord("pots", gone);

  xbase::WorkArea& out = containers::buildOutput28(db.rt.rt());
  std::vector<std::string> names;
  for (const xbase::FieldInfo& f : out.fields()) names.push_back(f.name);
  // The whole list is compared, so a column added, renamed or moved fails here.
  EXPECT_EQ(names, (std::vector<std::string>{"POTTYPEDE", "POTCD", "POTDE", "POTSIZE", "NOTES", "BUYDT", "COST",
                                             "CFROSTPROO", "QTY", "ORIGIN", "MATERIAL", "SUPPNAME"}));

  struct Row { long long code; std::string de, type, frost, origin, material, supp; };
  std::vector<Row> rows;
  for (out.goTop(); !out.eof(); out.skip())
    rows.push_back({out.get("potcd").asInt(), trimRight(out.getString("potde")), trimRight(out.getString("potTypeDe")),
                    trimRight(out.getString("cfrostproo")), trimRight(out.getString("origin")),
                    trimRight(out.getString("material")), trimRight(out.getString("suppname"))});
  // Stops the test on a wrong count, because the lines below index rows 0 to 2 directly.
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].code, 10);
  EXPECT_EQ(rows[0].type, "");            // type, material and origin records missing
  EXPECT_EQ(rows[0].material, "");
  EXPECT_EQ(rows[0].origin, "");
  EXPECT_EQ(rows[0].frost, "No");
  EXPECT_EQ(rows[0].supp, "Seedsmith Ltd");  // an empty first name is left out
  EXPECT_EQ(rows[1].code, 20);
  // Container 20 was added without a frost-proof letter, which reads as not known and not as "No".
  EXPECT_EQ(rows[1].frost, "Dont Know");
  EXPECT_EQ(rows[1].supp, "");               // supplier code without a record
  EXPECT_EQ(rows[2].code, 30);
  EXPECT_EQ(rows[2].type, "Basket");
  EXPECT_EQ(rows[2].material, "Zinc");
  EXPECT_EQ(rows[2].origin, "Garden centre");
  EXPECT_EQ(rows[2].frost, "Yes");

  out.goBottom();
  // The first name keeps its full width of 40 and the surname follows directly: "Anna", 36 blanks,
  // "Berg". Trimming takes off only the blanks after the surname.
  EXPECT_EQ(trimRight(out.getString("suppname")), containers::padTo("Anna", 40) + "Berg");
  EXPECT_DOUBLE_EQ(out.getNumber("cost"), 999999.99);
  EXPECT_EQ(out.get("qty").asInt(), 9999);
  EXPECT_EQ(out.get("buydt").date(), xbase::Date::fromYmd(2024, 5, 1));
  // Size and notes are compared untrimmed, unlike the description, so they must come back without
  // padding.
  EXPECT_EQ(out.getString("potsize"), "40 cm");
  EXPECT_EQ(out.getString("notes"), "By the door");
}

// The second build must give 2 rows: 1 would mean the first result was reused, 3 that new rows
// were added to it.
TEST(Output28, BuiltAfreshEachTime) {
  testsupport::PotsFixture db;
  db.openContainerTables();
  db.addPot({.potcd = 1, .potde = "One"});
  containers::buildOutput28(db.rt.rt());
  db.addPot({.potcd = 2, .potde = "Two"});
  xbase::WorkArea& out = containers::buildOutput28(db.rt.rt());
  int n = 0;
  for (out.goTop(); !out.eof(); out.skip()) ++n;
  EXPECT_EQ(n, 2);
}

TEST(FrostText, StoredLetterToText) {
  struct Case { const char* stored; const char* text; } cases[] = {
      {"Y", "Yes"}, {"N", "No"}, {"", "Dont Know"}, {"y", "Dont Know"}};
  // Only the capital letters count; a small "y" falls through to the same text as an empty field.
  for (const Case& c : cases) EXPECT_EQ(containers::frostText(c.stored), c.text) << c.stored;
}

}  // namespace
