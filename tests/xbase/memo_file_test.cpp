// FPT memo files: rewrites reuse their blocks when the new value fits, grow
// at "next free" otherwise, and bad pointers are reported as error 41.
#include <gtest/gtest.h>

#include "support/core/temp_dir.h"
#include "xbase/dbf_format.h"
#include "xbase/error.h"
#include "xbase/fpt_file.h"
#include "xbase/session.h"
#include "xbase/table_file.h"

using namespace xbase;

namespace {

uint32_t memoBlock(WorkArea& t) {
  std::string record = t.file().readRecord(t.recno());
  return dbf::getU32(record.data() + t.fields()[t.fieldIndex("notes")].offset);
}

TEST(MemoFile, RewriteReusesBlocksWhenTheValueFits) {
  testsupport::TempDir dir;
  Session s;
  WorkArea& t = s.create(dir.file("m"), TableSpec{{{"notes", 'M'}}, {}});
  t.append({{"notes", Value(std::string(100, 'a'))}});  // 108 bytes: two 64-byte blocks
  const uint32_t first = memoBlock(t);
  EXPECT_EQ(first, 8u);
  const auto sizeAfterFirst = dir.read("m.fpt").size();
  EXPECT_EQ(sizeAfterFirst, 10u * 64);  // padded to whole blocks

  struct Step {
    size_t length;
    bool samePlace;
  } steps[] = {{120, true}, {10, true}, {121, false}};
  uint32_t block = first;
  for (const auto& step : steps) {
    std::string value(step.length, 'b');
    t.replace("notes", Value(value));
    EXPECT_EQ(t.getString("notes"), value);
    EXPECT_EQ(memoBlock(t) == block, step.samePlace) << step.length;
    block = memoBlock(t);
  }
  EXPECT_EQ(block, 10u);  // the grown value went to "next free"
  t.replace("notes", Value(std::string()));
  EXPECT_EQ(memoBlock(t), 0u);  // an empty memo takes no block
  EXPECT_TRUE(t.file().check().empty());
}

TEST(MemoFile, CheckFindsRecordsSharingMemoBlocks) {
  testsupport::TempDir dir;
  Session s;
  WorkArea& t = s.create(dir.file("m"), TableSpec{{{"notes", 'M'}}, {}});
  t.append({{"notes", Value(std::string(100, 'a'))}});  // blocks 8 and 9
  t.append({{"notes", Value("b")}});                    // block 10
  EXPECT_TRUE(t.file().check().empty());
  // Point record 2 at record 1's memo, as a lost allocation race would.
  std::string record = t.file().readRecord(2);
  dbf::putU32(record.data() + t.fields()[0].offset, 8);
  t.file().rewrite(2, record);
  std::vector<std::string> problems = t.file().check();
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("record 1 field NOTES and record 2 field NOTES share memo block 8"), std::string::npos)
      << problems[0];
}

TEST(MemoFile, BadPointersAndHeadersGiveError41) {
  testsupport::TempDir dir;
  {
    Session s;
    WorkArea& t = s.create(dir.file("m"), TableSpec{{{"notes", 'M'}}, {}});
    t.append({{"notes", Value("hello")}});
  }
  const std::string table = dir.read("m.dbf");
  const std::string memo = dir.read("m.fpt");
  const size_t pointerAt = dbf::getU16(table.data() + 8) + 1;
  auto withPointer = [&](uint32_t block) {
    std::string t = table;
    dbf::putU32(t.data() + pointerAt, block);
    return t;
  };
  std::string longLength = memo;
  dbf::putU32BE(longLength.data() + 8 * 64 + 4, 1000000);
  struct Case {
    const char* what;
    std::string table, memo;
  } cases[] = {
      {"pointer past the end", withPointer(5000), memo},
      {"pointer into the header", withPointer(3), memo},
      {"length past the end", table, longLength},
  };
  for (const auto& c : cases) {
    dir.write("m.dbf", c.table);
    dir.write("m.fpt", c.memo);
    Session s;
    WorkArea& t = s.use(dir.file("m.dbf"));
    try {
      t.getString("notes");
      ADD_FAILURE() << c.what << ": read a memo that is not there";
    } catch (const Error& e) {
      EXPECT_EQ(e.number(), kMemoFileInvalid) << c.what;
      EXPECT_NE(std::string(e.what()).find("m.fpt"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(t.file().check().empty()) << c.what;
  }
  dir.write("m.dbf", table);
  dir.write("m.fpt", std::string(5, '\0'));  // shorter than a memo header
  Session s;
  try {
    s.use(dir.file("m.dbf"));
    FAIL() << "opened a table whose memo file has no header";
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), kMemoFileInvalid);
  }
}

}  // namespace
