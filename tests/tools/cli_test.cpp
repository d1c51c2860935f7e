// The xbase command-line tool, run in process through runXbase() on tables in
// a temporary folder, and once as a program for its exit codes.
#include "xbase_cli/commands.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "support/core/temp_dir.h"
#include "xbase/session.h"

namespace xbase_cli {
namespace {

using testsupport::TempDir;

// Runs the tool's commands in process and compares exit code, output and error text. Most tests
// build a table with create, import and index, then look at it through dump, info or check;
// several first overwrite bytes of the table or index file, to set up damage that the commands
// themselves would not produce. The fixture gives each test a fresh temporary folder, so the names
// t.dbf and in.csv can be used again. One last test, built only where XBASE_TOOL is defined,
// starts the real program through the shell.
struct Result {
  int code;
  std::string out, err;
};

Result xbase(const std::vector<std::string>& args) {
  // New streams for each call, so a Result holds the output of that one command and nothing left
  // from an earlier one.
  std::ostringstream out, err;
  int code = runXbase(args, out, err);
  return {code, out.str(), err.str()};
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Every field type the tool can write, memo text and binary, a nullable field.
const std::vector<std::string> kAllTypes = {
    "name:C:20", "qty:N:6:2", "ratio:F:10:4", "born:D", "ok:L", "notes:M", "stamp:T",
    "cnt:I", "dbl:B", "cash:Y", "pic:M:binary", "opt:C:8:null"};

// Written exactly as dump prints it, because the same text is both the import and the expected
// dump. N and F values carry their declared decimals (12.50 for N:6:2, 3.2500 for F:10:4), B and Y
// values just the digits they need (0.1, 18.5), and a leading space forces quotes. PIC in the
// first row is three raw bytes; 0xFF can't occur in UTF-8, so a binary memo has to pass without
// text conversion.
const char kAllTypesCsv[] =
    "NAME,QTY,RATIO,BORN,OK,NOTES,STAMP,CNT,DBL,CASH,PIC,OPT\r\n"
    "Blümchen,12.50,3.2500,2026-02-28,T,\"two\r\nlines, with \"\"quotes\"\"\",1994-11-21T13:35:39,-7,0.1,18.5,\x01\x02\xFF,x\r\n"
    "\" lead\",-3.00,0.0000,,F,,,0,0,0,,\r\n"
    "Überschrift €,0.00,1.0000,1999-12-31,F,Grüße,2000-01-01T00:00:00,2147483647,-1e+300,-12.3456,,opt\r\n";

class Cli : public testing::Test {
 protected:
  std::string table(const std::string& name = "t.dbf") { return dir.file(name); }
  std::string csv(const std::string& text, const std::string& name = "in.csv") { return dir.write(name, text); }
  TempDir dir;
};

TEST_F(Cli, ImportThenDumpCsvGivesTheSameText) {
  std::vector<std::string> args = {"create", table()};
  args.insert(args.end(), kAllTypes.begin(), kAllTypes.end());
  ASSERT_EQ(xbase(args).code, kExitOk);
  Result imp = xbase({"import", table(), csv(kAllTypesCsv)});
  ASSERT_EQ(imp.code, kExitOk) << imp.err;
  EXPECT_TRUE(contains(imp.out, "imported 3 records")) << imp.out;
  Result dump = xbase({"dump", table(), "--csv"});
  ASSERT_EQ(dump.code, kExitOk) << dump.err;
  EXPECT_EQ(dump.out, kAllTypesCsv);
  Result plain = xbase({"dump", table()});
  // The plain listing keeps a record on one line: the memo's line break appears as the escapes
  // \r\n, and the binary memo as hexadecimal digits.
  EXPECT_TRUE(contains(plain.out, "two\\r\\nlines, with \"quotes\" | 1994-11-21T13:35:39 | -7 | 0.1 | 18.5 | 0x0102FF | x"))
      << plain.out;
  // The file holds Windows-1252, not UTF-8.
  std::string bytes = dir.read("t.dbf");
  EXPECT_TRUE(contains(bytes, "Bl\xFC" "mchen"));
  // The literal is split because a hex escape goes on over every hex digit that follows: the b and
  // e of the word would be read as part of \xDC. The euro sign is the single byte 0x80 in
  // Windows-1252.
  EXPECT_TRUE(contains(bytes, "\xDC" "berschrift \x80"));
}

TEST_F(Cli, DeletedRecordsAreLeftOutUnlessAskedFor) {
  ASSERT_EQ(xbase({"create", table(), "code:N:4:0", "name:C:10"}).code, kExitOk);
  // The _DELETED column is no field of the table: T marks the imported record as deleted. The text
  // is also the expected result of the dump with --deleted, which writes the same column back.
  const char input[] = "_DELETED,CODE,NAME\r\nF,1,one\r\nT,2,two\r\nF,3,three\r\n";
  ASSERT_EQ(xbase({"import", table(), csv(input)}).code, kExitOk);
  EXPECT_EQ(xbase({"dump", table(), "--csv"}).out, "CODE,NAME\r\n1,one\r\n3,three\r\n");
  EXPECT_EQ(xbase({"dump", table(), "--csv", "--deleted"}).out, input);
  Result plain = xbase({"dump", table(), "--deleted"});
  // Record number, then a star for a deleted record or a blank for any other, then the fields.
  EXPECT_TRUE(contains(plain.out, "       2 * 2 | two")) << plain.out;
  EXPECT_TRUE(contains(plain.out, "       3   3 | three")) << plain.out;
}

// An import is not undone as a whole: the three rows before the bad one stay in the table, while
// the bad row and the sound row after it must not appear.
TEST_F(Cli, ABadRowStopsTheImportWithItsLineAndAppendsNothingOfIt) {
  struct Case {
    std::string badRow;
    std::string says;
  };
  // Each row breaks one rule for the fields N:4:0, C:8 and D. 2026-13-01 has the form of a date
  // but no such month, so it gets another message than 01/02/2026; 99999 needs five places;
  // toolongname has 11 characters. The open quote runs on to the end of the file, yet the error
  // must still name the line where its row began.
  const Case cases[] = {
      {"4,x,01/02/2026", "not a date"},
      {"4,x,2026-13-01", "not a calendar day"},
      {"4,x", "2 fields where the first row names 3"},
      {"99999,x,", "does not fit"},
      {"4,Жук,", "cannot be stored in code page"},
      {"4,\"open,", "unterminated"},
      {"4,toolongname,", "longer than the field"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.badRow);
    // A folder for each case, because create refuses a table that is already there.
    TempDir d;
    std::string t = d.file("t.dbf");
    ASSERT_EQ(xbase({"create", t, "code:N:4:0", "name:C:8", "day:D"}).code, kExitOk);
    // The row of line 3 spans two lines: the bad row starts on line 6.
    std::string text = "CODE,NAME,DAY\n1,one,2026-01-01\n2,\"t\nwo\",\n" + std::string("3,three,\n") + c.badRow +
                       "\n5,five,\n";
    // Counting lines: the header is 1, the first row 2, the quoted row 3 and 4, the third row 5.
    Result r = xbase({"import", t, d.write("in.csv", text)});
    EXPECT_EQ(r.code, kExitError);
    EXPECT_TRUE(contains(r.err, "line 6")) << r.err;
    EXPECT_TRUE(contains(r.err, c.says)) << r.err;
    EXPECT_EQ(xbase({"dump", t, "--csv"}).out, "CODE,NAME,DAY\r\n1,one,2026-01-01\r\n2,\"t\nwo\",\r\n3,three,\r\n");
  }
}

// The header is checked as a whole: CODE is a good field and 1 a good value, but the unknown
// COLOUR keeps even that row out, and the dump shows a table without records.
TEST_F(Cli, AHeaderNamingNoFieldIsRefusedBeforeAnyRow) {
  ASSERT_EQ(xbase({"create", table(), "code:N:4:0"}).code, kExitOk);
  Result r = xbase({"import", table(), csv("CODE,COLOUR\n1,red\n")});
  EXPECT_EQ(r.code, kExitError);
  EXPECT_TRUE(contains(r.err, "line 1")) << r.err;
  EXPECT_TRUE(contains(r.err, "COLOUR")) << r.err;
  EXPECT_EQ(xbase({"dump", table(), "--csv"}).out, "CODE\r\n");
}

TEST_F(Cli, TextIsConvertedToAndFromTheTablesCodePage) {
  ASSERT_EQ(xbase({"create", table(), "name:C:10", "notes:M", "--codepage", "1251"}).code, kExitOk);
  ASSERT_EQ(xbase({"import", table(), csv("NAME,NOTES\nКактус,Жёлтый цветок\n")}).code, kExitOk);
  std::string bytes = dir.read("t.dbf");
  // Byte 29 of a DBF header is the code page mark; 0xC9 stands for Windows-1251.
  EXPECT_EQ(static_cast<unsigned char>(bytes[29]), 0xC9);
  EXPECT_TRUE(contains(bytes, "\xCA\xE0\xEA\xF2\xF3\xF1"));  // Кактус in 1251
  EXPECT_EQ(xbase({"dump", table(), "--csv"}).out, "NAME,NOTES\r\nКактус,Жёлтый цветок\r\n");
  // The letter é exists in 1252 but not in 1251, so this refusal shows that the table's own code
  // page decides what can be stored. The message gives the character as a code point.
  Result r = xbase({"import", table(), csv("NAME,NOTES\nok,café\n")});
  EXPECT_EQ(r.code, kExitError);
  EXPECT_TRUE(contains(r.err, "U+00E9")) << r.err;
  EXPECT_TRUE(contains(r.err, "line 2")) << r.err;
}

TEST_F(Cli, UsageErrorsExitWithTwo) {
  // Cases run from a missing or unknown command to faults within one field description. In n:N:5:4
  // the point and four decimals fill all five places, leaving none for a digit before the point.
  // The pair a and A counts as a duplicate because field names ignore case, and averyverylongname
  // has 17 characters where a DBF field name holds 10.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"frobnicate", "x.dbf"},
      {"info"},
      {"dump", "a.dbf", "b.dbf"},
      {"dump", "a.dbf", "--colour"},
      {"dump", "a.dbf", "--order"},
      {"create", "a.dbf"},
      {"create", "a.dbf", "name"},
      {"create", "a.dbf", "name:Z:3"},
      {"create", "a.dbf", "name:C"},
      {"create", "a.dbf", "name:C:300"},
      {"create", "a.dbf", "n:N:5:4"},
      {"create", "a.dbf", "d:D:12"},
      {"create", "a.dbf", "averyverylongname:C:4"},
      {"create", "a.dbf", "1st:C:4"},
      {"create", "a.dbf", "_hidden:C:4"},
      {"create", "a.dbf", "pot-no:C:4"},
      {"create", "a.dbf", "pot no:C:4"},
      {"create", "a.dbf", "größe:C:4"},
      {"create", "a.dbf", "a:C:4", "A:N:3"},
      {"create", "a.dbf", "a:C:4", "--codepage", "932"},
      {"index", "a.dbf", "tag"},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(testing::PrintToString(args));
    Result r = xbase(args);
    EXPECT_EQ(r.code, kExitUsage);
    EXPECT_TRUE(contains(r.err, "usage:")) << r.err;
  }
  EXPECT_FALSE(std::ifstream(dir.file("a.dbf")).good());
}

TEST_F(Cli, EngineErrorsPrintTheirNumberAndExitWithThree) {
  struct Case {
    std::vector<std::string> args;
    std::string says;
  };
  dir.copyIn(POTS_SAMPLES_DIR "/dbase_83_missing_memo.dbf", "nomemo.dbf");
  // Forty bytes cover the 32-byte fixed part of a DBF header, so there is something to read, but
  // its contents describe no table.
  dir.write("garbage.dbf", std::string(40, '\x7F'));
  ASSERT_EQ(xbase({"create", table(), "code:N:4:0"}).code, kExitOk);
  // The numbers are those of Visual FoxPro's own errors. Creating the table a second time must
  // fail with 7 and not overwrite it. The unknown tag is a special case: the table itself opens,
  // so dump has to look up the tag before it prints anything for the check on empty output to
  // hold.
  const Case cases[] = {
      {{"info", dir.file("absent.dbf")}, "error 1:"},
      {{"dump", dir.file("absent.dbf")}, "error 1:"},
      {{"dump", dir.file("nomemo.dbf")}, "error 41:"},
      {{"dump", dir.file("garbage.dbf")}, "error 15:"},
      {{"create", table(), "code:N:4:0"}, "error 7:"},
      {{"dump", table(), "--order", "nosuch"}, "error 1683:"},
      {{"info", dir.file("garbage.dbf")}, "error 15:"},
      {{"info", dir.file("nomemo.dbf")}, "error 41:"},
      {{"check", dir.file("absent.dbf")}, "error 1:"},
      {{"repair", dir.file("garbage.dbf")}, "error 15:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    Result r = xbase(c.args);
    EXPECT_EQ(r.code, kExitError);
    EXPECT_TRUE(contains(r.err, c.says)) << r.err;
    EXPECT_EQ(r.out, "") << "nothing is printed before the refusal";
  }
}

TEST_F(Cli, InfoShowsHeaderFieldsMemoIndexAndTags) {
  ASSERT_EQ(xbase({"create", table(), "name:C:20", "code:N:5:0", "notes:M", "opt:C:3:null"}).code, kExitOk);
  ASSERT_EQ(xbase({"import", table(), csv("NAME,CODE\nfig,1\nkiwi,2\n")}).code, kExitOk);
  ASSERT_EQ(xbase({"index", table(), "uname", "UPPER(NAME)", "--for", "CODE > 1", "--unique"}).code, kExitOk);
  Result r = xbase({"info", table()});
  ASSERT_EQ(r.code, kExitOk) << r.err;
  // _NullFlags was not among the fields given to create: it is the hidden field that holds the
  // null bits, needed here because OPT is nullable. NOTES shows a width of 4, the size of the
  // reference in the record and not of the memo text. The tag was given as uname but is listed in
  // capitals.
  for (const char* part : {"Version:        0x30 (Visual FoxPro)", "Records:        2 (2 present in the file)",
                           "Code page:      0x03 (1252 Windows ANSI)", "NAME       C  20", "CODE       N   5",
                           "NOTES      M   4", "OPT        C   3", "null", "_NullFlags", "Memo file:", "t.fpt",
                           "block size 64", "Index file:", "t.cdx", "Tags:           1",
                           "UNAME: UPPER(NAME) FOR CODE > 1 UNIQUE"})
    EXPECT_TRUE(contains(r.out, part)) << part << "\n" << r.out;
}

// The commands differ on a count that is too low: info warns but still succeeds, dump goes by the
// header and leaves out the third record, and check answers with kExitProblems.
TEST_F(Cli, InfoReportsAHeaderCountThatDisagreesWithTheFile) {
  ASSERT_EQ(xbase({"create", table(), "name:C:10"}).code, kExitOk);
  ASSERT_EQ(xbase({"import", table(), csv("NAME\none\ntwo\nthree\n")}).code, kExitOk);
  std::string bytes = dir.read("t.dbf");
  // Offset 4 is the low byte of the header's little-endian record count. Changing it alone is
  // enough, since the count is below 256.
  bytes[4] = 2;  // an append that wrote its record but not the count
  dir.write("t.dbf", bytes);
  Result r = xbase({"info", table()});
  ASSERT_EQ(r.code, kExitOk) << r.err;
  EXPECT_TRUE(contains(r.out, "Records:        2 (3 present in the file)")) << r.out;
  EXPECT_TRUE(contains(r.out, "Warning:")) << r.out;
  EXPECT_EQ(xbase({"dump", table(), "--csv"}).out, "NAME\r\none\r\ntwo\r\n");
  EXPECT_EQ(xbase({"check", table()}).code, kExitProblems);
}

TEST_F(Cli, EveryCommandHasHelpAndTheToolHasAVersion) {
  for (const char* verb : {"info", "dump", "check", "create", "import", "index", "reindex", "repair"}) {
    SCOPED_TRACE(verb);
    Result r = xbase({verb, "--help"});
    EXPECT_EQ(r.code, kExitOk);
    // Searching backwards from position 0 can match only at the start of the text, so this asks
    // whether the help begins with the usage line.
    EXPECT_EQ(r.out.rfind(std::string("usage: xbase ") + verb + " ", 0), 0u) << r.out;
    EXPECT_GT(r.out.size(), 80u) << "the help says what the command does";
  }
  Result usage = xbase({"--help"});
  for (const char* verb : {"info", "dump", "check", "create", "import", "index", "reindex", "repair"})
    EXPECT_TRUE(contains(usage.out, std::string("xbase ") + verb + " ")) << usage.out;
  Result v = xbase({"--version"});
  EXPECT_EQ(v.code, kExitOk);
  EXPECT_EQ(v.out.rfind("xbase ", 0), 0u) << v.out;
}

TEST_F(Cli, ADashImportsFromStandardInput) {
  ASSERT_EQ(xbase({"create", table(), "name:C:10", "code:N:3:0"}).code, kExitOk);
  std::istringstream in("NAME,CODE\nfig,2\nkiwi,x\n");
  std::ostringstream out, err;
  EXPECT_EQ(runXbase({"import", table(), "-"}, in, out, err), kExitError);
  EXPECT_TRUE(contains(err.str(), "standard input: line 3")) << err.str();
  EXPECT_EQ(xbase({"dump", table(), "--csv"}).out, "NAME,CODE\r\nfig,2\r\n");
}

// The opposite of a count that is too low: the records that exist are still printed, and the
// complaint goes to the error stream so that standard output stays plain CSV.
TEST_F(Cli, DumpOfATableCountingMoreRecordsThanItHoldsPrintsThemAndExitsOne) {
  ASSERT_EQ(xbase({"create", table(), "name:C:10"}).code, kExitOk);
  ASSERT_EQ(xbase({"import", table(), csv("NAME\none\ntwo\n")}).code, kExitOk);
  std::string bytes = dir.read("t.dbf");
  bytes[4] = 5;
  dir.write("t.dbf", bytes);
  Result r = xbase({"dump", table(), "--csv"});
  EXPECT_EQ(r.code, kExitProblems);
  EXPECT_EQ(r.out, "NAME\r\none\r\ntwo\r\n");
  EXPECT_TRUE(contains(r.err, "the header counts 5 records but the file holds 2")) << r.err;
}

TEST_F(Cli, CheckGivesOneLinePerKindOfProblem) {
  ASSERT_EQ(xbase({"create", table(), "name:C:10", "code:N:3:0"}).code, kExitOk);
  std::string rows = "NAME,CODE\n";
  for (int i = 1; i <= 30; ++i) rows += "n" + std::to_string(i) + "," + std::to_string(i) + "\n";
  ASSERT_EQ(xbase({"import", table(), csv(rows)}).code, kExitOk);
  ASSERT_EQ(xbase({"index", table(), "name", "NAME"}).code, kExitOk);
  ASSERT_EQ(xbase({"index", table(), "code", "CODE"}).code, kExitOk);
  // Every name changed behind the index's back ("n" becomes "z").
  std::string bytes = dir.read("t.dbf");
  // Offsets 8 and 10 of the header hold the header length and the record length, both 16-bit
  // little-endian. The casts to uint8_t matter where char is signed: a byte of 0x80 or more would
  // otherwise become negative and spoil the sum.
  const size_t headerLength = static_cast<uint8_t>(bytes[8]) | static_cast<uint8_t>(bytes[9]) << 8;
  const size_t recordLength = static_cast<uint8_t>(bytes[10]) | static_cast<uint8_t>(bytes[11]) << 8;
  // The 1 skips the deletion flag that starts each record, so the first letter of NAME is changed
  // and n12 becomes z12.
  for (size_t r = 0; r < 30; ++r) bytes[headerLength + r * recordLength + 1] = 'z';
  dir.write("t.dbf", bytes);
  Result r = xbase({"check", table()});
  EXPECT_EQ(r.code, kExitProblems);
  // Thirty problems share one line that names just the first five records, while the closing line
  // still counts all 30. Comparing the whole output also proves that the CODE tag, whose keys did
  // not change, is not mentioned.
  EXPECT_EQ(r.out, "problem: tag NAME: entries under a key their record no longer has (30 records: 1, 2, 3, 4, 5, ...); "
                   "mend: xbase reindex (or xbase repair)\n" +
                       table() + ": 30 problems found\n");
}

TEST_F(Cli, DumpFollowsATagsOrder) {
  ASSERT_EQ(xbase({"create", table(), "name:C:10", "code:N:3:0"}).code, kExitOk);
  ASSERT_EQ(xbase({"import", table(), csv("NAME,CODE\npear,3\nApple,1\nfig,2\nbanana,4\n")}).code, kExitOk);
  ASSERT_EQ(xbase({"index", table(), "uname", "UPPER(NAME)"}).code, kExitOk);
  ASSERT_EQ(xbase({"index", table(), "codedown", "CODE", "--descending"}).code, kExitOk);
  ASSERT_EQ(xbase({"index", table(), "even", "NAME", "--for", "INT(CODE/2)*2 = CODE"}).code, kExitOk);
  struct Case {
    std::string tag, csv;
  };
  // CODEDOWN is asked for in capitals though it was created in small letters: tag names ignore
  // case. For the filtered tag, INT(3/2)*2 gives 2, which is not 3, so pear is left out; 4 and 2
  // pass, and banana and fig come in name order.
  const Case cases[] = {
      {"uname", "NAME,CODE\r\nApple,1\r\nbanana,4\r\nfig,2\r\npear,3\r\n"},
      {"CODEDOWN", "NAME,CODE\r\nbanana,4\r\npear,3\r\nfig,2\r\nApple,1\r\n"},
      {"even", "NAME,CODE\r\nbanana,4\r\nfig,2\r\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(xbase({"dump", table(), "--csv", "--order", c.tag}).out, c.csv) << c.tag;
}

TEST_F(Cli, CheckPassesSoundTablesAndNamesEveryProblem) {
  // (dbase_30 and dbase_31 say they have a structural index that is not there; dbase_03 names
  // a field twice; contacts and types index long field names of their database
  // container: check rightly reports all three.)
  for (const char* sample : {"dbase_83.dbf", "dbase_f5.dbf", "dbase_32.dbf"}) {
    Result r = xbase({"check", POTS_SAMPLES_DIR "/" + std::string(sample)});
    EXPECT_EQ(r.code, kExitOk) << sample << "\n" << r.out << r.err;
  }
  for (const char* sample : {"calls.dbf", "setup.dbf"}) {
    Result r = xbase({"check", POTS_SAMPLES_DIR "/foxprodb/" + std::string(sample)});
    EXPECT_EQ(r.code, kExitOk) << sample << "\n" << r.out << r.err;
  }
  ASSERT_EQ(xbase({"create", table(), "name:C:10", "notes:M"}).code, kExitOk);
  ASSERT_EQ(xbase({"import", table(), csv("NAME,NOTES\none,first memo\ntwo,second memo\n")}).code, kExitOk);
  ASSERT_EQ(xbase({"index", table(), "name", "NAME"}).code, kExitOk);
  Result good = xbase({"check", table()});
  ASSERT_EQ(good.code, kExitOk) << good.out;
  // A missing structural index is a finding of check, so its number appears in the report and the
  // exit code is kExitProblems, not kExitError.
  Result missingIndex = xbase({"check", POTS_SAMPLES_DIR "/dbase_30.dbf"});
  EXPECT_EQ(missingIndex.code, kExitProblems);
  EXPECT_TRUE(contains(missingIndex.out, "error 1707")) << missingIndex.out;

  // Record 2's memo pointer (after the 10-byte NAME) points far past the memo file's end.
  std::string bytes = dir.read("t.dbf");
  uint16_t headerLength = static_cast<uint8_t>(bytes[8]) | static_cast<uint8_t>(bytes[9]) << 8;
  uint16_t recordLength = static_cast<uint8_t>(bytes[10]) | static_cast<uint8_t>(bytes[11]) << 8;
  std::string broken = bytes;
  // One record length skips record 1, and 11 skips the deletion flag and the ten bytes of NAME.
  // The bytes 00 00 01 00 are the little-endian block number 65536; with blocks of 64 bytes that
  // is 4 MiB into a memo file holding two short texts. The explicit length 4 is needed because the
  // literal begins with a null byte, where a C string would end.
  broken.replace(headerLength + recordLength + 11, 4, "\x00\x00\x01\x00", 4);
  dir.write("t.dbf", broken);
  Result r = xbase({"check", table()});
  EXPECT_EQ(r.code, kExitProblems);
  EXPECT_TRUE(contains(r.out, "NOTES: memo reference points past the end of the memo file (1 record: 2); mend: xbase repair"))
      << r.out;

  // A record count larger than the file: the table is truncated.
  broken = bytes;
  // Starts again from the sound copy, so the broken memo reference is gone and the count is the
  // only damage.
  broken[4] = 9;
  dir.write("t.dbf", broken);
  r = xbase({"check", table()});
  EXPECT_EQ(r.code, kExitProblems);
  EXPECT_TRUE(contains(r.out, "counts 9 records but the file holds 2")) << r.out;
}

TEST_F(Cli, CheckFindsATagThatDisagreesWithTheTableAndReindexMendsIt) {
  ASSERT_EQ(xbase({"create", table(), "name:C:10"}).code, kExitOk);
  ASSERT_EQ(xbase({"import", table(), csv("NAME\npear\napple\nfig\n")}).code, kExitOk);
  ASSERT_EQ(xbase({"index", table(), "name", "NAME"}).code, kExitOk);
  // Change record 1 behind the index's back: "pear" becomes "zeal".
  std::string bytes = dir.read("t.dbf");
  uint16_t headerLength = static_cast<uint8_t>(bytes[8]) | static_cast<uint8_t>(bytes[9]) << 8;
  // The new name has the same four letters' length as the old one, so the padding and the record
  // layout stay as they were. The index file is not touched and still lists record 1 under pear.
  bytes.replace(headerLength + 1, 4, "zeal");
  dir.write("t.dbf", bytes);
  Result r = xbase({"check", table()});
  EXPECT_EQ(r.code, kExitProblems) << r.out;
  EXPECT_TRUE(contains(r.out, "tag NAME: entries under a key their record no longer has (1 record: 1); mend: xbase reindex"))
      << r.out;
  Result re = xbase({"reindex", table()});
  ASSERT_EQ(re.code, kExitOk) << re.err;
  // Check is the real proof of the mending: zeal sorts after fig just as pear did, so the dump
  // below gives the same order with either key.
  r = xbase({"check", table()});
  EXPECT_EQ(r.code, kExitOk) << r.out;
  EXPECT_EQ(xbase({"dump", table(), "--csv", "--order", "name"}).out, "NAME\r\napple\r\nfig\r\nzeal\r\n");
}

// The root page of a tag, from its tag header: the 1024-byte header whose key
// expression (at 512) is `expression` holds the root node's offset at 0.
size_t rootOfTag(const std::string& cdx, const std::string& expression) {
  // Starts at 1024 because the first header in the file belongs to the directory of tags. Pages
  // are 512 bytes while a tag header takes two, hence the step of one page and the bound of two,
  // which also keeps the reads below within the string.
  for (size_t at = 1024; at + 1024 <= cdx.size(); at += 512) {
    // The comparison takes in the null byte after the expression, so looking for NAME does not
    // stop at a longer expression that begins with it. The top byte of the offset is widened
    // before its shift, since 0x80 or more shifted by 24 would not fit an int.
    if (cdx.compare(at + 512, expression.size() + 1, expression.c_str(), expression.size() + 1) == 0 &&
        static_cast<uint8_t>(cdx[at + 15]) == 1)
      return static_cast<uint8_t>(cdx[at]) | static_cast<uint8_t>(cdx[at + 1]) << 8 |
             static_cast<uint8_t>(cdx[at + 2]) << 16 | static_cast<size_t>(static_cast<uint8_t>(cdx[at + 3])) << 24;
  }
  // Zero can stand for not found because the file begins with the directory's header, so no root
  // node lies there.
  return 0;
}

TEST_F(Cli, CheckReportsACorruptTagPageAsError114AndReindexMendsIt) {
  ASSERT_EQ(xbase({"create", table(), "name:C:10", "code:N:4:0"}).code, kExitOk);
  ASSERT_EQ(xbase({"import", table(), csv("NAME,CODE\npear,3\napple,1\nfig,2\n")}).code, kExitOk);
  ASSERT_EQ(xbase({"index", table(), "name", "NAME"}).code, kExitOk);
  ASSERT_EQ(xbase({"index", table(), "code", "CODE"}).code, kExitOk);
  std::string cdx = dir.read("t.cdx");
  size_t root = rootOfTag(cdx, "NAME");
  ASSERT_GT(root, 0u);
  // The same as root + 512 <= size: the whole page must lie within the file before its bytes are
  // changed.
  ASSERT_LT(root + 512, cdx.size() + 1);
  // The count becomes 65535, far more keys than a 512-byte page can hold, so the page can be
  // recognised as corrupt from its own contents.
  cdx[root + 2] = cdx[root + 3] = '\xFF';  // the leaf's key count
  dir.write("t.cdx", cdx);
  Result r = xbase({"check", table()});
  EXPECT_EQ(r.code, kExitProblems);
  EXPECT_TRUE(contains(r.out, "tag NAME: error 114")) << r.out;
  // The damage must stay with its tag: CODE lies in the same file but has its own pages, and check
  // goes on to judge it separately.
  EXPECT_FALSE(contains(r.out, "tag CODE")) << r.out;
  // Here the broken tag is needed to do the work, so the same error 114 ends the command with
  // kExitError, where check merely lists it as a problem.
  Result dump = xbase({"dump", table(), "--order", "name"});
  EXPECT_EQ(dump.code, kExitError);
  EXPECT_TRUE(contains(dump.err, "error 114")) << dump.err;
  // Reindex has to take the keys from the table's records, since the corrupt page can no longer
  // supply them.
  ASSERT_EQ(xbase({"reindex", table()}).code, kExitOk);
  r = xbase({"check", table()});
  EXPECT_EQ(r.code, kExitOk) << r.out;
  EXPECT_EQ(xbase({"dump", table(), "--csv", "--order", "name"}).out, "NAME,CODE\r\napple,1\r\nfig,2\r\npear,3\r\n");
}

#ifdef XBASE_TOOL
TEST_F(Cli, TheProgramReturnsTheExitCodes) {
  ASSERT_EQ(xbase({"create", table(), "name:C:10"}).code, kExitOk);
  struct Case {
    std::string args;
    int code;
  };
  // The first case passes no arguments at all, so the program must answer with the usage code and
  // not wait for input.
  const Case cases[] = {
      {"", kExitUsage},
      {"check " + table(), kExitOk},
      {"dump " + dir.file("absent.dbf"), kExitError},
      {"dump --csv " + table(), kExitOk},
  };
  for (const auto& c : cases) {
    std::string command = std::string(XBASE_TOOL) + " " + c.args + " >/dev/null 2>&1";
    int status = std::system(command.c_str());
    // std::system gives a wait status, not an exit code. WEXITSTATUS means something only after a
    // normal exit, so a shell that was killed by a signal stops the test here.
    ASSERT_TRUE(WIFEXITED(status)) << command;
    EXPECT_EQ(WEXITSTATUS(status), c.code) << command;
  }
  // Standard output that cannot be written: a message and a failing exit code.
  std::string command = std::string(XBASE_TOOL) + " dump " + table() + " --csv >/dev/full 2>" + dir.file("err.txt");
  // Every write to /dev/full fails as if the disk were full. The error stream goes to a file,
  // because the message is checked as well as the code.
  int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), kExitError);
  EXPECT_TRUE(contains(dir.read("err.txt"), "cannot write the output: No space left on device")) << dir.read("err.txt");
}
#endif

}  // namespace
}  // namespace xbase_cli
