// Prediction switches: the table made by the first question, codes added
// switched on, switching, and the two refusals of chgPredict.
#include <gtest/gtest.h>

#include <filesystem>

#include "g6common/predicts.h"
#include "support/core/db_builder.h"
#include "support/qt/qt_helpers.h"
#include "xbase/session.h"

namespace {

using xbase::Value;

// Each prediction code has an on/off switch in the table Predicts.dbf. Asking with getPredict
// creates the table and the code's record when they are missing, switched on, while chgPredict
// changes only a record that already exists. The tests start without the file, call the two in
// different orders and reread the table in a separate session.
class PredictsTest : public ::testing::Test {
 protected:
  PredictsTest() { rt->vars().set("fipath", Value(db.fipath())); }
  std::string file() const { return db.dbDir() + "/Predicts.dbf"; }
  testsupport::DbBuilder db;
  testsupport::TestRuntime rt;
};

TEST_F(PredictsTest, TheFirstQuestionMakesTheTableAndAnswersOn) {
  ASSERT_FALSE(std::filesystem::exists(file()));
  EXPECT_TRUE(g6common::getPredict(rt.rt(), "GA100S11A"));
  ASSERT_TRUE(std::filesystem::exists(file()));
  EXPECT_TRUE(g6common::getPredict(rt.rt(), "GA100S11A"));
  EXPECT_FALSE(rt->data().used("predicts"));
  xbase::Session s;
  xbase::WorkArea& p = s.use(file());
  ASSERT_EQ(p.reccount(), 1u) << "the code is added once";
  p.goTop();
  // The field is ten characters wide, so the nine-character code comes back with one blank.
  EXPECT_EQ(p.getString("predictcd"), "GA100S11A ");
  EXPECT_TRUE(p.get("usepredict").asLogical());
  EXPECT_NE(p.getString("predictde").find("GA100S11A"), std::string::npos);
}

TEST_F(PredictsTest, SwitchingOffAndOnIsReadBack) {
  g6common::getPredict(rt.rt(), "SPNAME");
  // The longer code begins with the shorter one; a prefix match could switch the wrong record.
  g6common::getPredict(rt.rt(), "SPNAMEX");
  g6common::chgPredict(rt.rt(), "SPNAME", false);
  EXPECT_FALSE(g6common::getPredict(rt.rt(), "SPNAME"));
  EXPECT_TRUE(g6common::getPredict(rt.rt(), "SPNAMEX")) << "a longer code is another switch";
  g6common::chgPredict(rt.rt(), "SPNAME", true);
  EXPECT_TRUE(g6common::getPredict(rt.rt(), "SPNAME"));
}

TEST_F(PredictsTest, ChangingWhatIsNotThereIsRefusedAndCreatesNothing) {
  rt.messages().expect({"File PREDICTS not found", std::string("Warning")});
  g6common::chgPredict(rt.rt(), "SPNAME", false);
  EXPECT_FALSE(std::filesystem::exists(file()));
  // This question creates the table with one other code, so the next refusal concerns the record
  // and not the file.
  g6common::getPredict(rt.rt(), "OTHER");
  rt.messages().expect({"Record not found in PREDICTS", std::string("Warning")});
  g6common::chgPredict(rt.rt(), "SPNAME", false);
  ASSERT_EQ(rt.messages().shown().size(), 2u);
  EXPECT_EQ(rt.messages().shown()[1].icon, runtime::MsgIcon::Question);
  xbase::Session s;
  // Still only OTHER: the refused change added no record for SPNAME.
  EXPECT_EQ(s.use(file()).reccount(), 1u);
}

}  // namespace
