// `xbase dump --order` over a tag whose entry no longer matches its record:
// every record comes out once, in the tag's order, and the tool says on stderr
// that the tag needs a reindex and exits 1; after `xbase reindex` it exits 0.
#include <gtest/gtest.h>

#include <sstream>

#include "support/core/behind_the_engine.h"
#include "support/core/temp_dir.h"
#include "xbase/session.h"
#include "xbase_cli/commands.h"

namespace xbase_cli {
namespace {

TEST(DumpStaleOrder, EveryRecordOnceThenExitOneAskingForAReindex) {
  testsupport::TempDir dir;
  const std::string path = dir.file("t.dbf");
  {
    xbase::Session s;
    xbase::WorkArea& t = s.create(path, xbase::TableSpec{{{"name", 'C', 8}}, {xbase::TagSpec{"name", "name"}}});
    for (const char* name : {"B", "C", "D", "E"}) t.append({{"name", xbase::Value(std::string(name))}});
  }
  for (const char* planted : {"A", "F"}) {  // record 2's key sorts first, then last
    SCOPED_TRACE(planted);
    testsupport::plantFieldBytes(path, 2, "name", planted);
    std::ostringstream out, err;
    EXPECT_EQ(runXbase({"dump", path, "--order", "name"}, out, err), kExitProblems);
    EXPECT_EQ(out.str(), std::string("       1   B\n       2   ") + planted + "\n       3   D\n       4   E\n");
    EXPECT_NE(err.str().find("needs a reindex"), std::string::npos) << err.str();
    std::ostringstream ignored;
    ASSERT_EQ(runXbase({"reindex", path}, ignored, ignored), kExitOk);
    std::ostringstream again, none;
    EXPECT_EQ(runXbase({"dump", path, "--order", "name"}, again, none), kExitOk);
    EXPECT_EQ(none.str(), "");
    testsupport::plantFieldBytes(path, 2, "name", "C");  // back to the key the tag was built with
    ASSERT_EQ(runXbase({"reindex", path}, ignored, ignored), kExitOk);
  }
}

}  // namespace
}  // namespace xbase_cli
