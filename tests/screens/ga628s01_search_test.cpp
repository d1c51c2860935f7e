// The container browser's finder: typing in the search box narrows the list
// (accents and case ignored) together with the type and material filters and
// in both orders, the selected container stays selected while shown, "Only
// with free items", the occupancy column with its warning, the arrows working
// on what is shown, and the column read again after the editor returns.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListView>
#include <QTest>

#include <gtest/gtest.h>

#include "screens/ga628s02_fixture.h"
#include "screens/pick_list_model.h"
#include "xbase/text_case.h"

namespace {

using testsupport::BrowserFixture;
using testsupport::child;
using testsupport::choose;
using testsupport::click;
using xbase::Value;

class BrowserSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    f.addType(1, "Jardini\xE8re");
    f.addType(2, "Basket");
    f.addMaterial(1, "Terre cuite");
    f.addMaterial(2, "Wicker");
    f.addPot({.potcd = 1, .potTypeNo = 1, .potde = "Blue glazed", .qty = 2, .matlcd = 1});
    f.addPot({.potcd = 2, .potTypeNo = 2, .potde = "Round", .qty = 1, .matlcd = 2});
    f.addPot({.potcd = 3, .potTypeNo = 1, .potde = "Long \xE9maill\xE9", .qty = 1, .matlcd = 1});
    f.addPot({.potcd = 4, .potTypeNo = 2, .potde = "Small \xC9MAIL", .qty = 3, .matlcd = 2});
    // Container 2's item is in use; container 3 has two events open for its one item.
    for (long long potcd : {2, 3, 3})
      f.area("spevents").append({{"potcd", Value(potcd)}, {"eventdt", Value(xbase::Date::today().addDays(-3))}});
    browser = f.open();
    search = child<QLineEdit>(*browser, "txtFind");
    free = child<QCheckBox>(*browser, "chkFree");
    ASSERT_TRUE(search && free);
  }
  // Key by key as the user types; a letter the test keyboard lacks is put in whole.
  void type(const QString& text) {
    search->selectAll();
    QTest::keyClick(search, Qt::Key_Backspace);
    for (QChar c : text)
      if (c.unicode() < 0x80) QTest::keyClick(search, c.toLatin1());
      else search->insert(c);
  }
  // The codes of the rows shown, "None" for the "None" row.
  std::vector<std::string> codes() {
    std::vector<std::string> out;
    for (const QString& row : testsupport::listRows(*browser, "BMindx")) {
      const std::string text = row.toStdString();
      out.push_back(text == "None" ? text : xbase::trimRight(text.substr(9, 6)));
    }
    return out;
  }
  QString sideText(int row, int role = screens::PickListModel::kSideTextRole) {
    auto* list = child<QListView>(*browser, "BMindx");
    return list->model()->index(row - 1, 0).data(role).toString();
  }

  BrowserFixture f;
  std::unique_ptr<screens::GA628S01> browser;
  QLineEdit* search = nullptr;
  QCheckBox* free = nullptr;
  using V = std::vector<std::string>;
};

TEST_F(BrowserSearch, TypingNarrowsTheListWithBothOrdersAndTheFilters) {
  struct Row {
    const char* typed;
    int order;          // 1 Type x Alpha, 2 Alpha xType
    int typeRow, matRow;  // rows of the two filters, 0 = "All"
    V shown;
  };
  // Types sorted: All, Basket, Jardinière; materials: All, Terre cuite, Wicker.
  for (const Row& r : {Row{"", 1, 0, 0, {"2", "4", "1", "3"}}, Row{"", 2, 0, 0, {"1", "3", "2", "4"}},
                       Row{"email", 1, 0, 0, {"4", "3"}}, Row{"EMAIL", 2, 0, 0, {"3", "4"}},
                       Row{"\u00C9mail", 2, 2, 0, {"3"}}, Row{"email", 2, 0, 2, {"4"}},
                       Row{"JARDINIERE", 2, 0, 0, {"1", "3"}}, Row{"wick sm", 1, 0, 0, {"4"}},
                       Row{"terre", 1, 1, 0, {"None"}}, Row{"nothing", 2, 0, 0, {"None"}},
                       Row{"\u4E2D", 1, 0, 0, {"None"}}}) {
    click(*browser, r.order == 1 ? "Option1" : "Option2");
    choose(*browser, "pottypesx", r.typeRow);
    choose(*browser, "MATSx", r.matRow);
    type(QString::fromUtf8(r.typed));
    EXPECT_EQ(codes(), r.shown) << r.typed << " order " << r.order << " type " << r.typeRow << " mat " << r.matRow;
    EXPECT_EQ(f.rt->vars().array("BM").rows(), static_cast<int>(r.shown.size())) << "BM holds what is shown";
  }
}

TEST_F(BrowserSearch, TheSelectionStaysWhileShownAndTheArrowsStepWhatIsShown) {
  click(*browser, "Option2");   // 1, 3, 2, 4
  testsupport::selectRow(*browser, 2);   // container 3
  type("mail");                          // Long émaillé, Small ÉMAIL
  EXPECT_EQ(codes(), (V{"3", "4"}));
  EXPECT_EQ(testsupport::currentRow(*browser, "BMindx"), 1) << "container 3 stays selected";
  click(*browser, "NextPot");
  EXPECT_EQ(testsupport::currentRow(*browser, "BMindx"), 2);
  EXPECT_EQ(f.area("pots").get("potcd").asInt(), 4) << "the next row shown is container 4";
  type("blue");                          // container 4 is no longer shown: the first row is
  EXPECT_EQ(codes(), V{"1"});
  EXPECT_EQ(testsupport::currentRow(*browser, "BMindx"), 1);
  EXPECT_EQ(f.area("pots").get("potcd").asInt(), 1);
  f.rt.messages().expect(runtime::ScriptedMessages::Expectation{"Last POT has been displayed", "Warning"});
  click(*browser, "NextPot");
  EXPECT_TRUE(f.rt.messages().verifyDone());
  type("");
  EXPECT_EQ(codes(), (V{"1", "3", "2", "4"}));
  EXPECT_EQ(testsupport::currentRow(*browser, "BMindx"), 1);
}

TEST_F(BrowserSearch, OnlyWithFreeItemsAndTheOccupancyColumn) {
  // Type x Alpha: Round (1 of 1 in use), Small ÉMAIL (0 of 3), Blue glazed (0 of 2), Long émaillé (2 of 1).
  EXPECT_EQ(codes(), (V{"2", "4", "1", "3"}));
  const std::vector<std::pair<QString, bool>> expected = {{"1 / 1", false}, {"0 / 3", false}, {"0 / 2", false},
                                                          {"2 / 1", true}};
  for (int row = 1; row <= 4; ++row) {
    EXPECT_EQ(sideText(row), expected[row - 1].first) << row;
    EXPECT_EQ(sideText(row, screens::PickListModel::kSideWarnRole) == "true", expected[row - 1].second) << row;
  }
  free->click();
  EXPECT_EQ(codes(), (V{"4", "1"}));
  type("email");
  EXPECT_EQ(codes(), V{"4"});
  free->click();
  EXPECT_EQ(codes(), (V{"4", "3"}));
  EXPECT_EQ(testsupport::listRows(*browser, "BMindx")[0].toStdString().substr(0, 4), "   3")
      << "the row text is as before";
}

TEST_F(BrowserSearch, TheColumnIsReadAgainWhenTheEditorSaves) {
  testsupport::selectRow(*browser, 4);   // Long émaillé: 2 in use of 1
  ASSERT_EQ(sideText(4), "2 / 1");
  f.area("spevents").append({{"potcd", Value(3)}, {"eventdt", Value(xbase::Date::today())}});
  f.rt.screens().driveNext([](QWidget& editor) {
    testsupport::quantity(editor, 5);
    click(editor, "CHANGE");
  }, "GA628S02");
  click(*browser, "cmdEDIT");
  ASSERT_EQ(codes(), (V{"2", "4", "1", "3"}));
  EXPECT_EQ(sideText(4), "3 / 5");
  EXPECT_EQ(sideText(4, screens::PickListModel::kSideWarnRole), "false");
}

}  // namespace
