// The browser's way into the container types editor: the edit-type button
// refuses "All", passes the count of every container of the chosen type and
// stands potTypes on it; the add-type button opens the editor for adding; on
// return the type list is rebuilt (the container list is not). The close
// flags the editor leaves are in child_close_flags_test.cpp.
#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>

#include <gtest/gtest.h>

#include "screens/browser_fixture.h"
#include "screens/ga628s01.h"

namespace {

using Expect = runtime::ScriptedMessages::Expectation;
using runtime::MsgAnswer;
using testsupport::BrowserFixture;
using testsupport::child;
using testsupport::click;

void chooseType(const QWidget& browser, int index) { testsupport::choose(browser, "pottypesx", index); }
QStringList typeRows(const QWidget& browser) {
  auto* c = child<QComboBox>(browser, "pottypesx");
  QStringList out;
  for (int i = 0; i < c->count(); ++i) out << c->itemText(i).trimmed();
  return out;
}
QStringList bmRows(const QWidget& browser) { return testsupport::listRows(browser, "BMindx"); }
QString field(QWidget& s, const char* name) { return child<QLineEdit>(s, name)->text(); }

// Types basket (1), Trough (2), Urn (3); Trough has two containers of two
// materials, basket one, Urn none.
void addRows(BrowserFixture& f) {
  f.addType(1, "basket");
  f.addType(2, "Trough");
  f.addType(3, "Urn");
  f.addMaterial(1, "Clay");
  f.addMaterial(2, "Zinc");
  f.addPot({.potcd = 1, .potTypeNo = 2, .potde = "Long trough", .matlcd = 2});
  f.addPot({.potcd = 2, .potTypeNo = 2, .potde = "Short trough", .matlcd = 1});
  f.addPot({.potcd = 3, .potTypeNo = 1, .potde = "Log basket", .matlcd = 1});
  const uint32_t gone = f.addPot({.potcd = 4, .potTypeNo = 3, .potde = "Broken urn"});
  f.deleteRecord("pots", gone);   // a deleted container does not count
}

TEST(GA628S05FromBrowser, EditTypeWithAllChosenAsksForATypeAndOpensNothing) {
  BrowserFixture f;
  addRows(f);
  auto browser = f.open();
  f.rt.messages().expect(Expect{"Select a Container Type for editing", "Information"});
  click(*browser, "cmdEditType");   // the strict screen runner fails on any screen opened
  const runtime::MessageRequest& box = f.rt.messages().shown().back();
  EXPECT_EQ(box.icon, runtime::MsgIcon::Question);
  EXPECT_EQ(box.timeoutMs, 500);
  EXPECT_TRUE(f.rt->screens().history().empty());
}

TEST(GA628S05FromBrowser, EditTypePassesEveryContainerOfTheTypeWhateverTheMaterialFilter) {
  BrowserFixture f;
  addRows(f);
  auto browser = f.open();
  chooseType(*browser, 2);   // All, basket, Trough, Urn
  auto* mats = child<QComboBox>(*browser, "MATSx");
  mats->setCurrentIndex(1);  // Clay: only one Trough in the list
  emit mats->activated(1);
  const QStringList listed = bmRows(*browser);
  f.rt.messages().expect(Expect{"There are 2 Container(s) of this Container Type", "Warning"});
  f.rt.screens().driveNext([&](QWidget& editor) {
    EXPECT_EQ(field(editor, "modemsg"), "Changing a Container");
    EXPECT_EQ(field(editor, "pottypede"), "Trough");
    EXPECT_EQ(field(editor, "NOP"), "2");
    EXPECT_EQ(f.rt->data().area("potTypes").recno(), 2u);
    click(editor, "DELETE");
    click(editor, "cmdClose");
  }, "GA628S05");
  click(*browser, "cmdEditType");
  EXPECT_EQ(bmRows(*browser), listed) << "the container list is not rebuilt";
  EXPECT_EQ(typeRows(*browser), (QStringList{"All", "basket", "Trough", "Urn"}));
}

TEST(GA628S05FromBrowser, RenamedAndDeletedTypesShowInTheRebuiltTypeList) {
  BrowserFixture f;
  addRows(f);
  auto browser = f.open();
  chooseType(*browser, 1);   // basket
  f.rt.screens().driveNext([&](QWidget& editor) {
    child<QLineEdit>(editor, "pottypede")->setText("Basket");
    click(editor, "CHANGE");
  }, "GA628S05");
  click(*browser, "cmdEditType");
  EXPECT_EQ(typeRows(*browser), (QStringList{"All", "Basket", "Trough", "Urn"}));
  EXPECT_EQ(child<QComboBox>(*browser, "pottypesx")->currentIndex(), 1);

  chooseType(*browser, 3);   // Urn: its only container is deleted
  f.rt.messages().expect(Expect{"Are you sure you wish to delete this Container Type?", "Confirmation required",
                                MsgAnswer::Yes});
  f.rt.screens().driveNext([&](QWidget& editor) {
    EXPECT_EQ(field(editor, "NOP"), "0");
    click(editor, "DELETE");
  }, "GA628S05");
  click(*browser, "cmdEditType");
  EXPECT_EQ(typeRows(*browser), (QStringList{"All", "Basket", "Trough"}));
  EXPECT_EQ(child<QComboBox>(*browser, "pottypesx")->currentIndex(), 0) << "a row beyond the end becomes All";
}

TEST(GA628S05FromBrowser, AddTypeOpensTheEditorForAddingAndListsTheNewType) {
  BrowserFixture f;
  addRows(f);
  auto browser = f.open();
  f.rt.messages().expect(Expect{"New Container Type has been added", "Information"});
  f.rt.screens().driveNext([&](QWidget& editor) {
    EXPECT_EQ(field(editor, "modemsg"), "Adding a Container");
    child<QLineEdit>(editor, "pottypede")->setText("Planter");
    click(editor, "ADD");
  }, "GA628S05");
  click(*browser, "cmdAddType");
  EXPECT_EQ(typeRows(*browser), (QStringList{"All", "basket", "Planter", "Trough", "Urn"}));
  xbase::WorkArea& types = f.rt->data().area("potTypes");
  EXPECT_EQ(types.reccount(), 4u);
  types.go(4);
  EXPECT_EQ(types.get("potTypeNo").asInt(), 4);
}

}  // namespace
