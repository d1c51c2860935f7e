// The RFC 4180 reader and writer of the xbase tool.
#include "xbase_cli/csv.h"

#include <gtest/gtest.h>

#include <sstream>

namespace xbase_cli {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// Tests the CSV writer and reader separately and then against each other. readAll runs a CsvReader
// over a string until next returns false, reusing one row vector and storing a copy of it after
// each call; on request it also collects line() for each record. Malformed input leaves readAll as
// a CsvError that carries a line number.
Rows readAll(const std::string& text, std::vector<long>* lines = nullptr) {
  std::istringstream in(text);
  CsvReader reader(in);
  Rows rows;
  std::vector<std::string> row;
  while (reader.next(row)) {
    rows.push_back(row);
    if (lines) lines->push_back(reader.line());
  }
  return rows;
}

TEST(Csv, WriterQuotesOnlyWhatMustBeQuoted) {
  struct Case {
    std::string field, written;
  };
  const Case cases[] = {
      {"plain", "plain"},        {"", ""},
      {"a,b", "\"a,b\""},        {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"two\r\nlines", "\"two\r\nlines\""}, {"lf\nonly", "\"lf\nonly\""},
      {" lead", "\" lead\""},    {"trail ", "\"trail \""},
      {"Blümchen €", "Blümchen €"},
  };
  for (const auto& c : cases) {
    std::string out;
    appendCsvField(out, c.field);
    EXPECT_EQ(out, c.written) << c.field;
  }
  std::ostringstream row;
  writeCsvRow(row, {"a", "b c", "d,e"});
  EXPECT_EQ(row.str(), "a,b c,\"d,e\"\r\n");
}

TEST(Csv, ReaderHandlesQuotingLineEndsAndBom) {
  std::vector<long> lines;
  Rows rows = readAll(
      "\xEF\xBB\xBFname,notes\r\n"
      "\"Pot, blue\",\"two\r\nlines\"\r\n"
      "x,\"say \"\"hi\"\"\"\n"
      ",\n"
      "last,row",
      &lines);
  Rows want = {{"name", "notes"}, {"Pot, blue", "two\r\nlines"}, {"x", "say \"hi\""}, {"", ""}, {"last", "row"}};
  EXPECT_EQ(rows, want);
  EXPECT_EQ(lines, (std::vector<long>{1, 2, 4, 5, 6}));
}

TEST(Csv, EveryWrittenRowReadsBackTheSame) {
  // The last row is written as a bare comma and must come back as two empty fields, not as a blank
  // line.
  Rows rows = {{"", " ", "\"", ",", "\r\n", "a\"b,c\nd", "ünïcödé"}, {"1"}, {"", ""}};
  std::ostringstream out;
  for (const auto& r : rows) writeCsvRow(out, r);
  EXPECT_EQ(readAll(out.str()), rows);
}

TEST(Csv, MalformedInputNamesTheLineWhereTheRecordBegan) {
  struct Case {
    std::string text;
    long line;
  };
  const Case cases[] = {
      {"a,b\nc,\"open\nstill open\n", 2},  // unterminated quote
      {"a,b\nc,d\"e\n", 2},               // quote inside an unquoted field
      {"a\nb\n\"x\"y,z\n", 3},            // text after a closing quote
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    try {
      readAll(c.text);
      ADD_FAILURE() << "no error";
    } catch (const CsvError& e) {
      EXPECT_EQ(e.line(), c.line);
    }
  }
}

}  // namespace
}  // namespace xbase_cli
