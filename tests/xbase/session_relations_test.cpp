// Relations between work areas, temporary cursors and expressions that read
// other areas.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "support/core/temp_dir.h"
#include "xbase/error.h"
#include "xbase/session.h"

using namespace xbase;

namespace {

TEST(Relations, ChildFollowsItsParent) {
  testsupport::TempDir dir;
  Session s;
  WorkArea& types = s.create(dir.file("pottypes"), TableSpec{{{"pottypeno", 'N', 5}, {"pottypede", 'C', 20}},
                                                           {{"pottypeno", "pottypeno", ""}}});
  for (auto [no, de] : {std::pair{1, "Terracotta"}, {2, "Glazed"}, {3, "Plastic"}})
    types.append({{"pottypeno", Value(no)}, {"pottypede", Value(de)}});
  types.setOrder("pottypeno");
  WorkArea& pots = s.create(dir.file("pots"), TableSpec{{{"potcd", 'N', 5}, {"pottypeno", 'N', 5}}, {}});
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
    if (e.childFound) {
      EXPECT_EQ(pots.eval("pottypes.pottypede").asString().substr(0, e.childDe.size()), e.childDe);
    }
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
  c.indexOn(TagSpec{"plname", "plname", ""});
  EXPECT_EQ(c.order(), "plname");
  EXPECT_EQ(c.recno(), 50u);  // "plant 0" sorts first
  EXPECT_EQ(c.tags().size(), 1u);
  EXPECT_EQ(c.fields().size(), 4u);
  EXPECT_EQ(c.fieldIndex("QTY"), 1);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));

  // A FOR clause on DELETED(): deleting and recalling move a record out of and into the tag.
  c.indexOn(TagSpec{"live", "qty", "!DELETED()"});
  EXPECT_TRUE(c.seek(Value(7)));
  c.deleteRecord();
  EXPECT_FALSE(c.seek(Value(7)));
  c.setOrder("");
  c.go(8);
  c.recall();
  c.setOrder("live");
  EXPECT_TRUE(c.seek(Value(7)));
  EXPECT_EQ(c.recno(), 8u);

  // CREATE CURSOR with an alias in use replaces it.
  WorkArea& again = s.createCursor("PRN", {{"x", 'C', 1}});
  EXPECT_EQ(again.reccount(), 0u);
  EXPECT_EQ(s.aliases().size(), 1u);
  s.close("prn");
  EXPECT_FALSE(s.used("prn"));
}

TEST(Sessions, ReadOnlyModeAndSettingsGuard) {
  testsupport::TempDir dir;
  Session s;
  WorkArea& t = s.create(dir.file("pots"), TableSpec{{{"potcd", 'N', 5}}, {}});
  t.append({{"potcd", Value(1)}});
  t.deleteRecord();
  t.append({{"potcd", Value(2)}});
  s.close("pots");
  WorkArea& ro = s.use(dir.file("pots"), "ro", OpenMode::ReadOnly);
  EXPECT_TRUE(ro.readOnly());
  struct Case {
    const char* what;
    std::function<void()> write;
  } writes[] = {{"append", [&] { ro.appendBlank(); }},
                {"replace", [&] { ro.replace("potcd", Value(5)); }},
                {"delete", [&] { ro.deleteRecord(); }},
                {"recall", [&] { ro.recall(); }},
                {"index", [&] { ro.indexOn(TagSpec{"potcd", "potcd", ""}); }}};
  for (const auto& w : writes) {
    try {
      w.write();
      ADD_FAILURE() << w.what << " wrote to a read-only table";
    } catch (const Error& e) {
      EXPECT_EQ(e.number(), kTableReadOnly) << w.what;
    }
  }
  EXPECT_EQ(ro.reccount(), 2u);

  s.deleted = true;
  {
    Session::SettingsGuard guard(s);
    s.deleted = false;  // deleted records found on request
    ro.goTop();
    EXPECT_EQ(ro.recno(), 1u);
  }
  EXPECT_TRUE(s.deleted);
  ro.goTop();
  EXPECT_EQ(ro.recno(), 2u);
}

}  // namespace
