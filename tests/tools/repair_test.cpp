// `xbase repair` on the states an interrupted write leaves, built by hand:
// check must name each with the command that mends it, repair must mend it,
// and the table must then check clean with the records it should have.
#include <gtest/gtest.h>

#include <sstream>

#include "support/core/temp_dir.h"
#include "xbase/session.h"
#include "xbase_cli/commands.h"

namespace xbase_cli {
namespace {

// Damages a small table's files byte by byte and checks that the check and repair commands
// recognise and mend each state. Every case starts from a fresh table of three records with a memo
// field and one tag; its files are read into a Files, changed in memory by the case's mutate
// function and written back. Then check must report the expected problems, repair must succeed, a
// second check must be clean and a dump must show the surviving records. A separate test makes
// sure repair leaves a table alone while another session has it open.
struct Outcome {
  int code;
  std::string out, err;
};

// Runs the command inside the test process through runXbase and keeps stdout and stderr apart,
// since the tests look for problems in one and errors in the other.
Outcome xbase(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  int code = runXbase(args, out, err);
  return {code, out.str(), err.str()};
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The table's files as bytes, with the places a mutation needs.
struct Files {
  // A mutation that empties cdx asks for the index file to be deleted, not for an empty one to be
  // written.
  std::string dbf, cdx;
  size_t headerLength, recordLength;
  // Record numbers start at 1, so record 1 lies right at headerLength. With three records,
  // recordAt(4) is the offset just past the last one, where the end mark stands.
  size_t recordAt(uint32_t recno) const { return headerLength + (recno - 1) * recordLength; }
  void setCount(uint32_t n) {
    // The record count is stored in bytes 4 to 7, low byte first, so 4 becomes 04 00 00 00.
    for (int i = 0; i < 4; ++i) dbf[4 + i] = char(n >> (8 * i));
  }
  // Record 3 again under another name, as the bytes of a new record.
  std::string newRecord(const std::string& name) const {
    // The copy keeps record 3's deletion flag and memo reference, which is why an added kiwi is
    // dumped with the note "third".
    std::string r = dbf.substr(recordAt(3), recordLength);
    // Byte 0 is the deletion flag and the name fills bytes 1 to 10. Padding and then cutting to
    // exactly ten characters keeps the record length unchanged.
    r.replace(1, 10, (name + std::string(10, ' ')).substr(0, 10));
    return r;
  }
  std::string withoutEndMark() const { return dbf.substr(0, recordAt(4)); }
};

// One damaged state and what is expected of it. The mutate function is a plain pointer, so the
// lambdas below cannot capture anything and work only on the Files they are given.
struct Case {
  const char* state;
  void (*mutate)(Files&);
  std::vector<std::string> checkSays;  // lines check must print, each with its mend
  const char* dumpAfter;                // CSV in NAME order after repair
};

// The seeded records are 1 pear, 2 apple and 3 fig, each 15 bytes: flag, ten for the name, and a
// four-byte memo reference at offset 11. The two memo cases end differently: a reference past the
// end of the file leaves the note empty, while a shared one leaves both records with the text. The
// last case has no dump because its tag was lost with the index file, so there is no name order to
// ask for.
const Case kCases[] = {
    {"an append killed after writing its record, before counting it",
     [](Files& f) { f.dbf = f.withoutEndMark() + f.newRecord("kiwi") + "\x1A"; },
     {"the file holds 1 whole record after the 3 the header counts (an append that did not finish); mend: xbase repair"},
     "NAME,NOTES\r\napple,second\r\nfig,third\r\npear,first\r\n"},
    {"an append killed after counting its record, before its tag entry",
     [](Files& f) {
       f.dbf = f.withoutEndMark() + f.newRecord("kiwi") + "\x1A";
       f.setCount(4);
     },
     {"tag NAME: records with no entry (1 record: 4); mend: xbase reindex (or xbase repair)"},
     "NAME,NOTES\r\napple,second\r\nfig,third\r\nkiwi,third\r\npear,first\r\n"},
    {"a file length off: half a record after the end mark",
     [](Files& f) { f.dbf += f.newRecord("half").substr(0, 7); },
     {"the file ends with 8 bytes that are no whole record; mend: xbase repair"},
     "NAME,NOTES\r\napple,second\r\nfig,third\r\npear,first\r\n"},
    {"a count larger than the file (the last record lost)",
     [](Files& f) { f.dbf = f.dbf.substr(0, f.recordAt(3)); },
     {"the header counts 3 records but the file holds 2 (truncated); mend: xbase repair",
      "tag NAME: entries for records past the header count (1 record: 3); mend: xbase reindex (or xbase repair)"},
     "NAME,NOTES\r\napple,second\r\npear,first\r\n"},
    {"a kill in the middle of everything: a stale key, a record and a half after the count",
     [](Files& f) {
       f.dbf.replace(f.recordAt(1) + 1, 4, "zeal");
       // Nine bytes of a second record follow with no end mark, so check counts 9. The earlier
       // half-record case counts 8, because the old end mark stands before its seven bytes.
       f.dbf = f.withoutEndMark() + f.newRecord("kiwi") + f.newRecord("lime").substr(0, 9);
     },
     {"tag NAME: entries under a key their record no longer has (1 record: 1); mend: xbase reindex (or xbase repair)",
      "the file holds 1 whole record after the 3 the header counts (an append that did not finish); mend: xbase repair",
      "the file ends with 9 bytes that are no whole record; mend: xbase repair"},
     "NAME,NOTES\r\napple,second\r\nfig,third\r\nzeal,first\r\n"},
    {"a deletion flag that is neither blank nor *",
     [](Files& f) { f.dbf[f.recordAt(2)] = 'X'; },
     {"records whose deletion flag is neither blank nor * (1 record: 2); mend: xbase repair"},
     "NAME,NOTES\r\napple,second\r\nfig,third\r\npear,first\r\n"},
    {"a memo reference past the end of the memo file",
     [](Files& f) { f.dbf.replace(f.recordAt(2) + 11, 4, "\x00\x00\x01\x00", 4); },
     {"NOTES: memo reference points past the end of the memo file (1 record: 2); mend: xbase repair"},
     "NAME,NOTES\r\napple,\r\nfig,third\r\npear,first\r\n"},
    {"two memo references sharing blocks",
     [](Files& f) { f.dbf.replace(f.recordAt(2) + 11, 4, f.dbf.substr(f.recordAt(1) + 11, 4)); },
     {"NOTES: memo blocks another record's reference also uses (1 record: 2); mend: xbase repair"},
     "NAME,NOTES\r\napple,first\r\nfig,third\r\npear,first\r\n"},
    {"the structural index file missing",
     [](Files& f) { f.cdx.clear(); },
     {"the structural index file is missing (error 1707); mend: xbase repair"},
     nullptr},
};

TEST(Repair, EveryStateCheckReportsIsMendedAndThenChecksClean) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.state);
    testsupport::TempDir dir;
    const std::string t = dir.file("t.dbf");
    ASSERT_EQ(xbase({"create", t, "name:C:10", "notes:M"}).code, kExitOk);
    ASSERT_EQ(xbase({"import", t, dir.write("in.csv", "NAME,NOTES\npear,first\napple,second\nfig,third\n")}).code, kExitOk);
    ASSERT_EQ(xbase({"index", t, "name", "NAME"}).code, kExitOk);
    Files f{dir.read("t.dbf"), dir.read("t.cdx"), 0, 0};
    // Both lengths are 16-bit, low byte first. The casts to uint8_t matter because a plain char of
    // 0x80 or more may be negative and would spoil the combined value.
    f.headerLength = uint8_t(f.dbf[8]) | uint8_t(f.dbf[9]) << 8;
    f.recordLength = uint8_t(f.dbf[10]) | uint8_t(f.dbf[11]) << 8;
    c.mutate(f);
    dir.write("t.dbf", f.dbf);
    if (f.cdx.empty()) std::remove(dir.file("t.cdx").c_str());
    else dir.write("t.cdx", f.cdx);

    Outcome check = xbase({"check", t});
    EXPECT_EQ(check.code, kExitProblems) << check.out << check.err;
    // The closing newline pins the end of the line, so extra text after the mend command would
    // fail the match.
    for (const auto& line : c.checkSays) EXPECT_TRUE(contains(check.out, "problem: " + line + "\n")) << check.out;
    std::istringstream lines(check.out);
    // This also covers problem lines the case does not list: each one must name a command that
    // mends it.
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("problem:", 0) == 0) {
        EXPECT_TRUE(contains(line, "; mend: xbase ")) << line;
      }
    }

    Outcome repair = xbase({"repair", t});
    EXPECT_EQ(repair.code, kExitOk) << repair.out << repair.err;
    Outcome after = xbase({"check", t});
    EXPECT_EQ(after.code, kExitOk) << repair.out << after.out << after.err;
    if (c.dumpAfter) {
      // Reading through the tag shows that the repaired index agrees with the records, not just
      // that the records survived.
      EXPECT_EQ(xbase({"dump", t, "--csv", "--order", "name"}).out, c.dumpAfter);
    }
    // Repair rebuilds the tag on every run, so that line is expected even for a sound table. Where
    // the index file was deleted no tag remains, and the output says there is nothing to mend.
    EXPECT_EQ(xbase({"repair", t}).out, t + (f.cdx.empty() ? ": nothing to mend\n" : ": rebuilt 1 tag\n"))
        << "a second repair finds nothing more to mend";
  }
}

TEST(Repair, RefusesATableAnotherProgramHasOpen) {
  testsupport::TempDir dir;
  const std::string t = dir.file("t.dbf");
  ASSERT_EQ(xbase({"create", t, "name:C:10"}).code, kExitOk);
  std::string before = dir.read("t.dbf");
  Outcome r;
  {
    // This session has to stay open while repair runs. The result is declared outside the block so
    // it can be examined after the table is closed again.
    xbase::Session other;
    other.use(t);
    r = xbase({"repair", t});
  }
  EXPECT_EQ(r.code, kExitError);
  EXPECT_TRUE(contains(r.err, "error 3:")) << r.err;
  // Comparing the whole file shows that the refusal came before any byte of the table was changed.
  EXPECT_EQ(dir.read("t.dbf"), before);
}

}  // namespace
}  // namespace xbase_cli
