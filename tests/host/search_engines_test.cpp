// The search engines first start writes: every one gives the web browser an
// https search address with the plant's name as its search words, and
// exactly one is the default.
#include "host/search_engines.h"

#include <QUrlQuery>

#include <gtest/gtest.h>

#include "containers/web_search.h"
#include "host/first_start.h"
#include "schema/tables.h"
#include "support/core/temp_dir.h"
#include "xbase/session.h"

namespace {

TEST(SearchEngines, FirstStartWritesEnginesThatEachSearchForThePlantWithOneDefault) {
  testsupport::TempDir home;
  host::preparePerComputerTables(home.path());
  xbase::Session s;
  xbase::WorkArea& sebits = s.use(schema::tablePath(home.path(), "sebits"));
  int engines = 0, defaults = 0;
  for (sebits.goTop(); !sebits.eof(); sebits.skip(), ++engines) {
    defaults += sebits.get("main").logical() ? 1 : 0;
    const auto a = containers::searchAddress(sebits.getString("sebit1"), "Rosa gallica", sebits.getString("sebit2"));
    ASSERT_TRUE(a.url.isValid()) << sebits.getString("serchengin") << ": " << a.problem.toStdString();
    EXPECT_EQ(a.url.scheme(), "https");
    bool words = false;
    for (const auto& [key, value] : QUrlQuery(a.url).queryItems(QUrl::FullyDecoded)) words = words || value == "Rosa gallica";
    EXPECT_TRUE(words) << a.url.toString().toStdString();
  }
  EXPECT_GE(engines, 3);
  EXPECT_EQ(defaults, 1);
}

}  // namespace
