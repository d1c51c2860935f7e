// Relations between work areas, temporary cursors and expressions that read
// other areas.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/core/temp_dir.h"
#include "xbase/error.h"
#include "xbase/session.h"

using namespace xbase;

namespace {

TEST(Relations, ChildFollowsItsParent) {
  testsupport::TempDir dir;
  Session s;
  WorkArea& types = s.create(dir.file("pottypes"), TableSpec{{{"pottypeno", 'N', 5}, {"pottypede", 'C', 20}},
                                                           {{"pottypeno", "pottypeno"}}});
  for (auto [no, de] : {std::pair{1, "Terracotta"}, {2, "Glazed"}, {3, "Plastic"}})
    types.append({{"pottypeno", Value(no)}, {"pottypede", Value(de)}});
  types.setOrder("pottypeno");
  WorkArea& pots = s.create(dir.file("pots"), TableSpec{{{"potcd", 'N', 5}, {"pottypeno", 'N', 5}}});
  for (auto [cd, type] : {std::pair{10, 2}, {11, 9}, {12, 1}}) pots.append({{"potcd", Value(cd)}, {"pottypeno", Value(type)}});
  pots.setRelation("pottypeno", types);
  pots.goTop();

  struct Expect {
    double potcd;
    bool childFound;
    std::string childDe;
  } walk[] = {{10, true, "Glazed"}, {11, false, ""}, {12, true, "Terracotta"}};
  for (const auto& e : walk) {
    SCOPED_TRACE(e.potcd);
    EXPECT_EQ(pots.getNumber("potcd"), e.potcd);
    EXPECT_EQ(types.found(), e.childFound);
    EXPECT_EQ(types.eof(), !e.childFound);
    if (e.childFound) EXPECT_EQ(pots.eval("pottypes.pottypede").asString().substr(0, e.childDe.size()), e.childDe);
    pots.skip();
  }
  EXPECT_TRUE(pots.eof());
  EXPECT_TRUE(types.eof());  // a parent at end of file puts its child at end of file

  s.close("pottypes");  // closing the child drops the relation
  pots.goTop();
  EXPECT_EQ(pots.getNumber("potcd"), 10);
  EXPECT_THROW(pots.eval("pottypes.pottypede"), Error);
}

TEST(Cursors, BehaveAsTablesWithoutFiles) {
  testsupport::TempDir dir;
  Session s;
  WorkArea& c = s.createCursor("prn", {{"plname", 'C', 30}, {"qty", 'N', 5}, {"notes", 'M'}, {"when", 'D'}});
  EXPECT_TRUE(c.isCursor());
  EXPECT_EQ(c.path(), "");
  EXPECT_FALSE(c.readOnly());
  EXPECT_TRUE(c.eof() && c.bof());
  for (int i = 0; i < 50; ++i)
    c.append({{"plname", Value("plant " + std::to_string(49 - i))}, {"qty", Value(i)},
              {"notes", Value(std::string(i * 10, 'n'))}});
  EXPECT_EQ(c.reccount(), 50u);
  c.go(50);
  EXPECT_EQ(c.getString("notes").size(), 490u);
  c.replace("notes", Value("short"));
  EXPECT_EQ(c.getString("notes"), "short");
  c.indexOn(TagSpec{"plname", "plname"});
  EXPECT_EQ(c.order(), "plname");
  EXPECT_EQ(c.recno(), 50u);  // "plant 0" sorts first
  EXPECT_EQ(c.tags().size(), 1u);
  EXPECT_EQ(c.fields().size(), 4u);
  EXPECT_EQ(c.fieldIndex("QTY"), 1);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));

  // CREATE CURSOR with an alias in use replaces it.
  WorkArea& again = s.createCursor("PRN", {{"x", 'C', 1}});
  EXPECT_EQ(again.reccount(), 0u);
  EXPECT_EQ(s.aliases().size(), 1u);
  s.close("prn");
  EXPECT_FALSE(s.used("prn"));
}

}  // namespace
