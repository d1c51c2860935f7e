// formposn records: found by user and name, stored within the fields, and a
// formposn that the caller holds open is left as it was.
#include <gtest/gtest.h>

#include "gaprocs/formposn_records.h"
#include "support/core/db_builder.h"
#include "support/qt/qt_helpers.h"

namespace {

using gaprocs::FormPlace;
using xbase::Value;

class FormRecordsTest : public ::testing::Test {
 protected:
  testsupport::DbBuilder db;
  testsupport::CurrentFolder home{db.homeDir()};
  testsupport::TestRuntime rt;
};

TEST_F(FormRecordsTest, PlacesAreKeptWithinTheFourDigitFields) {
  db.table("formposn");
  gaprocs::storeFormRecord(rt.rt(), 3, "GA628S02", {-20, -1, 12000, 0}, false, true);
  const auto r = gaprocs::findFormRecord(rt.rt(), 3, "GA628S02");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->place, (FormPlace{0, 0, 9999, 0}));
  EXPECT_FALSE(r->balloons);
  EXPECT_TRUE(r->usepredict);
  EXPECT_FALSE(gaprocs::findFormRecord(rt.rt(), 30, "GA628S02")) << "user 30 is not user 3";
  EXPECT_FALSE(gaprocs::findFormRecord(rt.rt(), 3, "GA628S0"));
  // Storing the place only leaves the flags of the record as they were.
  gaprocs::storeFormPlace(rt.rt(), 3, "GA628S02", {1, 2, 3, 4});
  EXPECT_TRUE(gaprocs::findFormRecord(rt.rt(), 3, "GA628S02")->usepredict);
}

TEST_F(FormRecordsTest, AFormposnAlreadyOpenStaysOpenWithItsOrderAndRecord) {
  db.add("formposn", {{"usercd", 1}, {"formname", "GA628S05"}, {"w", 300}});
  db.add("formposn", {{"usercd", 1}, {"formname", "GA628S01"}, {"w", 500}});
  xbase::WorkArea& open = rt->data().use(db.homeDir() + "/formposn");
  open.go(2);
  EXPECT_EQ(gaprocs::findFormRecord(rt.rt(), 1, "GA628S05")->place.width, 300);
  gaprocs::storeFormRecord(rt.rt(), 1, "GA628S09", {0, 0, 10, 10}, true, true);
  ASSERT_TRUE(rt->data().used("formposn"));
  EXPECT_EQ(open.order(), "");
  EXPECT_EQ(open.recno(), 2u);
  EXPECT_EQ(open.reccount(), 3u);
}

}  // namespace
