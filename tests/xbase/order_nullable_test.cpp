// Tags over a nullable field: the key carries the null prefix byte, null
// values sort before every other key, and the table's CDX keeps them so.
#include <gtest/gtest.h>

#include "support/core/temp_dir.h"
#include "xbase/session.h"

using namespace xbase;

TEST(NullableTag, NullsSortFirstAndValuesStillSeek) {
  testsupport::TempDir dir;
  Session s;
  WorkArea& t = s.create(dir.file("n"), TableSpec{{{"code", 'N', 5}, {"name", 'C', 10, 0, true}}, {}});
  t.append({{"code", Value(1)}, {"name", Value("pear")}});
  t.append({{"code", Value(2)}, {"name", Value()}});
  t.append({{"code", Value(3)}, {"name", Value("apple")}});
  t.indexOn(TagSpec{"name", "name"});
  for (int pass = 0; pass < 2; ++pass) {  // as built, then after reopening the CDX
    t.setOrder("name");
    std::vector<int> codes;
    for (t.goTop(); !t.eof(); t.skip()) codes.push_back(static_cast<int>(t.getNumber("code")));
    EXPECT_EQ(codes, (std::vector<int>{2, 3, 1})) << "pass " << pass;
    EXPECT_TRUE(t.seek(Value("pear")));
    EXPECT_EQ(t.getNumber("code"), 1);
    s.close("n");
    s.use(dir.file("n"));
  }
}
