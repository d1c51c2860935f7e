// Orders and seek: partial character keys with EXACT off, NEAR, the first of
// equal keys, DELETED, descending, FOR and UNIQUE tags, and tags kept right by
// every write. Run on a temporary cursor (orders in memory) and on a table
// (its structural CDX).
#include <gtest/gtest.h>

#include "support/core/temp_dir.h"
#include "xbase/error.h"
#include "xbase/session.h"
#include "xbase/table_file.h"

using namespace xbase;

namespace {

enum class Kind { Cursor, Table };
const char* kindName(Kind k) { return k == Kind::Cursor ? "Cursor" : "Table"; }
void PrintTo(Kind k, std::ostream* os) { *os << kindName(k); }

class Seek : public ::testing::TestWithParam<Kind> {
 protected:
  // rows: name, plant, specimen; record 4 (the first of three "cherry") is deleted.
  void SetUp() override {
    std::vector<FieldSpec> fields = {{"name", 'C', 10}, {"plantno", 'N', 5}, {"specno", 'N', 5}};
    std::vector<TagSpec> tags = {{"name", "UPPER(name)", ""},
                                 {"namedesc", "name", "", false, true},
                                 {"plant", "STR(plantno,10)+STR(specno,10)", ""},
                                 {"plantno", "plantno", ""},
                                 {"uname", "name", "", true},
                                 {"big", "plantno", "plantno > 2"}};
    WorkArea* t;
    if (GetParam() == Kind::Cursor) {
      t = &s.createCursor("t", fields);
    } else {
      t = &s.create(dir.file("t"), TableSpec{fields, {}});
    }
    const struct {
      const char* name;
      int plant, spec;
    } rows[] = {{"banana", 5, 2}, {"apricot", 3, 1}, {"apple", 5, 1}, {"cherry", 1, 1},
                {"cherry", 2, 2}, {"cherry", 4, 4}, {"damson", 3, 2}};
    for (const auto& r : rows) t->append({{"name", Value(r.name)}, {"plantno", Value(r.plant)}, {"specno", Value(r.spec)}});
    for (const auto& tag : tags) t->indexOn(tag);
    t->go(4);
    t->deleteRecord();
    area = t;
  }
  void expectAt(uint32_t recno, bool found, bool eof, const std::string& what) {
    EXPECT_EQ(area->recno(), recno) << what;
    EXPECT_EQ(area->found(), found) << what;
    EXPECT_EQ(area->eof(), eof) << what;
  }
  testsupport::TempDir dir;
  Session s;
  WorkArea* area = nullptr;
};

TEST_P(Seek, CharacterKeysByExactNearAndDeleted) {
  struct Case {
    const char* needle;
    bool exact, near, deleted;
    uint32_t recno;
    bool found;
  } cases[] = {
      {"AP", false, false, false, 3, true},     // partial: first key that starts with it
      {"APR", false, false, false, 2, true},
      {"", false, false, false, 3, true},       // the empty needle matches the first key
      {"CHERRY", false, false, false, 4, true}, // equal keys: lowest record number first
      {"AP", true, false, false, 8, false},     // EXACT: a prefix is not a match
      {"APPLE", true, false, false, 3, true},   // ... but a short value matches a padded key
      {"BZ", false, false, false, 8, false},    // not found: end of file
      {"BZ", false, true, false, 4, false},     // NEAR: on the next key
      {"ZZ", false, true, false, 8, false},     // NEAR past the last key: end of file
      {"CHERRY", false, false, true, 5, true},  // DELETED: the first live one of equal keys
  };
  area->setOrder("name");
  for (const auto& c : cases) {
    s.exact = c.exact;
    s.near = c.near;
    s.deleted = c.deleted;
    EXPECT_EQ(area->seek(Value(c.needle)), c.found) << c.needle;
    expectAt(c.recno, c.found, c.recno == 8, std::string("seek ") + c.needle);
  }
  s.exact = s.near = false;
  s.deleted = true;
  area->go(5);
  area->deleteRecord();
  area->go(6);
  area->deleteRecord();
  EXPECT_FALSE(area->seek(Value("CHERRY")));  // found only on deleted records
  EXPECT_TRUE(area->eof());
}

TEST_P(Seek, CompositeNumericDescendingUniqueAndForTags) {
  area->setOrder("plant");
  EXPECT_TRUE(area->seek(Value("         5")));  // STR(5,10): the first specimen of plant 5
  EXPECT_EQ(area->recno(), 3u);
  area->skip();
  EXPECT_EQ(area->recno(), 1u);

  area->setOrder("plantno");
  EXPECT_TRUE(area->seek(Value(3)));
  EXPECT_EQ(area->recno(), 2u);
  EXPECT_FALSE(area->seek(Value(6)));
  EXPECT_THROW(area->seek(Value("3")), Error);  // a character needle on a numeric key

  area->setOrder("namedesc");
  area->goTop();
  EXPECT_EQ(area->getString("name"), "damson    ");
  EXPECT_TRUE(area->seek(Value("cherry")));
  EXPECT_EQ(area->recno(), 6u);  // walked backwards: the highest record of the equal keys
  s.near = true;
  EXPECT_FALSE(area->seek(Value("b0")));  // NEAR in a descending order: the next key downwards
  EXPECT_EQ(area->getString("name"), "apricot   ");
  s.near = false;

  std::vector<uint32_t> unique;
  area->setOrder("uname");
  for (area->goTop(); !area->eof(); area->skip()) unique.push_back(area->recno());
  EXPECT_EQ(unique, (std::vector<uint32_t>{3, 2, 1, 4, 7}));

  std::vector<uint32_t> big;
  area->setOrder("big");
  for (area->goTop(); !area->eof(); area->skip()) big.push_back(area->recno());
  EXPECT_EQ(big, (std::vector<uint32_t>{2, 7, 6, 1, 3}));
  EXPECT_FALSE(area->seek(Value(1)));  // excluded by FOR
}

TEST_P(Seek, WritesKeepEveryTagRight) {
  area->setOrder("name");
  area->go(1);
  area->replace("name", Value("aardvark"));
  area->goTop();
  EXPECT_EQ(area->recno(), 1u);
  area->append({{"name", Value("zucchini")}, {"plantno", Value(9)}});
  area->goBottom();
  EXPECT_EQ(area->recno(), 8u);
  area->setOrder("big");
  area->goBottom();  // plantno 9 is the largest key of the FOR tag
  EXPECT_EQ(area->recno(), 8u);
  area->replace("plantno", Value(0));  // leaves the FOR tag
  EXPECT_FALSE(area->seek(Value(0)));
  area->setOrder("plantno");
  EXPECT_TRUE(area->seek(Value(0)));
  EXPECT_EQ(area->recno(), 8u);
  EXPECT_TRUE(area->file().check().empty());
  if (GetParam() == Kind::Table) {
    // Reopened, the structural index still has every change.
    s.closeAll();
    WorkArea& t = s.use(dir.file("t"));
    EXPECT_EQ(t.tags().size(), 6u);
    t.setOrder("NAME");
    EXPECT_TRUE(t.seek(Value("AARD")));
    EXPECT_EQ(t.recno(), 1u);
    EXPECT_TRUE(t.file().check().empty());
  }
}

TEST_P(Seek, CheckFindsAMissingEntryAndReindexRepairsIt) {
  TableTag* tag = area->file().tag("plant");
  ASSERT_NE(tag, nullptr);
  auto first = tag->store->first();
  ASSERT_TRUE(first);
  tag->store->remove(*first);
  std::vector<std::string> problems = area->file().check();
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("tag plant has no entry for record " + std::to_string(first->recno)), std::string::npos)
      << problems[0];
  area->reindex();
  EXPECT_TRUE(area->file().check().empty());
  area->setOrder("plant");
  area->goTop();
  EXPECT_EQ(area->recno(), first->recno);
}

TEST_P(Seek, OrderErrors) {
  area->setOrder("");
  try {
    area->seek(Value("A"));
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), kNoIndexOrder);
  }
  try {
    area->setOrder("nosuch");
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), kTagNotFound);
  }
  EXPECT_THROW(area->indexOn(TagSpec{"bad", "NOSUCHFUNC(name)", ""}), Error);
  area->deleteTag("uname");
  EXPECT_EQ(area->tags().size(), 5u);
}

INSTANTIATE_TEST_SUITE_P(Orders, Seek, ::testing::Values(Kind::Cursor, Kind::Table),
                         [](const auto& info) { return kindName(info.param); });

}  // namespace
