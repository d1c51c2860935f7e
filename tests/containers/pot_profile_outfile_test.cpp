// The profile print cursor outfile: one row from the stored record (not from
// the screen), the names looked up as the register does, the picture path in
// photoloc, and with the photo the file name and the picture's bytes unchanged.
#include "containers/pot_profile_outfile.h"

#include <gtest/gtest.h>

#include "containers/code_names.h"
#include "containers/field_text.h"
#include "support/qt/pots_fixture.h"
#include "xbase/text_case.h"

namespace {

using xbase::trimRight;

TEST(PotProfileOutfile, OneRowFromTheStoredRecordWithOrWithoutThePhoto) {
  testsupport::PotsFixture db;
  db.openContainerTables();
  db.addType(2, "Window box");
  db.addMaterial(3, "Zinc");
  db.addOrigin(4, "Market");
  db.addGardener(5, "", "Seedsmith Ltd");
  db.addPot({.potcd = 1, .potTypeNo = 2, .potde = "Other"});
  const uint32_t rec = db.addPot({.potcd = 12, .potTypeNo = 2, .potde = "Kitchen box", .qty = 3, .matlcd = 3,
                                  .origincd = 4, .suppliercd = 5, .frostproof = "N", .cost = 999999.99,
                                  .buydt = xbase::Date::fromYmd(2021, 9, 14), .potsize = "60 cm",
                                  .notes = "Under the window"});
  xbase::WorkArea& pots = db.area("pots");
  pots.go(rec);
  pots.replace({{"picfname", xbase::Value("kitchen box  ")}, {"picftype", xbase::Value("jpg")}});
  pots.go(1);   // the cursor is made from record `rec`, wherever the table stands

  testsupport::TempDir dir;
  const std::string bytes("\xFF\xD8\xFF\xE0\0\0JFIF\0\x01\r\n\x1A end", 19);
  const std::string picture = dir.write("kitchen box.jpg", bytes);

  struct Case { bool withPhoto; std::string filename, memobin; } cases[] = {
      {false, "", ""},
      {true, "kitchen box.jpg", bytes},
  };
  for (const Case& c : cases) {
    xbase::WorkArea& out = containers::buildOutfile(db.rt.rt(), rec, picture, c.withPhoto);
    ASSERT_EQ(out.reccount(), 1u);
    std::vector<std::string> names;
    for (const xbase::FieldInfo& f : out.fields()) names.push_back(f.name);
    EXPECT_EQ(names, (std::vector<std::string>{"POTTYPEDE", "POTCD", "POTDE", "POTSIZE", "NOTES", "BUYDT", "COST",
                                               "CFROSTPROO", "QTY", "ORIGIN", "MATERIAL", "SUPPNAME", "PHOTOLOC",
                                               "FILENAME", "MEMOBIN"}));
    EXPECT_EQ(trimRight(out.getString("pottypede")), "Window box");
    EXPECT_EQ(out.get("potcd").asInt(), 12);
    EXPECT_EQ(trimRight(out.getString("potde")), "Kitchen box");
    EXPECT_EQ(out.getString("potsize"), "60 cm");
    EXPECT_EQ(out.getString("notes"), "Under the window");
    EXPECT_EQ(out.get("buydt"), xbase::Value(xbase::Date::fromYmd(2021, 9, 14)));
    EXPECT_DOUBLE_EQ(out.getNumber("cost"), 999999.99);
    EXPECT_EQ(trimRight(out.getString("cfrostproo")), "No");
    EXPECT_EQ(out.get("qty").asInt(), 3);
    EXPECT_EQ(trimRight(out.getString("origin")), "Market");
    EXPECT_EQ(trimRight(out.getString("material")), "Zinc");
    EXPECT_EQ(trimRight(out.getString("suppname")), "Seedsmith Ltd");
    EXPECT_EQ(out.getString("photoloc"), picture);
    EXPECT_EQ(out.getString("filename"), c.filename);
    EXPECT_EQ(out.getString("MemoBin"), c.memobin) << "bytes kept unchanged";
    EXPECT_EQ(pots.recno(), 1u) << "the table's pointer is put back";
  }

  // A picture file that cannot be read leaves MemoBin empty; the row is still made.
  xbase::WorkArea& out = containers::buildOutfile(db.rt.rt(), rec, dir.file("missing.jpg"), true);
  EXPECT_EQ(out.getString("filename"), "kitchen box.jpg");
  EXPECT_EQ(out.getString("MemoBin"), "");
}

}  // namespace
