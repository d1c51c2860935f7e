// The supplier and gardener chooser GA628S03: it opens on the suppliers, the
// filters and the add buttons they enable, profile 3 never listed and the
// codes B, S and O only under ALL, the profile box on a click, "Select" and
// "Close" with `supplierCD`, the selection tests with their two wordings,
// the reselection after "Edit" (renamed, deleted) and after adding, the close
// flags of the editor, and help asked by a drop on "Select" or "Edit".
#include "screens/ga628s03.h"

#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include "screens/contacts_fixture.h"

namespace {

using Expect = runtime::ScriptedMessages::Expectation;
using testsupport::child;
using testsupport::click;
using testsupport::clickRow;
using testsupport::ContactsFixture;
using testsupport::listRows;
using testsupport::text;
using testsupport::type;

// Profiles of every code, profile 3 among them, in an order their names do not follow.
void addProfiles(ContactsFixture& f) {
  // Has the supplier code "P" and would pass the supplier filter by that code, yet no list may
  // show it. It is kept out by its number.
  f.addProfile({.grno = 3, .code = "P", .first = "Plants to Buy"});
  // The empty second address line is deliberate: the profile test expects it to be skipped, not
  // shown as a gap.
  f.addProfile({.grno = 20, .code = "P", .first = "Hillside Nurseries", .addr = {"Hollow Road", "", "Lutterworth"},
                .postcode = "LE17 4DN", .phone = "01455 880123", .email = "sales@hillside.example",
                .website = "Catalogue: www.hillside.example/list"});
  f.addProfile({.grno = 21, .code = "G", .first = "Tom", .surname = "Ashworth"});
  f.addProfile({.grno = 22, .code = "P", .first = "Barrow Pottery"});
  f.addProfile({.grno = 23, .code = "S", .first = "Thorncroft Seeds"});
  f.addProfile({.grno = 24, .code = "B", .first = "Greenways"});
  f.addProfile({.grno = 25, .code = "O", .first = "Helen", .surname = "Marsh"});
  // 26 is the highest number in use, so the adding test below expects 27 and then 28.
  f.addProfile({.grno = 26, .code = "G", .first = "Ann", .surname = "Lee"});
}

QStringList shown(const QWidget& chooser) {
  QStringList rows;
  // Rows are trimmed so that the tests compare names and not padding. An empty list comes back as
  // one empty string, not as no rows.
  for (const QString& r : listRows(chooser, "srcsx")) rows << r.trimmed();
  return rows;
}
bool enabled(const QWidget& screen, const char* name) { return child<QWidget>(screen, name)->isEnabled(); }
QString title(const QWidget& chooser) { return child<QLabel>(chooser, "lblProfileTitle")->text(); }

TEST(GA628S03Init, OpensOnTheSuppliersWithTheFirstRowSelected) {
  ContactsFixture f;
  addProfiles(f);
  auto chooser = f.chooser();
  EXPECT_EQ(chooser->windowTitle(), "GA628S03  -  Working with Suppliers");
  EXPECT_EQ(shown(*chooser), (QStringList{"Barrow Pottery", "Hillside Nurseries"}));
  // position() counts from 1, while Qt's currentRow() counts from 0; both name the first row.
  EXPECT_EQ(chooser->position(), 1);
  EXPECT_EQ(child<QListWidget>(*chooser, "srcsx")->currentRow(), 0);
  // The first row is selected on opening, but the profile box stays empty until a row is clicked.
  EXPECT_EQ(text(*chooser, "suppProfile"), "");
  EXPECT_EQ(title(*chooser), "Profile Title");
  EXPECT_FALSE(enabled(*chooser, "wwGardener"));
  EXPECT_TRUE(enabled(*chooser, "wwSupplier"));
  auto* suppliers = child<QAbstractButton>(*chooser, "cmdSuppliers");
  auto* all = child<QAbstractButton>(*chooser, "cmdALL");
  // The button of the active filter is told apart by its font, bold at 10 points against regular
  // at 8.
  EXPECT_TRUE(suppliers->font().bold());
  EXPECT_EQ(suppliers->font().pointSize(), 10);
  EXPECT_FALSE(all->font().bold());
  EXPECT_EQ(all->font().pointSize(), 8);
}

TEST(GA628S03Filters, EachFilterListsItsCodesAndEnablesItsAddButtons) {
  ContactsFixture f;
  addProfiles(f);
  auto chooser = f.chooser();
  // The chooser opens on the suppliers, so that filter comes last to prove it can be returned to.
  // Under ALL seven of the eight profiles appear, profile 3 being the one left out. The order is
  // that of the displayed name, so "Ann Lee" comes before "Tom Ashworth".
  struct Case {
    const char* button;
    QStringList rows;
    bool gardener, supplier;
  } cases[] = {
      {"cmdGardeners", {"Ann Lee", "Tom Ashworth"}, true, false},
      {"cmdALL",
       {"Ann Lee", "Barrow Pottery", "Greenways", "Helen Marsh", "Hillside Nurseries", "Thorncroft Seeds",
        "Tom Ashworth"},
       true, true},
      {"cmdSuppliers", {"Barrow Pottery", "Hillside Nurseries"}, false, true},
  };
  for (const Case& c : cases) {
    click(*chooser, c.button);
    EXPECT_EQ(shown(*chooser), c.rows) << c.button;
    EXPECT_EQ(enabled(*chooser, "wwGardener"), c.gardener) << c.button;
    EXPECT_EQ(enabled(*chooser, "wwSupplier"), c.supplier) << c.button;
    EXPECT_TRUE(child<QAbstractButton>(*chooser, c.button)->font().bold()) << c.button;
  }
}

TEST(GA628S03Profile, AClickShowsTheProfileUnderItsTitle) {
  ContactsFixture f;
  addProfiles(f);
  auto chooser = f.chooser();
  // clickRow() counts from 1 like position(), so this is Hillside Nurseries.
  clickRow(*chooser, "srcsx", 2);
  EXPECT_EQ(title(*chooser), "Profile for selected SUPPLIER");
  QStringList lines;
  for (const QString& line : text(*chooser, "suppProfile").split('\n')) lines << line.trimmed();
  // The blank second address line has dropped out between "Hollow Road" and "Lutterworth". The fax
  // number was never given, yet its heading stays.
  EXPECT_EQ(lines, (QStringList{"Hillside Nurseries", "", "Address:-", "Hollow Road", "Lutterworth", "",
                                "Postcode/Zipcode:- LE17 4DN", "", "Telephone:- 01455 880123", "", "Fax No:-", "",
                                "email:- sales@hillside.example", "", "Website Details:-",
                                "Catalogue: www.hillside.example/list"}));
  click(*chooser, "cmdGardeners");
  clickRow(*chooser, "srcsx", 1);
  EXPECT_EQ(title(*chooser), "Profile for selected GARDENER");
  EXPECT_TRUE(text(*chooser, "suppProfile").startsWith("Ann Lee\n\nAddress:- "));
}

TEST(GA628S03Select, SelectHandsBackTheNumberAndCloseLeavesItAlone) {
  ContactsFixture f;
  addProfiles(f);
  // A number from earlier work, there to show that "Close" after a row was clicked does not touch
  // it.
  f.v().set("supplierCD", xbase::Value(7));
  {
    auto chooser = f.chooser();
    clickRow(*chooser, "srcsx", 2);
    click(*chooser, "ESC");
    EXPECT_FALSE(chooser->isVisible());
    EXPECT_EQ(f.v().integer("supplierCD"), 7);
  }
  auto chooser = f.chooser();
  clickRow(*chooser, "srcsx", 2);
  click(*chooser, "applySO");
  EXPECT_FALSE(chooser->isVisible());
  // The number handed back is the profile's own, 20, not the list position 2 that was clicked.
  EXPECT_EQ(f.v().integer("supplierCD"), 20);
}

TEST(GA628S03Select, AnEmptyListRefusesEachWayWithItsWording) {
  ContactsFixture f;
  // With a gardener alone in the table, the supplier list has nothing to show but its empty row.
  f.addProfile({.grno = 21, .code = "G", .first = "Tom", .surname = "Ashworth"});
  auto chooser = f.chooser();
  EXPECT_EQ(shown(*chooser), QStringList{""});
  f.rt.messages()
      .expect(Expect{"Invalid selection", "Warning"})
      .expect(Expect{"Invalid selection", "Warning"})
      .expect(Expect{"Invalid Selection", "Warning"});
  // Selecting the empty row is refused at once, before a button is pressed. The three messages are
  // scripted in the order of these clicks, and the one for "Edit" spells "Selection" with a
  // capital.
  clickRow(*chooser, "srcsx", 1);
  click(*chooser, "applySO");
  click(*chooser, "EditGR");
  EXPECT_TRUE(chooser->isVisible());
  EXPECT_EQ(f.v().integer("supplierCD", -1), 0);
  EXPECT_TRUE(f.rt.messages().verifyDone());
  // Both add buttons that the filter enables still work.
  f.rt.screens().replaceNext(0, {}, "GA100S11");
  // Adding needs no selected row, so it must work while the list is still empty.
  click(*chooser, "wwSupplier");
}

TEST(GA628S03Edit, ARenamedProfileLeavesTheSamePositionSelected) {
  ContactsFixture f;
  addProfiles(f);
  auto chooser = f.chooser();
  // Barrow Pottery is number 22 but first by name, so the row and the number cannot be mixed up.
  clickRow(*chooser, "srcsx", 1);   // Barrow Pottery
  f.rt.screens().driveNext(
      [](QWidget& editor) {
        EXPECT_EQ(editor.windowTitle(), "Work with Supplier Profiles - GA100S11");
        EXPECT_EQ(text(editor, "firstname"), "Barrow Pottery");
        type(editor, "firstname", "Zenith Pottery");
        click(editor, "CHANGE");
      },
      "GA100S11");
  // This click opens the editor, so the steps that work it had to be queued beforehand.
  click(*chooser, "EditGR");
  EXPECT_EQ(shown(*chooser), (QStringList{"Hillside Nurseries", "Zenith Pottery"}));
  // The renamed profile has moved to row 2. The chooser keeps position 1 and does not follow the
  // profile, so Hillside Nurseries is now selected and its profile shown.
  EXPECT_EQ(chooser->position(), 1);
  EXPECT_TRUE(text(*chooser, "suppProfile").startsWith("Hillside Nurseries\n"));
}

TEST(GA628S03Edit, OpensOtherCodesWithTheirOwnCode) {
  ContactsFixture f;
  addProfiles(f);
  auto chooser = f.chooser();
  click(*chooser, "cmdALL");
  // Rows under ALL, in name order: 3 is Greenways (code B), 4 is Helen Marsh (O) and 6 is
  // Thorncroft Seeds (S). Code O has a caption of its own; the other two show the plain screen
  // name.
  struct Case {
    int row;
    const char* caption;
  } cases[] = {{3, "GA100S11"}, {4, "Work with OTHER Profiles - GA100S11"}, {6, "GA100S11"}};
  for (const Case& c : cases) {
    clickRow(*chooser, "srcsx", c.row);
    f.rt.screens().driveNext(
        [&](QWidget& editor) {
          EXPECT_EQ(editor.windowTitle(), c.caption) << c.row;
          click(editor, "cmdClose");
        },
        "GA100S11");
    click(*chooser, "EditGR");
  }
}

TEST(GA628S03Edit, AfterADeleteTheSamePositionOrTheLastRowIsShown) {
  ContactsFixture f;
  f.addProfile({.grno = 20, .code = "P", .first = "Alpha"});
  f.addProfile({.grno = 21, .code = "P", .first = "Beta"});
  f.addProfile({.grno = 22, .code = "P", .first = "Gamma"});
  auto chooser = f.chooser();
  // Deletes the selected supplier in the editor; `then`, a message the chooser shows after.
  auto deleting = [&](const char* then = nullptr) {
    // The messages are scripted in the order they appear: the editor's question first, then the
    // one the chooser may show once it is back.
    f.rt.messages().expect(Expect{"Do you wish to delete this Supplier?", "Confirmation Required", runtime::MsgAnswer::Yes});
    if (then) f.rt.messages().expect(Expect{then, "Warning"});
    f.rt.screens().driveNext([](QWidget& editor) { click(editor, "DELETE"); }, "GA100S11");
    click(*chooser, "EditGR");
  };
  clickRow(*chooser, "srcsx", 2);   // Beta goes; Gamma moves up into its place
  deleting();
  EXPECT_EQ(shown(*chooser), (QStringList{"Alpha", "Gamma"}));
  // Position 2 is kept and now holds Gamma. After the next delete one row is left, so position 2
  // no longer exists and the last row, 1, takes its place.
  EXPECT_EQ(chooser->position(), 2);
  EXPECT_TRUE(text(*chooser, "suppProfile").startsWith("Gamma\n"));
  deleting();   // Gamma goes: the last row, Alpha, is shown
  EXPECT_EQ(shown(*chooser), QStringList{"Alpha"});
  EXPECT_EQ(chooser->position(), 1);
  EXPECT_TRUE(text(*chooser, "suppProfile").startsWith("Alpha\n"));
  deleting("Invalid selection");   // the list is empty: its empty row is selected and refused
  EXPECT_EQ(shown(*chooser), QStringList{""});
  EXPECT_TRUE(f.rt.messages().verifyDone());
  // The star marks a deleted record. All three are still in the table, in the order they were
  // added.
  EXPECT_EQ(f.records("gardener", {"firstname"}), (std::vector<std::string>{"*Alpha", "*Beta", "*Gamma"}));
}

TEST(GA628S03Add, ThePreviousProfileIsSelectedAgainAndTheNewOneListed) {
  ContactsFixture f;
  addProfiles(f);
  auto chooser = f.chooser();
  clickRow(*chooser, "srcsx", 2);   // Hillside Nurseries
  f.rt.screens().driveNext(
      [](QWidget& editor) {
        EXPECT_EQ(text(editor, "modemsg"), "Adding a NEW record");
        type(editor, "firstname", "Abbey Plants");
        click(editor, "ADD");
      },
      "GA100S11");
  click(*chooser, "wwSupplier");
  EXPECT_EQ(shown(*chooser), (QStringList{"Abbey Plants", "Barrow Pottery", "Hillside Nurseries"}));
  // Abbey Plants sorts in front, so Hillside Nurseries moved from row 2 to row 3 and the selection
  // followed it. This differs from "Edit", which keeps the position.
  EXPECT_EQ(chooser->position(), 3);
  // The editor leaves the number of the added profile here: 26 + 1 = 27.
  EXPECT_EQ(f.v().integer("newgr"), 27);
  // Under ALL the new gardener is listed in its name order; the remembered row 1 stays selected.
  click(*chooser, "cmdALL");
  clickRow(*chooser, "srcsx", 1);   // Abbey Plants
  f.rt.screens().driveNext(
      [](QWidget& editor) {
        type(editor, "firstname", "Zoe");
        type(editor, "surname", "Young");
        click(editor, "ADD");
      },
      "GA100S11");
  click(*chooser, "wwGardener");
  EXPECT_EQ(shown(*chooser).last(), "Zoe Young");
  // Zoe Young is listed last, behind the remembered Abbey Plants, so its position does not change.
  EXPECT_EQ(chooser->position(), 1);
  // ALL covers several codes, so the "G" comes from the add button that was pressed and not from
  // the filter.
  EXPECT_EQ(f.records("gardener", {"grno", "profilecd"}).back(), "28 G");
}

TEST(GA628S03CloseFlags, TheEditorsRightClickOrWheelClosesTheChooserToo) {
  // Each flag gets a fresh fixture, so one that was set in the first pass cannot close the chooser
  // in the second.
  for (const char* flag : {"getoutprog", "goscreen1"}) {
    ContactsFixture f;
    addProfiles(f);
    auto chooser = f.chooser();
    f.rt.screens().driveNext(
        [flag](QWidget& editor) {
          auto* close = child<QWidget>(editor, "cmdClose");
          // A right click on the editor's close button is expected to set "getoutprog", a turn of
          // the wheel over it "goscreen1".
          if (std::string(flag) == "getoutprog") {
            QTest::mouseClick(close, Qt::RightButton);
          } else {
            // 120 is one notch of an ordinary wheel. The event is built by hand and sent straight
            // to the button, with the position in both local and global coordinates as Qt's
            // constructor asks.
            QWheelEvent wheel(QPointF(2, 2), close->mapToGlobal(QPointF(2, 2)), {}, QPoint(0, 120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(close, &wheel);
          }
        },
        "GA100S11");
    // No row is clicked first: the row selected on opening is enough for "Edit".
    click(*chooser, "EditGR");
    EXPECT_TRUE(f.v().flag(flag)) << flag;
    // The chooser reads the flag once the editor has returned and closes as well, so the user
    // leaves both screens in one step.
    EXPECT_FALSE(chooser->isVisible()) << flag;
  }
}

// Something dropped on "Select" or "Edit" asks for help by its call code.
TEST(GA628S03Help, ADropOnSelectOrEditSetsItsCallCode) {
  ContactsFixture f;
  addProfiles(f);
  auto chooser = f.chooser();
  const std::pair<const char*, const char*> cases[] = {{"applySO", "GA100S2313"}, {"EditGR", "GA100S2312"}};
  for (const auto& [name, code] : cases) {
    // Reset to ten blanks, the length of both codes, so the second case cannot pass on what the
    // first one left.
    f.v().set("callcode", xbase::Value(std::string(10, ' ')));
    auto* target = child<QWidget>(*chooser, name);
    QMimeData data;
    data.setText("help");
    // Qt offers a drop just to a widget that accepted the drag entering it, so the enter event is
    // sent and checked first.
    QDragEnterEvent enter(QPoint(3, 3), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    EXPECT_TRUE(enter.isAccepted()) << name;
    QDropEvent drop(QPointF(3, 3), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    EXPECT_EQ(f.v().str("callcode"), code) << name;
    // A drop on "Select" must not act like a click, which would close the chooser.
    EXPECT_TRUE(chooser->isVisible()) << name;
  }
}

}  // namespace
