// The surfboard table: the web browser's "+" putting the newest address first
// (and making the record of an empty table), and the text kept when the
// surfboard screen closes after the stored text changed while it was open.
#include "containers/surfboard.h"

#include <gtest/gtest.h>

#include "support/core/db_builder.h"
#include "support/qt/pots_fixture.h"

namespace {

using containers::mergeSurfboard;

TEST(SurfboardMerge, LinesAddedMeanwhileStandBeforeTheUsersText) {
  struct Case {
    const char* what;
    std::string opened, storedNow, edited, kept;
  } cases[] = {
      {"unchanged: the user's text as it is", "a\rb", "a\rb", "a\rb\rmine", "a\rb\rmine"},
      {"unchanged and emptied by the user", "a\rb", "a\rb", "", ""},
      {"two addresses added at the top", "a\rb", "new2\rnew1\ra\rb", "a\rb\rmine", "new2\rnew1\ra\rb\rmine"},
      {"added on an empty board", "", "http://x\r", "typed", "http://x\rtyped"},
      {"the user deleted a line meanwhile", "a\rb", "new\ra\rb", "b", "new\rb"},
      {"another workstation dropped a line", "a\rb", "a", "a\rb", "a\rb"},
      {"the user typed the added line too", "a", "x\ra", "x\ra", "x\ra"},
      {"a third copy of a line held twice", "a\ra", "a\ra\ra", "a\ra", "a\ra\ra"},
      {"line ends of another program", "a\r\nb", "c\r\na\r\nb", "a\rb", "c\ra\rb"},
  };
  for (const Case& c : cases) EXPECT_EQ(mergeSurfboard(c.opened, c.storedNow, c.edited), c.kept) << c.what;
}

TEST(Surfboard, PlusMakesTheRecordAndPutsTheNewerAddressFirst) {
  testsupport::PotsFixture f;
  testsupport::CurrentFolder current(f.home.path());
  containers::addToSurfboard(f.rt.rt(), "http://one.example/");
  EXPECT_FALSE(f.rt->data().used("surfbord")) << "closed again";
  containers::addToSurfboard(f.rt.rt(), "http://two.example/");
  std::vector<std::string> texts;
  f.rt->data().use(schema::tablePath(f.home.path(), "surfbord"), "surfbord");
  f.eachRecord("surfbord", [&](const xbase::WorkArea& a) { texts.push_back(a.getString("surfdata")); });
  EXPECT_EQ(texts, (std::vector<std::string>{"http://two.example/\rhttp://one.example/\r"}));
}

}  // namespace
