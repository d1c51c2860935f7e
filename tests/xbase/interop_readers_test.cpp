// Tables the engine writes, read by independent xBase readers run as processes:
// python3-dbfread and the Perl XBase module's dbf_dump read every field type
// (memo text and binary, a general field, deleted records, nulls) exactly as
// the engine wrote them, and pgdbf converts the table without complaint.
//
// Known peer conventions, expected as such: dbfread and Perl ignore the null
// flags (a null C field reads as blank text, a null N field as no value);
// Perl prints N as its number, L as 1/0, I as an unsigned 32-bit number and T
// as Unix seconds (an empty T as -210866803200).
#include <gtest/gtest.h>

#include <sstream>

#include "interop_peers.h"
#include "support/core/temp_dir.h"
#include "xbase/session.h"

namespace {

using testsupport::TempDir;
using xbase::Date;
using xbase::DateTime;
using xbase::Value;

std::vector<std::string> lines(const std::string& text, const std::string& separator = "\n") {
  std::vector<std::string> out;
  size_t start = 0, at;
  while ((at = text.find(separator, start)) != std::string::npos) {
    out.push_back(text.substr(start, at - start));
    start = at + separator.size();
  }
  if (start < text.size()) out.push_back(text.substr(start));
  return out;
}

class EngineWrites : public testing::Test {
 protected:
  void SetUp() override {
    xbase::TableSpec spec;
    spec.fields = {{"NAME", 'C', 20},   {"QTY", 'N', 6, 2}, {"RATIO", 'F', 10, 4}, {"BORN", 'D'},
                   {"OK", 'L'},         {"NOTES", 'M'},     {"STAMP", 'T'},        {"CNT", 'I'},
                   {"DBL", 'B'},        {"CASH", 'Y'},      {"PIC", 'M', 0, 0, false, true},
                   {"GEN", 'G'},        {"OPT", 'C', 8, 0, true}, {"OPTN", 'N', 5, 1, true}};
    std::string longMemo;
    for (int i = 0; i < 100; ++i) longMemo += "Gr\xF6\xDF" "e " + std::to_string(i) + "; ";
    std::string binary;
    for (int i = 0; i < 600; ++i) binary += static_cast<char>(i % 7 == 0 ? 0 : 0xA0 + i % 96);
    xbase::Session s;
    xbase::WorkArea& t = s.create(path(), spec);
    t.append({{"NAME", Value("Bl\xFCmchen")}, {"QTY", Value(12.5)}, {"RATIO", Value(3.25)},
              {"BORN", Value(Date::fromYmd(2026, 2, 28))}, {"OK", Value(true)}, {"NOTES", Value("first text")},
              {"STAMP", Value(DateTime{Date::fromYmd(1994, 11, 21), 48939000})}, {"CNT", Value(-7)},
              {"DBL", Value(0.1)}, {"CASH", Value(18.5)}, {"PIC", Value(std::string("\x01\x02\xFF\xFE\x00z", 6))},
              {"GEN", Value("GIF89a")}, {"OPT", Value("x")}, {"OPTN", Value(1.5)}});
    t.append({{"NAME", Value("gone")}, {"QTY", Value(1)}, {"BORN", Value(Date::fromYmd(2000, 1, 1))},
              {"NOTES", Value("deleted memo")}, {"OPT", Value("d")}, {"OPTN", Value(2)}});
    t.deleteRecord();
    t.append({{"OPT", Value()}, {"OPTN", Value()}});
    t.append({{"NAME", Value("Gr\xF6\xDF" "e")}, {"QTY", Value(-3.25)}, {"RATIO", Value(-0.5)},
              {"BORN", Value(Date::fromYmd(1999, 12, 31))}, {"OK", Value(true)}, {"NOTES", Value("short")},
              {"STAMP", Value(DateTime{Date::fromYmd(2000, 1, 1), 1000})}, {"CNT", Value(2147483647)},
              {"DBL", Value(-1e300)}, {"CASH", Value(-7.25)}, {"PIC", Value(binary)}, {"OPT", Value("opt")},
              {"OPTN", Value(-9.5)}});
    // Rewrites: a shorter memo in its old blocks, a longer one in new blocks.
    t.go(1);
    t.replace("NOTES", Value("two\r\nlines"));
    t.go(4);
    t.replace("NOTES", Value(longMemo));
    longMemo_ = longMemo;
    binary_ = binary;
  }
  std::string path() const { return dir.file("all.dbf"); }
  TempDir dir;
  std::string longMemo_, binary_;
};

TEST_F(EngineWrites, Dbfread) {
  ASSERT_TRUE(interop::installed(std::string(interop::kPython) + " -c 'import dbfread'", "python3-dbfread"));
  const char script[] = R"(
import sys, dbfread, datetime, decimal
t = dbfread.DBF(sys.argv[1], load=True, char_decode_errors='strict')
def canon(v):
    if v is None: return 'None'
    if isinstance(v, bool): return 'T' if v else 'F'
    if isinstance(v, (int, decimal.Decimal)): return str(v)
    if isinstance(v, float): return repr(v)
    if isinstance(v, (datetime.date, datetime.datetime)): return v.isoformat()
    if isinstance(v, bytes): return 'b:' + v.hex()
    if isinstance(v, str) and len(v) > 40: return 'len%d:%s' % (len(v), v.encode('cp1252').hex())
    return ascii(v)
for kind, recs in (('R', t.records), ('D', t.deleted)):
    for r in recs:
        print(kind + '|' + '|'.join(k + '=' + canon(v) for k, v in r.items() if k != '_NullFlags'))
)";
  dir.write("read.py", script);
  interop::Run r = interop::run(std::string(interop::kPython) + " " + interop::quote(dir.file("read.py")) + " " +
                                    interop::quote(path()), dir.file("err.txt"));
  ASSERT_EQ(r.status, 0) << r.err;
  auto hex = [](const std::string& s) {
    std::string h;
    char b[3];
    for (unsigned char c : s) { std::snprintf(b, sizeof b, "%02x", c); h += b; }
    return h;
  };
  std::vector<std::string> want = {
      "R|NAME='Bl\\xfcmchen'|QTY=12.5|RATIO=3.25|BORN=2026-02-28|OK=T|NOTES='two\\r\\nlines'|"
      "STAMP=1994-11-21T13:35:39|CNT=-7|DBL=0.1|CASH=18.5|PIC='\\x01\\x02\\xff\\xfe\\x00z'|GEN=b:474946383961|"
      "OPT='x'|OPTN=1.5",
      // Fields an append leaves out stay blank, as the run-time leaves them: no number, no logical.
      "R|NAME=''|QTY=None|RATIO=None|BORN=None|OK=None|NOTES=None|STAMP=None|CNT=0|DBL=0.0|CASH=0|PIC=None|GEN=None|"
      "OPT=''|OPTN=None",
      "R|NAME='Gr\\xf6\\xdfe'|QTY=-3.25|RATIO=-0.5|BORN=1999-12-31|OK=T|NOTES=len" +
          std::to_string(longMemo_.size()) + ":" + hex(longMemo_) +
          "|STAMP=2000-01-01T00:00:01|CNT=2147483647|DBL=-1e+300|CASH=-7.25|PIC=len600:" + hex(binary_) +
          "|GEN=None|OPT='opt'|OPTN=-9.5",
      "D|NAME='gone'|QTY=1.0|RATIO=None|BORN=2000-01-01|OK=None|NOTES='deleted memo'|STAMP=None|CNT=0|DBL=0.0|CASH=0|"
      "PIC=None|GEN=None|OPT='d'|OPTN=2.0",
  };
  std::vector<std::string> got = lines(r.out);
  ASSERT_EQ(got.size(), want.size()) << r.out;
  for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i], want[i]) << "record line " << i;
}

TEST_F(EngineWrites, PerlXBase) {
  ASSERT_TRUE(interop::installed("command -v dbf_dump", "libdbd-xbase-perl"));
  interop::Run r = interop::run("dbf_dump --rs '#END#\n' --fs '|' --undef UNDEF " + interop::quote(path()),
                                dir.file("err.txt"));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  std::vector<std::string> want = {
      "Bl\xFCmchen|12.5|3.25|20260228|1|two\r\nlines|785424939|4294967289|0.1|18.5|" +
          std::string("\x01\x02\xFF\xFE\x00z", 6) + "|GIF89a|x|1.5",
      // (dbf_dump leaves deleted records out.)
      "|UNDEF|UNDEF|UNDEF|UNDEF|UNDEF|-210866803200|0|0|0|UNDEF|UNDEF||UNDEF",
      "Gr\xF6\xDF" "e|-3.25|-0.5|19991231|1|" + longMemo_ + "|946684801|2147483647|-1e+300|-7.25|" + binary_ +
          "|UNDEF|opt|-9.5",
  };
  std::vector<std::string> got = lines(r.out, "|#END#\n");
  ASSERT_EQ(got.size(), want.size()) << r.out;
  for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i], want[i]) << "record " << i + 1;
}

TEST_F(EngineWrites, PgdbfConvertsWithoutComplaint) {
  ASSERT_TRUE(interop::installed("command -v pgdbf", "pgdbf"));
  interop::Run r = interop::run("pgdbf -m " + interop::quote(dir.file("all.fpt")) + " " + interop::quote(path()),
                                dir.file("err.txt"));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_NE(r.out.find("CREATE TABLE all (name VARCHAR(20), qty NUMERIC(6, 2)"), std::string::npos) << r.out;
  // The COPY block: one line per live record, fields in table order.
  size_t begin = r.out.find("\\COPY all FROM STDIN\n");
  size_t end = r.out.find("\n\\.\n");
  ASSERT_NE(begin, std::string::npos) << r.out;
  ASSERT_NE(end, std::string::npos) << r.out;
  std::vector<std::string> rows = lines(r.out.substr(begin, end - begin));
  rows.erase(rows.begin());
  ASSERT_EQ(rows.size(), 3u) << r.out;
  EXPECT_EQ(rows[0].substr(0, rows[0].find("\tJ")), "Bl\xFCmchen\t12.50\t3.2500\t2026-02-28\tt\ttwo\\r\\nlines");
  EXPECT_EQ(rows[1].substr(0, 20), "\t\\N\t\\N\t\\N\tf\t\t\\N\t0\t0\t");
  EXPECT_EQ(rows[2].substr(0, 10), "Gr\xF6\xDF" "e\t-3.2");
}

}  // namespace
