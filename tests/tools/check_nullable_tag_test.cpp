// `xbase check` of tags over a nullable field that the tool itself made: the
// check computes the same key format, null byte included, as the engine that
// made the tags, so a sound table has no problems.
#include <gtest/gtest.h>

#include <sstream>

#include "support/core/temp_dir.h"
#include "xbase_cli/commands.h"

namespace xbase_cli {
namespace {

TEST(CheckNullableTag, TagsTheToolMadeCheckClean) {
  testsupport::TempDir dir;
  const std::string table = dir.file("t.dbf");
  std::ostringstream out, err;
  ASSERT_EQ(runXbase({"create", table, "code:N:5", "name:C:10:null"}, out, err), kExitOk) << err.str();
  ASSERT_EQ(runXbase({"import", table, dir.write("in.csv", "code,name\n1,pear\n2,\n3,apple\n4,\n")}, out, err), kExitOk)
      << err.str();
  ASSERT_EQ(runXbase({"index", table, "name", "name"}, out, err), kExitOk) << err.str();
  ASSERT_EQ(runXbase({"index", table, "uname", "UPPER(name)"}, out, err), kExitOk) << err.str();
  std::ostringstream report, problems;
  EXPECT_EQ(runXbase({"check", table}, report, problems), kExitOk) << report.str() << problems.str();
  EXPECT_NE(report.str().find("no problems found (4 records, 2 tags)"), std::string::npos) << report.str();
}

}  // namespace
}  // namespace xbase_cli
