// The record pointer: go top/bottom, go, skip, eof/bof and recno in record
// order and in index order (ascending and descending), with DELETED on and off.
#include <gtest/gtest.h>

#include <sstream>

#include "support/core/temp_dir.h"
#include "xbase/error.h"
#include "xbase/session.h"

using namespace xbase;

namespace {

struct Expect {
  uint32_t recno;
  bool eof, bof;
};
struct Step {
  std::string op;  // top, bottom, skip N, go N
  Expect expect;
};
struct NavCase {
  const char* name;
  const char* order;  // "" record order
  bool deleted;       // SET DELETED
  std::vector<Step> steps;
};
// The case's name, not its bytes, in the test's name and messages.
void PrintTo(const NavCase& c, std::ostream* os) { *os << c.name; }

// Five records; names give the index order e, b, d, a, c ->  a(4) b(2) c(5) d(3) e(1).
// Records 2 and 5 are deleted.
class Navigation : public ::testing::TestWithParam<NavCase> {
 protected:
  void SetUp() override {
    TableSpec spec;
    spec.fields = {{"name", 'C', 4}};
    WorkArea& t = session.create(dir.file("nav"), spec);
    for (const char* n : {"e", "b", "d", "a", "c"}) t.append({{"name", Value(n)}});
    t.go(2);
    t.deleteRecord();
    t.go(5);
    t.deleteRecord();
    session.close("nav");
    // A cursor with the same rows carries the in-memory orders.
    WorkArea& c = session.createCursor("nav", spec.fields);
    for (const char* n : {"e", "b", "d", "a", "c"}) c.append({{"name", Value(n)}});
    c.go(2);
    c.deleteRecord();
    c.go(5);
    c.deleteRecord();
    c.indexOn(TagSpec{"name", "name", ""});
    c.indexOn(TagSpec{"namedesc", "name", "", false, true});
  }
  testsupport::TempDir dir;
  Session session;
};

void run(WorkArea& t, const std::string& op) {
  std::istringstream in(op);
  std::string verb;
  long n = 1;
  in >> verb >> n;
  if (verb == "top") t.goTop();
  else if (verb == "bottom") t.goBottom();
  else if (verb == "skip") t.skip(n);
  else if (verb == "go") t.go(static_cast<uint32_t>(n));
  else FAIL() << "unknown step " << op;
}

TEST_P(Navigation, PointerFollowsTheRules) {
  const NavCase& c = GetParam();
  session.deleted = c.deleted;
  WorkArea& t = session.area("nav");
  t.setOrder(c.order);
  for (const auto& step : c.steps) {
    run(t, step.op);
    SCOPED_TRACE(std::string(c.name) + ": after " + step.op);
    EXPECT_EQ(t.recno(), step.expect.recno);
    EXPECT_EQ(t.eof(), step.expect.eof);
    EXPECT_EQ(t.bof(), step.expect.bof);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Navigation,
    ::testing::Values(
        NavCase{"record order", "", false,
                {{"top", {1, false, false}}, {"skip", {2, false, false}}, {"skip 3", {5, false, false}},
                 {"skip", {6, true, false}}, {"skip", {6, true, false}}, {"skip -1", {5, false, false}},
                 {"top", {1, false, false}}, {"skip -1", {1, false, true}}, {"skip", {2, false, false}},
                 {"bottom", {5, false, false}}, {"go 3", {3, false, false}}}},
        NavCase{"record order, deleted skipped", "", true,
                {{"top", {1, false, false}}, {"skip", {3, false, false}}, {"skip", {4, false, false}},
                 {"skip", {6, true, false}}, {"bottom", {4, false, false}}, {"skip -2", {1, false, false}},
                 {"skip -1", {1, false, true}}, {"go 2", {2, false, false}}, {"skip", {3, false, false}}}},
        NavCase{"index order", "name", false,
                {{"top", {4, false, false}}, {"skip", {2, false, false}}, {"skip 2", {3, false, false}},
                 {"skip", {1, false, false}}, {"skip", {6, true, false}}, {"skip -1", {1, false, false}},
                 {"go 5", {5, false, false}}, {"skip -1", {2, false, false}}, {"skip -5", {4, false, true}}}},
        NavCase{"index order, deleted skipped", "name", true,
                {{"top", {4, false, false}}, {"skip", {3, false, false}}, {"skip", {1, false, false}},
                 {"skip", {6, true, false}}, {"bottom", {1, false, false}}, {"go 5", {5, false, false}},
                 {"skip", {3, false, false}}, {"skip -1", {4, false, false}}, {"skip -1", {4, false, true}}}},
        NavCase{"descending order", "namedesc", true,
                {{"top", {1, false, false}}, {"skip", {3, false, false}}, {"skip", {4, false, false}},
                 {"skip", {6, true, false}}, {"bottom", {4, false, false}}, {"skip -1", {3, false, false}}}}),
    [](const auto& info) {
      std::string n = info.param.name;
      for (auto& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST(NavigationEdges, EmptyAndAllDeletedTables) {
  testsupport::TempDir dir;
  Session s;
  WorkArea& t = s.create(dir.file("e"), TableSpec{{{"name", 'C', 4}}, {}});
  EXPECT_TRUE(t.eof());
  EXPECT_TRUE(t.bof());
  EXPECT_EQ(t.recno(), 1u);
  EXPECT_EQ(t.reccount(), 0u);
  t.goBottom();
  EXPECT_TRUE(t.eof() && t.bof());
  EXPECT_EQ(t.getString("name"), "    ");  // blank at end of file
  t.appendBlank();
  t.deleteRecord();
  s.deleted = true;
  t.goTop();
  EXPECT_TRUE(t.eof() && t.bof());
  EXPECT_EQ(t.recno(), 2u);  // reccount + 1
  for (uint32_t n : {0u, 2u}) {
    try {
      t.go(n);
      ADD_FAILURE() << "went to record " << n;
    } catch (const Error& e) {
      EXPECT_EQ(e.number(), kRecordOutOfRange);
    }
  }
}

TEST(NavigationEdges, AliasesShareTheFileButNotThePointer) {
  testsupport::TempDir dir;
  Session s;
  WorkArea& a = s.create(dir.file("pots"), TableSpec{{{"potcd", 'N', 5}}, {}});
  for (int i = 1; i <= 3; ++i) a.append({{"potcd", Value(i)}});
  WorkArea& b = s.use(dir.file("POTS"), "other");
  EXPECT_EQ(&s.selected(), &b);
  b.go(2);
  a.go(3);
  EXPECT_EQ(b.getNumber("potcd"), 2);
  a.replace("potcd", Value(30));
  b.go(3);
  EXPECT_EQ(b.getNumber("potcd"), 30);
  b.appendBlank();
  EXPECT_EQ(a.reccount(), 4u);
  EXPECT_EQ(s.aliases(), (std::vector<std::string>{"pots", "other"}));
  EXPECT_THROW(s.use(dir.file("pots"), "OTHER"), Error);  // alias in use
  s.select("POTS");
  EXPECT_EQ(&s.selected(), &a);
  s.close("pots");
  EXPECT_FALSE(s.used("pots"));
  EXPECT_THROW(s.selected(), Error);
  try {
    s.area("pots");
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), kAliasNotFound);
  }
}

TEST(NavigationEdges, OpenErrorsNameTheFile) {
  testsupport::TempDir dir;
  dir.write("notatable.dbf", "this is plain text, not a table at all......");
  struct Case {
    std::string path;
    int error;
  } cases[] = {{dir.file("missing.dbf"), kFileNotFound},
               {dir.file("nofolder/pots.dbf"), kInvalidPath},
               {"", kInvalidPath},
               {dir.file("notatable.dbf"), kNotATable},
               {dir.path(), kInvalidPath}};
  for (const auto& c : cases) {
    Session s;
    try {
      s.use(c.path);
      ADD_FAILURE() << "opened " << c.path;
    } catch (const Error& e) {
      EXPECT_EQ(e.number(), c.error) << c.path << ": " << e.what();
      if (!c.path.empty()) {
        EXPECT_NE(std::string(e.what()).find(c.path), std::string::npos) << e.what();
      }
    }
  }
}

}  // namespace
