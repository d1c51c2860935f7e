// Sample tables written by other programs (Visual FoxPro, FoxPro 2.x, dBase III)
// open and read field for field as their summaries and record files say.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/core/temp_dir.h"
#include "xbase/error.h"
#include "xbase/session.h"
#include "xbase/table_file.h"

using namespace xbase;

namespace {

const std::string kSamples = POTS_SAMPLES_DIR;

struct SummaryField {
  std::string name;
  char type;
  int width, decimals;
};
struct Summary {
  int version = -1;
  bool memo = false;
  long records = -1;
  std::vector<SummaryField> fields;
};

// Reads a *_summary.txt: "Type: (30) ...", "Memo File: true", "Records: 34", then the field table.
Summary readSummary(const std::string& path) {
  std::ifstream in(path);
  Summary s;
  std::string line;
  bool inFields = false;
  while (std::getline(in, line)) {
    if (line.rfind("Type: (", 0) == 0) s.version = std::stoi(line.substr(7, 2), nullptr, 16);
    if (line.rfind("Memo File: ", 0) == 0) s.memo = line.find("true") != std::string::npos;
    if (line.rfind("Records: ", 0) == 0) s.records = std::stol(line.substr(9));
    if (line.rfind("-----", 0) == 0) {
      inFields = true;
      continue;
    }
    if (inFields) {
      std::istringstream row(line);
      SummaryField f;
      std::string type;
      if (row >> f.name >> type >> f.width >> f.decimals) {
        f.type = type[0];
        s.fields.push_back(f);
      }
    }
  }
  return s;
}

bool ascii(const std::string& s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

class SampleSummary : public ::testing::TestWithParam<std::string> {};

TEST_P(SampleSummary, StructureAndCountMatchTheSummary) {
  const std::string name = GetParam();
  Summary expected = readSummary(kSamples + "/" + name + "_summary.txt");
  ASSERT_FALSE(expected.fields.empty()) << name;
  // Some samples say they have a structural CDX that was not shipped with them.
  auto table = TableFile::open(kSamples + "/" + name + ".dbf", {.readOnly = true, .withoutIndex = true});
  EXPECT_EQ(table->version(), expected.version);
  EXPECT_EQ(table->recordCount(), expected.records);
  EXPECT_EQ(!table->memoPath().empty(), expected.memo);
  const auto& fields = table->allFields();
  ASSERT_EQ(fields.size(), expected.fields.size());
  for (size_t i = 0; i < fields.size(); ++i) {
    SCOPED_TRACE(name + " field " + std::to_string(i + 1));
    if (ascii(expected.fields[i].name)) {
      EXPECT_STRCASEEQ(fields[i].name.c_str(), expected.fields[i].name.c_str());
    }
    EXPECT_EQ(fields[i].type, expected.fields[i].type);
    EXPECT_EQ(fields[i].width, expected.fields[i].width);
    if (fields[i].type != 'C') {
      EXPECT_EQ(fields[i].decimals, expected.fields[i].decimals);
    }
  }
  // Every record and memo decodes without an error, and the structure check is clean.
  for (uint32_t n = 1; n <= table->recordCount(); ++n) {
    std::string record = table->readRecord(n);
    for (size_t i = 0; i < table->fields().size(); ++i) EXPECT_NO_THROW(table->decode(record, int(i)));
  }
  std::vector<std::string> problems = table->check();
  if (name == "dbase_03") {  // a dBase III writer truncated two names to the same ten characters
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("repeats the field name POINT_ID"), std::string::npos);
  } else {
    EXPECT_TRUE(problems.empty()) << problems[0];
  }
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleSummary,
                         ::testing::Values("dbase_03", "dbase_03_cyrillic", "dbase_30", "dbase_31", "dbase_32",
                                           "dbase_83", "dbase_f5"),
                         [](const auto& info) { return info.param; });

// The values of the dBase III sample's record files (*_record_N.yml), memo text included.
TEST(SampleRecords, DbaseIiiRecordsReadAsTheirRecordFiles) {
  Session s;
  WorkArea& t = s.use(kSamples + "/dbase_83.dbf", "", OpenMode::ReadOnly);
  t.go(1);
  EXPECT_EQ(t.getNumber("ID"), 87);
  EXPECT_EQ(t.getNumber("CATCOUNT"), 2);
  EXPECT_EQ(t.getString("CODE"), std::string("1") + std::string(49, ' '));
  EXPECT_EQ(t.getString("NAME").substr(0, 21), "Assorted Petits Fours");
  EXPECT_EQ(t.getNumber("WEIGHT"), 5.51);
  EXPECT_TRUE(t.get("TAXABLE").logical());
  EXPECT_EQ(t.getString("DESC").substr(0, 49), "Our Original assortment...a little taste of heave");
  EXPECT_NE(t.getString("DESC").find("Raspberry Blanc."), std::string::npos);
  t.go(10);
  EXPECT_EQ(t.getNumber("ID"), 34);
  EXPECT_EQ(t.getNumber("PRICE"), 37.95);
  EXPECT_FALSE(t.get("TAXABLE").logical());
  EXPECT_TRUE(t.get("ACTIVE").logical());
  const std::string desc = t.getString("DESC");
  EXPECT_EQ(desc.substr(0, 48), "Once tasted you will understand why we won The\r\n");
  EXPECT_EQ(desc.substr(desc.size() - 11), "(3lbs. 4oz)");
}

TEST(SampleRecords, VisualFoxProValuesOfEveryKind) {
  Session s;
  WorkArea& t = s.use(kSamples + "/dbase_30", "museum", OpenOptions{.readOnly = true, .withoutIndex = true});
  EXPECT_EQ(t.recno(), 1u);
  EXPECT_EQ(t.getString("ACCESSNO"), "1999.1         ");
  EXPECT_EQ(t.get("CATDATE").date(), Date::fromYmd(1999, 3, 5));
  EXPECT_EQ(t.getString("CLASSES"), "Domestic Life\r\nWeddings\r\n");
  EXPECT_TRUE(t.get("FLAGDATE").dateTime().empty());

  WorkArea& p = s.use(kSamples + "/dbase_31.dbf", "", OpenOptions{.readOnly = true, .withoutIndex = true});
  p.go(2);
  EXPECT_EQ(p.getNumber("PRODUCTID"), 2);
  EXPECT_EQ(p.getString("PRODUCTNAM").substr(0, 5), "Chang");
  EXPECT_EQ(p.getNumber("UNITPRICE"), 19.0);  // currency
  EXPECT_EQ(p.getNumber("UNITSONORD"), 40);
  EXPECT_FALSE(p.get("DISCONTINU").logical());
  EXPECT_EQ(p.fields().size(), 10u);  // _NullFlags is left out of the field list
}

TEST(SampleRecords, MemoAndIndexFilesAreFoundIgnoringCase) {
  auto calls = TableFile::open(kSamples + "/foxprodb/calls.dbf", {.readOnly = true, .withoutIndex = true});
  EXPECT_EQ(calls->memoPath(), kSamples + "/foxprodb/calls.FPT");
  EXPECT_EQ(calls->backlink(), "foxpro-db-test.dbc");
  EXPECT_TRUE(calls->check().empty());
}

TEST(SampleRecords, AppendTakesTheAutoincrementValue) {
  testsupport::TempDir dir;
  dir.copyIn(kSamples + "/dbase_31.dbf");
  for (int round = 0; round < 2; ++round) {  // the next value is kept in the file
    Session s;
    WorkArea& t = s.use(dir.file("dbase_31.dbf"), "", OpenOptions{.withoutIndex = true});
    ASSERT_TRUE(t.file().hasAutoIncrement());
    t.append({{"PRODUCTNAM", Value("Rooibos")}});
    EXPECT_EQ(t.getNumber("PRODUCTID"), 78 + round);
    EXPECT_EQ(t.recno(), 78u + round);
  }
}

TEST(SampleRecords, FoxPro2TableTakesWritesWithTextMemoPointers) {
  testsupport::TempDir dir;
  dir.copyIn(kSamples + "/dbase_f5.dbf");
  dir.copyIn(kSamples + "/dbase_f5.fpt");
  const std::string text(500, 'o');
  {
    Session s;
    WorkArea& t = s.use(dir.file("dbase_f5"));
    EXPECT_EQ(t.file().headerLockOffset(), 0x40000000u);  // the older lock scheme
    EXPECT_EQ(t.file().recordLockOffset(2), 0x40000000u + t.file().header().headerLength + t.file().header().recordLength);
    t.go(5);
    t.replace({{"OBSE", Value(text)}, {"NOM", Value("Changed")}});
    t.append({{"NF", Value(9999)}, {"OBSE", Value("new memo")}});
  }
  Session s;
  WorkArea& t = s.use(dir.file("dbase_f5"));
  t.go(5);
  EXPECT_EQ(t.getString("OBSE"), text);
  EXPECT_EQ(t.getString("NOM").substr(0, 7), "Changed");
  std::string record = t.file().readRecord(5);
  const std::string pointer = record.substr(t.fields()[t.fieldIndex("OBSE")].offset, 10);
  EXPECT_EQ(pointer.find_first_not_of(' '), pointer.size() - std::to_string(t.file().memoBlockOf(record, t.fieldIndex("OBSE"))).size());
  t.goBottom();
  EXPECT_EQ(t.recno(), 976u);
  EXPECT_EQ(t.getNumber("NF"), 9999);
  EXPECT_EQ(t.getString("OBSE"), "new memo");
  EXPECT_TRUE(t.file().check().empty());
}

TEST(SampleRecords, MissingStructuralIndexIsError1707) {
  Session s;
  try {
    s.use(kSamples + "/dbase_31.dbf");  // header byte 28 says it has a CDX; none was shipped
    FAIL() << "opened a table whose structural index is missing";
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), kStructuralCdxNotFound);
    EXPECT_NE(std::string(e.what()).find("dbase_31.cdx"), std::string::npos);
  }
}

TEST(SampleRecords, MissingMemoFileIsError41) {
  Session s;
  try {
    s.use(kSamples + "/dbase_83_missing_memo.dbf");
    FAIL() << "opened a table whose memo file is missing";
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), kMemoFileInvalid);
    EXPECT_NE(std::string(e.what()).find("dbase_83_missing_memo"), std::string::npos);
  }
  EXPECT_FALSE(s.used("dbase_83_missing_memo"));
}

TEST(SampleRecords, FileThatCannotBeWrittenOpensReadOnly) {
  testsupport::TempDir dir;
  std::string path = dir.copyIn(kSamples + "/dbase_31.dbf");
  std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::group_read,
                               std::filesystem::perm_options::replace);
  Session s;
  WorkArea& t = s.use(path, "", OpenOptions{.withoutIndex = true});
  EXPECT_TRUE(t.readOnly());
  try {
    t.replace("PRODUCTID", Value(5));
    FAIL() << "wrote to a read-only table";
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), kTableReadOnly);
  }
  EXPECT_THROW(t.appendBlank(), Error);
  EXPECT_EQ(t.reccount(), 77u);
  EXPECT_EQ(t.getNumber("PRODUCTID"), 1);
}

}  // namespace
