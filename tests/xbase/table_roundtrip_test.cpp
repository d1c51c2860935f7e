// Tables the engine creates: every field type, nulls, deleted records and
// memo text and binary survive a close and reopen; the header is the 0x30 layout.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "support/core/temp_dir.h"
#include "xbase/dbf_format.h"
#include "xbase/error.h"
#include "xbase/session.h"
#include "xbase/table_file.h"

using namespace xbase;

namespace {

TableSpec everyType() {
  TableSpec spec;
  spec.fields = {
      {"name", 'C', 20},           {"qty", 'N', 8, 2},       {"ratio", 'F', 10, 3},
      {"born", 'D'},               {"ok", 'L'},               {"notes", 'M'},
      {"stamp", 'T'},              {"cnt", 'I'},              {"dbl", 'B', 0, 2},
      {"cash", 'Y'},               {"ole", 'G'},              {"nick", 'C', 4, 0, true},
      {"pic", 'M', 0, 0, false, true},
  };
  return spec;
}

struct Row {
  std::vector<std::pair<std::string, Value>> values;
};

TEST(TableRoundTrip, EveryFieldTypeReadsBackAsWritten) {
  testsupport::TempDir dir;
  const std::string binary("\x00\x01\xFF\x1A\r\nbin", 9);
  const DateTime stamp{Date::fromYmd(1994, 11, 21), 48938999};
  {
    Session s;
    WorkArea& t = s.create(dir.file("every"), everyType());
    t.append({{"name", Value("Terracotta")}, {"qty", Value(12.5)}, {"ratio", Value(-0.125)},
              {"born", Value(Date::fromYmd(2024, 5, 17))}, {"ok", Value(true)}, {"notes", Value("first line\r\nsecond")},
              {"stamp", Value(stamp)}, {"cnt", Value(-7)}, {"dbl", Value(3.25e100)}, {"cash", Value(18.0)},
              {"ole", Value(binary)}, {"nick", Value()}, {"pic", Value(binary)}});
    t.appendBlank();
    t.append({{"name", Value("Deleted")}, {"nick", Value("abcd")}});
    t.deleteRecord();
  }
  Session s;
  WorkArea& t = s.use(dir.file("every.dbf"));
  ASSERT_EQ(t.reccount(), 3u);
  t.go(1);
  EXPECT_EQ(t.getString("name"), "Terracotta          ");
  EXPECT_EQ(t.getNumber("qty"), 12.5);
  EXPECT_EQ(t.getNumber("ratio"), -0.125);
  EXPECT_EQ(t.get("born").date(), Date::fromYmd(2024, 5, 17));
  EXPECT_TRUE(t.get("ok").logical());
  EXPECT_EQ(t.getString("notes"), "first line\r\nsecond");
  EXPECT_EQ(t.get("stamp").dateTime(), stamp);
  EXPECT_EQ(t.getNumber("cnt"), -7);
  EXPECT_EQ(t.getNumber("dbl"), 3.25e100);
  EXPECT_EQ(t.getNumber("cash"), 18.0);
  EXPECT_EQ(t.getString("ole"), binary);
  EXPECT_TRUE(t.get("nick").isNull());
  EXPECT_EQ(t.getString("pic"), binary);
  EXPECT_FALSE(t.isDeleted());

  t.go(2);  // a blank record: empty values, not nulls
  EXPECT_EQ(t.getString("name"), std::string(20, ' '));
  EXPECT_EQ(t.getNumber("qty"), 0);
  EXPECT_TRUE(t.get("born").date().empty());
  EXPECT_FALSE(t.get("ok").logical());
  EXPECT_EQ(t.getString("notes"), "");
  EXPECT_TRUE(t.get("stamp").dateTime().empty());
  EXPECT_FALSE(t.get("nick").isNull());

  t.go(3);
  EXPECT_TRUE(t.isDeleted());
  EXPECT_EQ(t.getString("nick"), "abcd");
  t.recall();
  EXPECT_FALSE(t.isDeleted());
  EXPECT_TRUE(t.file().check().empty());
}

TEST(TableRoundTrip, NewTableHasTheVisualFoxProLayout) {
  testsupport::TempDir dir;
  { Session s; s.create(dir.file("every.dbf"), everyType()); }
  const std::string bytes = dir.read("every.dbf");
  auto* b = reinterpret_cast<const uint8_t*>(bytes.data());
  dbf::Header h = dbf::Header::decode(b);
  const int descriptors = 14;  // 13 fields + _NullFlags
  EXPECT_EQ(h.version, 0x30);
  EXPECT_EQ(h.headerLength, 32 + 32 * descriptors + 1 + 263);
  EXPECT_EQ(h.tableFlags, dbf::kFlagMemo);
  EXPECT_EQ(h.codePage, 0x03);
  EXPECT_EQ(b[32 + 32 * descriptors], 0x0D);
  EXPECT_EQ(bytes.size(), h.headerLength + 1u);  // the end mark after no records
  EXPECT_EQ(b[h.headerLength], 0x1A);
  dbf::Descriptor last = dbf::Descriptor::decode(b + 32 + 32 * (descriptors - 1));
  EXPECT_EQ(last.name, "_NullFlags");
  EXPECT_EQ(last.type, '0');
  EXPECT_EQ(last.flags, 0x05);
  dbf::Descriptor nick = dbf::Descriptor::decode(b + 32 + 32 * 11);
  EXPECT_EQ(nick.name, "NICK");
  EXPECT_EQ(nick.flags, dbf::kFieldNullable);
  dbf::Descriptor cnt = dbf::Descriptor::decode(b + 32 + 32 * 7);
  EXPECT_EQ(cnt.flags, dbf::kFieldBinary);  // I, T, Y, B are binary
  const std::string memo = dir.read("every.fpt");
  ASSERT_EQ(memo.size(), 512u);
  EXPECT_EQ(dbf::getU32BE(memo.data()), 8u);  // first free block after the header
  EXPECT_EQ(dbf::getU16BE(memo.data() + 6), 64u);
}

// Numbers are stored right-aligned with fixed decimals; values too wide become asterisks.
TEST(TableRoundTrip, NumericFieldEncoding) {
  struct Case {
    double value;
    const char* stored;
  } cases[] = {{12.5, "   12.50"}, {-3.456, "   -3.46"}, {0.005, "    0.01"}, {-0.001, "    0.00"},
               {99999.99, "99999.99"}, {123456.7, "********"}};
  testsupport::TempDir dir;
  auto table = TableFile::create(dir.file("n.dbf"), TableSpec{{{"qty", 'N', 8, 2}}, {}});
  for (const auto& c : cases) {
    std::string record = table->blankRecord();
    table->encode(record, 0, Value(c.value));
    EXPECT_EQ(record.substr(1), c.stored) << c.value;
  }
}

TEST(TableRoundTrip, WrongValuesAreRefusedWithTheirErrors) {
  testsupport::TempDir dir;
  Session s;
  WorkArea& t = s.create(dir.file("t"), TableSpec{{{"name", 'C', 5}, {"cnt", 'I'}, {"born", 'D'}}, {}});
  t.appendBlank();
  struct Case {
    const char* field;
    Value value;
    int error;
  } cases[] = {{"name", Value(5), kDataTypeMismatch}, {"cnt", Value("x"), kDataTypeMismatch},
               {"born", Value(1.0), kDataTypeMismatch}, {"name", Value(), kFieldRejectsNull},
               {"cnt", Value(1e10), kNumericOverflow}, {"nosuch", Value(1), kVariableNotFound}};
  for (const auto& c : cases) {
    try {
      t.replace(c.field, c.value);
      ADD_FAILURE() << "accepted a wrong value for " << c.field;
    } catch (const Error& e) {
      EXPECT_EQ(e.number(), c.error) << c.field << ": " << e.what();
    }
  }
  EXPECT_EQ(t.getString("name"), "     ");  // nothing of the refused writes arrived
}

TEST(TableRoundTrip, CreateWithABadTagWritesNoFile) {
  testsupport::TempDir dir;
  Session s;
  EXPECT_THROW(s.create(dir.file("t"), TableSpec{{{"a", 'C', 1}}, {{"a", "NOSUCHFUNC(a)", ""}}}), Error);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(TableRoundTrip, CreateRefusesAnExistingFile) {
  testsupport::TempDir dir;
  Session s;
  s.create(dir.file("t.dbf"), TableSpec{{{"a", 'C', 1}}, {}});
  s.close("t");
  try {
    s.create(dir.file("T.DBF"), TableSpec{{{"a", 'C', 1}}, {}});
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), kFileExists);
  }
}

}  // namespace
