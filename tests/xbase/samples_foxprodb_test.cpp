// The Visual FoxPro database sample: tables with mixed-case FPT and CDX files
// open with their structural index; every tag walks in key order, seeks, and is
// kept right when a copy is written. An index that belongs to another table is 114.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/core/temp_dir.h"
#include "xbase/error.h"
#include "xbase/session.h"
#include "xbase/table_file.h"

using namespace xbase;

namespace {

const std::string kDb = std::string(POTS_SAMPLES_DIR) + "/foxprodb";

// The values of a tag's single-field key expression, read in the tag's order.
std::vector<Value> walk(WorkArea& t, const std::string& tag, const std::string& field) {
  std::vector<Value> out;
  t.setOrder(tag);
  for (t.goTop(); !t.eof(); t.skip()) out.push_back(t.get(field));
  return out;
}

bool ascending(const std::vector<Value>& v) {
  return std::is_sorted(v.begin(), v.end(), [](const Value& a, const Value& b) {
    return a.type() == ValueType::Number ? a.number() < b.number() : a.asString() < b.asString();
  });
}

TEST(FoxProDatabase, TablesOpenWithTheirStructuralIndex) {
  struct Case {
    const char* table;
    uint32_t records;
    std::vector<std::pair<std::string, std::string>> tags;  // tag, field of its key
  } cases[] = {
      {"calls", 16, {{"CALL_ID", "CALL_ID"}, {"CONTACT_ID", "CONTACT_ID"}}},
      {"contacts", 5, {{"CONTACT_ID", "CONTACT_ID"}, {"TYPE_ID", "CONTACT_TY"}}},
      {"setup", 3, {{"KEY_NAME", "KEY_NAME"}}},
      {"types", 2, {{"TYPE_ID", "CONTACT_TY"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.table);
    Session s;
    // Read-only, so that no test can change the sample files (git keeps them writable).
    WorkArea& t = s.use(kDb + "/" + c.table, {}, OpenMode::ReadOnly);
    EXPECT_TRUE(t.readOnly());
    EXPECT_EQ(t.reccount(), c.records);
    EXPECT_EQ(t.file().indexPath(), kDb + "/" + c.table + ".CDX");
    auto tags = t.tags();
    ASSERT_EQ(tags.size(), c.tags.size());
    for (size_t i = 0; i < tags.size(); ++i) {
      EXPECT_EQ(tags[i].name, c.tags[i].first);
      std::vector<Value> values = walk(t, c.tags[i].first, c.tags[i].second);
      EXPECT_EQ(values.size(), c.records);
      EXPECT_TRUE(ascending(values)) << c.tags[i].first;
    }
    EXPECT_TRUE(t.file().check().empty());
  }
}

TEST(FoxProDatabase, SeekInTheSample) {
  Session s;
  WorkArea& setup = s.use(kDb + "/setup.dbf", {}, OpenMode::ReadOnly);
  setup.setOrder("key_name");
  setup.goTop();
  const std::string first = setup.getString("KEY_NAME");
  setup.goBottom();
  const std::string last = setup.getString("KEY_NAME");
  EXPECT_LT(first, last);
  EXPECT_TRUE(setup.seek(Value(last.substr(0, 3))));
  EXPECT_EQ(setup.getString("KEY_NAME").substr(0, 3), last.substr(0, 3));

  WorkArea& calls = s.use(kDb + "/calls.dbf", {}, OpenMode::ReadOnly);
  calls.setOrder("call_id");
  EXPECT_TRUE(calls.seek(Value(5)));
  EXPECT_EQ(calls.getNumber("CALL_ID"), 5);
  EXPECT_FALSE(calls.seek(Value(99)));
  EXPECT_TRUE(calls.eof());
}

TEST(FoxProDatabase, WritesToACopyKeepItsTagsRight) {
  testsupport::TempDir dir;
  dir.copyFrom(kDb);
  Session s;
  WorkArea& calls = s.use(dir.file("calls.dbf"));
  ASSERT_FALSE(calls.readOnly());
  calls.go(3);
  calls.replace({{"CONTACT_ID", Value(-1)}, {"NOTES", Value("a new note, longer than the old one was, surely")}});
  calls.append({{"CALL_ID", Value(100)}, {"CONTACT_ID", Value(0)}, {"SUBJECT", Value("added")}});
  std::vector<Value> byContact = walk(calls, "CONTACT_ID", "CONTACT_ID");
  EXPECT_EQ(byContact.size(), 17u);
  EXPECT_TRUE(ascending(byContact));
  EXPECT_EQ(byContact.front().number(), -1);
  calls.setOrder("CALL_ID");
  calls.goBottom();
  EXPECT_EQ(calls.recno(), 17u);
  EXPECT_TRUE(calls.file().check().empty());
  s.closeAll();
  WorkArea& again = s.use(dir.file("CALLS"));
  again.go(3);
  EXPECT_EQ(again.getString("NOTES"), "a new note, longer than the old one was, surely");
  EXPECT_TRUE(again.file().check().empty());
}

TEST(FoxProDatabase, IndexOfAnotherTableIsError114) {
  testsupport::TempDir dir;
  {
    Session s;
    s.create(dir.file("pots"), TableSpec{{{"potcd", 'N', 5}}, {{"potcd", "potcd", ""}}});
    s.create(dir.file("plants"), TableSpec{{{"plantno", 'N', 5}}, {{"plantno", "plantno", ""}}});
    s.create(dir.file("narrow"), TableSpec{{{"name", 'C', 10}}, {{"name", "name", ""}}});
    s.create(dir.file("wide"), TableSpec{{{"name", 'C', 20}}, {{"name", "name", ""}}});
  }
  dir.copyIn(dir.file("plants.cdx"), "pots.cdx");  // a tag over a field pots does not have
  dir.copyIn(dir.file("narrow.cdx"), "wide.cdx");  // a key of another length
  for (const char* table : {"pots", "wide"}) {
    Session s;
    try {
      s.use(dir.file(table));
      ADD_FAILURE() << table << " opened with another table's index";
    } catch (const Error& e) {
      EXPECT_EQ(e.number(), kIndexMismatch) << table << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find(std::string(table) + ".cdx"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
