// `xbase dump --csv` in record order takes character, number, date and memo
// text straight from the bytes when it can; for every kind of field content
// (numbers with leading zeros, too few decimals, negative zero, exponents,
// stars; dates blank, invalid, on a leap day; text with trailing and leading
// blanks, code-page bytes, quotes) its lines must be those of the decoded
// values formatted by fieldToText.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "support/core/temp_dir.h"
#include "xbase/session.h"
#include "xbase/table_file.h"
#include "xbase_cli/codepage.h"
#include "xbase_cli/commands.h"
#include "xbase_cli/csv.h"
#include "xbase_cli/field_text.h"

namespace xbase_cli {
namespace {

struct Row {
  const char* name;  // C(10)
  const char* qty;   // N(8,2)
  const char* code;  // N(6,0)
  const char* born;  // D
  std::string notes;
};

TEST(DumpDirect, LinesMatchTheDecodedValues) {
  testsupport::TempDir dir;
  const std::string path = dir.file("plants.dbf");
  const Row rows[] = {
      {"Rose      ", "   12.50", "    42", "20240229", "plain notes"},
      {"  lead    ", "  007.50", "000042", "20230229", "caf\xE9"},
      {"a,b       ", "    12.5", "   -0 ", "00000101", "say \"hi\""},
      {"\xE9t\xE9       ", "   -0.00", "  1e3 ", "2024 229", ""},
      {"          ", "   -0.05", "******", "        ", "two\r\nlines"},
      {"end       ", "     .50", "      ", "99991231", std::string(600, 'x')},
      {"x         ", "  1.0e2 ", "   +7 ", "20001301", "   "},
  };
  {
    xbase::Session s;
    xbase::WorkArea& t = s.create(path, xbase::TableSpec{{{"name", 'C', 10}, {"qty", 'N', 8, 2}, {"code", 'N', 6},
                                                          {"born", 'D'}, {"notes", 'M'}}});
    xbase::TableFile& file = t.file();
    for (const Row& r : rows) {
      t.append({{"notes", xbase::Value(r.notes)}});
      std::string record = file.readRecord(t.recno());
      const char* raw[] = {r.name, r.qty, r.code, r.born};
      for (int i = 0; i < 4; ++i) ASSERT_EQ(std::strlen(raw[i]), size_t(file.fields()[i].width)) << raw[i];
      for (int i = 0; i < 4; ++i) std::memcpy(&record[file.fields()[i].offset], raw[i], file.fields()[i].width);
      file.rewrite(t.recno(), record);
    }
  }
  // The reference: every value decoded, then formatted.
  xbase::Session s;
  xbase::TableFile& file = s.use(path, "", xbase::OpenMode::ReadOnly).file();
  const CodePage& cp = CodePage::windows1252();
  std::string expected = "NAME,QTY,CODE,BORN,NOTES\r\n";
  file.forEachRecord([&](uint32_t, const std::string& record) {
    for (size_t i = 0; i < file.fields().size(); ++i) {
      if (i) expected += ',';
      appendCsvField(expected, fieldToText(file.fields()[i], file.decode(record, int(i)), cp));
    }
    expected += "\r\n";
    return true;
  });
  std::ostringstream out, err;
  ASSERT_EQ(runXbase({"dump", path, "--csv"}, out, err), kExitOk) << err.str();
  EXPECT_EQ(out.str(), expected);
  // A few lines spelled out, so the reference itself is pinned.
  EXPECT_NE(expected.find("\r\nRose,12.50,42,2024-02-29,plain notes\r\n"), std::string::npos) << expected;
  EXPECT_NE(expected.find("\r\n\"  lead\",7.50,42,,caf\xC3\xA9\r\n"), std::string::npos) << expected;
  EXPECT_NE(expected.find("\r\n\xC3\xA9t\xC3\xA9,0.00,1000,,\r\n"), std::string::npos) << expected;
}

}  // namespace
}  // namespace xbase_cli
