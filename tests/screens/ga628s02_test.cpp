// The pot profile editor GA628S02: Init for adding and for changing, the
// frost-proof boxes, the "Clear" buttons, "Add" and "Save Changes" with their
// checks in order, "Delete" refused after the description was edited and its
// confirmation, and the profile printout in preview and printed.
#include "screens/ga628s02.h"

#include <QDir>
#include <QImage>
#include <QPrintDialog>
#include <QPrinter>
#include <QTest>
#include <QTextCursor>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <filesystem>

#include <gtest/gtest.h>

#include "containers/field_text.h"
#include "screens/ga628s02_fixture.h"
#include "xbase/text_case.h"

namespace {

namespace fs = std::filesystem;
using xbase::trimRight;
using Expect = runtime::ScriptedMessages::Expectation;
using runtime::MsgAnswer;
using testsupport::EditorFixture;
using testsupport::child;
using testsupport::click;
using testsupport::frostBoxes;
using testsupport::pick;
using testsupport::picked;
using testsupport::text;
using testsupport::type;

// isHidden() reads the widget's own hide flag, not whether it can be seen on the desktop, so the
// answer also holds for child widgets of an editor that was never shown. A name that is not found
// gives false, which makes a check that expects "hidden" fail.
bool hidden(const QWidget& screen, const char* name) {
  auto* w = child<QWidget>(screen, name);
  return w && w->isHidden();
}
// isEnabled() also takes a disabled parent into account. A name that is not found counts as
// disabled.
bool enabled(const QWidget& screen, const char* name) {
  auto* w = child<QWidget>(screen, name);
  return w && w->isEnabled();
}

// Two types, two materials, one origin, two gardeners and a container of each type.
void addDatabase(EditorFixture& f) {
  // The two types differ in the case of their first letter on purpose: "basket" must sort before
  // "Trough", so type 2 sits at list index 0 and type 1 at index 1. A plain byte order would give
  // the reverse.
  f.addType(1, "Trough");
  f.addType(2, "basket");
  // Zinc (5) is stored before Clay (3), so record order and code order disagree. The tests rely on
  // the list being in code order: index 0 is code 3 and index 1 is code 5.
  f.addMaterial(5, "Zinc");
  f.addMaterial(3, "Clay");
  f.addOrigin(7, "Market");
  f.addGardener(8, "Maria", "Lopez");
  f.addGardener(9, "", "Seedsmith Ltd");
  f.addPot({.potcd = 1, .potTypeNo = 1, .potde = "Long trough", .qty = 2, .matlcd = 5, .origincd = 7,
            .suppliercd = 8, .frostproof = "Y", .cost = 45.5, .buydt = xbase::Date::fromYmd(2022, 5, 17),
            .potsize = "90 cm", .notes = "Against the wall, see www.example.org/troughs"});
  // This record leaves out material, origin, supplier, cost and date. Its description is the one
  // the duplicate checks in the adding and changing tests run into.
  f.addPot({.potcd = 2, .potTypeNo = 2, .potde = "Wicker basket", .qty = 1, .frostproof = "N"});
}

// A web address in the notes is followed with Ctrl+click, through the host's
// hyperlink opener; a plain click, or a Ctrl+click on the text beside it, opens nothing.
TEST(GA628S02Links, CtrlClickOnAWebAddressOpensItThroughTheHost) {
  EditorFixture f;
  addDatabase(f);
  auto editor = f.changing(1);
  // The click points come from cursorRect(), which needs the text laid out in a viewport of real
  // size. The editor is therefore shown and the pending events are run before a point is computed.
  editor->show();
  QCoreApplication::processEvents();
  auto* notes = child<QPlainTextEdit>(*editor, "Notes");
  ASSERT_NE(notes, nullptr);
  // "Against the wall, see www.example.org/troughs": the address holds positions 22 to 44.
  auto pointAt = [&](int position) {
    QTextCursor cursor(notes->document());
    cursor.setPosition(position);
    // cursorRect() answers in viewport coordinates, which is why the clicks below go to
    // notes->viewport() and not to the box itself.
    return notes->cursorRect(cursor).center();
  };
  struct Case {
    const char* what;
    int position;
    Qt::KeyboardModifiers modifiers;
    const char* opened;   // the addresses given to the host, " | " between them
  } cases[] = {
      {"Ctrl+click inside the address", 30, Qt::ControlModifier, "www.example.org/troughs"},
      {"plain click inside the address", 30, Qt::NoModifier, ""},
      {"Ctrl+click on the words before it", 4, Qt::ControlModifier, ""},
  };
  for (const Case& c : cases) {
    // Emptied for each case so that the joined text holds just this click's addresses. An address
    // opened twice would show up as two entries with " | " between them and fail the comparison.
    f.mainForm.opened.clear();
    QTest::mouseClick(notes->viewport(), Qt::LeftButton, c.modifiers, pointAt(c.position));
    EXPECT_EQ(f.mainForm.opened.join(" | ").toStdString(), c.opened) << c.what;
  }
  // Following a link must leave the notes as they were.
  EXPECT_EQ(text(*editor, "Notes"), "Against the wall, see www.example.org/troughs");
}

TEST(GA628S02Init, AddingShowsTheAddingModeWithThePresetType) {
  // A preset is a type number, not a list index: 1 (Trough) is found at index 1 and 2 (basket) at
  // index 0. Both 0 and 42, which has no record, leave the list without a choice.
  struct Case { long long preset; int index; } cases[] = {{0, -1}, {1, 1}, {2, 0}, {42, -1}};
  for (const Case& c : cases) {
    EditorFixture f;
    addDatabase(f);
    // A supplier number left over from earlier work. Opening the editor for adding has to reset it
    // to 0, or the new pot would inherit supplier 8.
    f.v().set("supplierCD", xbase::Value(8));
    auto editor = f.adding(c.preset);
    EXPECT_EQ(editor->windowTitle(), "GA628S02  -  Working with Pot Profiles");
    EXPECT_EQ(text(*editor, "modemsg"), "Adding a Pot profile");
    EXPECT_EQ(picked(*editor, "pottypesx"), c.index) << c.preset;   // "basket" sorts before "Trough"
    EXPECT_EQ(picked(*editor, "MATSx"), -1);
    EXPECT_EQ(picked(*editor, "ORIGSx"), -1);
    // One character for each box in the order Y, N, D, with a dot for an unticked one. A new pot
    // starts with none ticked, whereas a stored blank opened for changing shows "..D".
    EXPECT_EQ(frostBoxes(*editor), "...");
    // The fallback -1 tells a variable that is missing from one that was really set to 0.
    EXPECT_EQ(f.v().integer("supplierCD", -1), 0);
    EXPECT_EQ(text(*editor, "SUPPname"), "");
    EXPECT_TRUE(f.v().flag("adding"));
    for (const char* name : {"NOPframe", "lblInUse", "InUse", "cmdPRINT", "xPhoto", "OUToptions", "Image1"})
      EXPECT_TRUE(hidden(*editor, name)) << name;
    EXPECT_FALSE(child<QCheckBox>(*editor, "xPhoto")->isChecked());
    EXPECT_TRUE(enabled(*editor, "ADD"));
    for (const char* name : {"CHANGE", "DELETE", "NOPcalc"}) EXPECT_FALSE(enabled(*editor, name)) << name;
    EXPECT_TRUE(child<QAbstractButton>(*editor, "Option1")->isChecked());
  }
}

TEST(GA628S02Init, EmptyLookupTablesGiveTheSetupRowsAndNoTypes) {
  EditorFixture f;
  auto editor = f.adding();
  // An empty origin or material table puts a hint in the first row of its list. The type list gets
  // no such row, so no type can be picked and "Add" stops at its type check.
  EXPECT_EQ(child<QComboBox>(*editor, "ORIGSx")->itemText(0), "Use the program Setup>GA646 to add Origins");
  EXPECT_EQ(child<QComboBox>(*editor, "MATSx")->itemText(0), "Use the program Setup>GA645 to add Materials");
  EXPECT_EQ(child<QComboBox>(*editor, "pottypesx")->count(), 0);
  // Description and quantity are filled in so that the missing type is the one thing left to
  // refuse.
  type(*editor, "potde", "A pot");
  testsupport::quantity(*editor, 1);
  f.rt.messages().expect(Expect{"Selec a Container Type and try again", "Warning"});
  click(*editor, "ADD");
  EXPECT_EQ(f.area("pots").reccount(), 0u);
}

TEST(GA628S02Init, ChangingFillsTheScreenFromTheRecord) {
  EditorFixture f;
  addDatabase(f);
  // One dated, one undated and one deleted event for pot 1. The count shown further down is 2: a
  // missing date does not matter, a deleted record does.
  f.addEvent(1, xbase::Date::fromYmd(2023, 1, 1));
  f.addEvent(1, {});
  f.addEvent(1, {}, /*deleted=*/true);
  testsupport::TempDir pictures;
  // The file holds plain text, so the ticked and enabled "Print Photo" expected below does not
  // depend on the picture being decodable.
  const std::string picture = pictures.write("trough.jpg", "not really a jpeg");
  auto editor = f.changing(1, picture);
  EXPECT_EQ(text(*editor, "modemsg"), "Changing a Pot Profile");
  EXPECT_EQ(editor->property("recnum").toInt(), 1);
  // The property keeps the description at its full width of 50 characters, 11 of text and 39
  // blanks, while the text expected in the box has no padding.
  EXPECT_EQ(editor->property("opotde").toString(), "Long trough" + QString(39, ' '));
  EXPECT_EQ(text(*editor, "potde"), "Long trough");
  EXPECT_EQ(text(*editor, "PotSize"), "90 cm");
  EXPECT_EQ(text(*editor, "Notes"), "Against the wall, see www.example.org/troughs");
  {
    // The web address in the notes is shown as a link: underlined from "www." to its end.
    auto* notes = child<QPlainTextEdit>(*editor, "Notes");
    // QTextLayout::formats() returns the formats laid over the text for display, which are kept
    // apart from the document's own character formats. The underline is looked for there, and the
    // plain text of the notes is not affected by it.
    const QList<QTextLayout::FormatRange> formats = notes->document()->firstBlock().layout()->formats();
    // ASSERT rather than EXPECT, because the lines after it index the first entry.
    ASSERT_EQ(formats.size(), 1);
    EXPECT_EQ(formats[0].start, 22);
    EXPECT_EQ(formats[0].length, 23);
    EXPECT_TRUE(formats[0].format.fontUnderline());
  }
  // Dates are shown day first: the stored 2022-05-17 reads 17/05/2022.
  EXPECT_EQ(text(*editor, "buyDT"), "17/05/2022");
  EXPECT_EQ(child<QSpinBox>(*editor, "qty")->value(), 2);
  EXPECT_DOUBLE_EQ(child<QDoubleSpinBox>(*editor, "Cost")->value(), 45.5);
  EXPECT_EQ(picked(*editor, "pottypesx"), 1);   // Trough
  EXPECT_EQ(picked(*editor, "MATSx"), 1);       // Zinc, after Clay (3) in code order
  EXPECT_EQ(picked(*editor, "ORIGSx"), 0);
  EXPECT_EQ(frostBoxes(*editor), "Y..");
  EXPECT_EQ(f.v().integer("supplierCD"), 8);
  // The name is both stored fields side by side with their padding, 40 characters for the first
  // name and 25 for the surname, 65 in all.
  EXPECT_EQ(text(*editor, "SUPPname").toStdString(), containers::padTo("Maria", 40) + containers::padTo("Lopez", 25));
  // The number of events is right-aligned in five characters.
  EXPECT_EQ(text(*editor, "NOP"), "    2");
  EXPECT_EQ(text(*editor, "InUse"), "Yes");
  EXPECT_TRUE(child<QCheckBox>(*editor, "xPhoto")->isChecked());
  EXPECT_TRUE(enabled(*editor, "xPhoto"));
  EXPECT_FALSE(enabled(*editor, "ADD"));
  EXPECT_TRUE(enabled(*editor, "CHANGE"));
  EXPECT_TRUE(enabled(*editor, "DELETE"));
  EXPECT_FALSE(f.v().flag("adding", true));
  for (const char* name : {"NOPframe", "InUse", "cmdPRINT", "xPhoto", "OUToptions", "Image1"})
    EXPECT_FALSE(hidden(*editor, name)) << name;
}

TEST(GA628S02Init, ChangingWithCodesWithoutRecordsChoosesNothing) {
  // A stored "N" ticks its own box. A blank and an unknown letter such as "?" both open as "Dont
  // know".
  struct Case { std::string frost; std::string boxes; } cases[] = {{"N", ".N."}, {"", "..D"}, {"?", "..D"}};
  for (const Case& c : cases) {
    EditorFixture f;
    f.addType(1, "Trough");
    // None of the codes 77, 55, 66 and 99 has a record. The pot has code 4 but is record 1, and
    // changing(1) opens it, so the argument is the record number and not the pot code.
    f.addPot({.potcd = 4, .potTypeNo = 77, .potde = "Orphan", .qty = 1, .matlcd = 55, .origincd = 66,
              .suppliercd = 99, .frostproof = c.frost});
    auto editor = f.changing(1);
    EXPECT_EQ(frostBoxes(*editor), c.boxes) << c.frost;
    EXPECT_EQ(picked(*editor, "pottypesx"), -1);
    EXPECT_EQ(picked(*editor, "MATSx"), -1);
    EXPECT_EQ(picked(*editor, "ORIGSx"), -1);
    // A supplier number that is set but has no record gives this text. Number 0 means no supplier
    // and leaves the name empty, as the adding and clearing tests show.
    EXPECT_EQ(text(*editor, "SUPPname"), "ERROR: Not found in GARDENER");
    EXPECT_EQ(text(*editor, "NOP"), "    0");
    EXPECT_EQ(text(*editor, "InUse"), "No");
    // No picture shown: "Print Photo" unticked and disabled.
    EXPECT_FALSE(child<QCheckBox>(*editor, "xPhoto")->isChecked());
    EXPECT_FALSE(enabled(*editor, "xPhoto"));
  }
}

TEST(GA628S02Frost, TheThreeBoxesActAsOneChoice) {
  // Ticking a box unticks the other two. Unticking Y or N falls back to "Dont know", and unticking
  // "Dont know" leaves none. Traced for "Y" with clicks "DD": "Y.." becomes "..D", then "...". For
  // "N" with "YN": ".N." becomes "Y..", then ".N.". Both "..D" and "..." are stored as a blank.
  struct Case {
    const char* start;    // frostproof stored
    const char* clicks;   // Y, N, D in order
    const char* boxes;
    const char* stored;
  } cases[] = {
      {"", "Y", "Y..", "Y"},      {"", "N", ".N.", "N"},      {"Y", "N", ".N.", "N"},
      {"Y", "Y", "..D", ""},      {"N", "N", "..D", ""},      {"Y", "D", "..D", ""},
      {"", "D", "...", ""},       // unticking "Dont know" leaves all three unticked
      {"Y", "DD", "...", ""},     {"N", "YN", ".N.", "N"},
  };
  for (const Case& c : cases) {
    EditorFixture f;
    f.addType(1, "Trough");
    f.addPot({.potcd = 1, .potTypeNo = 1, .potde = "Pot", .qty = 1, .frostproof = c.start});
    // A blank start opens with "Dont know" already ticked, which is why a single D click in the
    // table above unticks it.
    auto editor = f.changing(1);
    for (const char* k = c.clicks; *k; ++k) click(*editor, *k == 'Y' ? "chkYES" : *k == 'N' ? "chkNO" : "chkDontKnow");
    EXPECT_EQ(frostBoxes(*editor), c.boxes) << c.start << " then " << c.clicks;
    click(*editor, "CHANGE");
    xbase::WorkArea& pots = f.area("pots");
    // Field reads go to the current record, so the area is placed on the record under test before
    // its value is compared.
    pots.go(1);
    EXPECT_EQ(trimRight(pots.getString("frostproof")), c.stored) << c.start << " then " << c.clicks;
  }
}

TEST(GA628S02Add, ChecksInOrderThenAppendsTheNextCode) {
  EditorFixture f;
  addDatabase(f);
  f.rt.screens().setStrict(testsupport::reportFailure);
  auto editor = f.adding();
  // Clicks "Add" once for one scripted message. verifyDone() proves that the message really came,
  // and the unchanged count of 2 that nothing was appended.
  auto refused = [&](const char* message, const char* title) {
    f.rt.messages().expect(Expect{message, title});
    click(*editor, "ADD");
    EXPECT_TRUE(f.rt.messages().verifyDone()) << message;
    EXPECT_EQ(f.area("pots").reccount(), 2u) << message;
  };
  // Everything is still missing here, and the type is complained about first. After each refusal
  // just the reported entry is put right, so the next message shows which check follows: type,
  // description, quantity, duplicate.
  refused("Selec a Container Type and try again", "Warning");
  pick(*editor, "pottypesx", 1);
  // Blanks alone count as an empty description.
  type(*editor, "potde", "   ");
  refused("Container Description cannot be blank", "Warning");
  type(*editor, "potde", "Wicker basket   ");   // an existing description with trailing blanks
  refused("Enter a quantity", "Warning");
  testsupport::quantity(*editor, 3);
  refused("This Container Description already exists", "Warning:- Cannot Add");
  // Covers the four refusals so far; they share the icon and the single OK button.
  for (const runtime::MessageRequest& box : f.rt.messages().shown()) {
    EXPECT_EQ(box.icon, runtime::MsgIcon::Exclamation) << box.text;
    EXPECT_EQ(box.buttons, runtime::MsgButtons::Ok) << box.text;
  }

  type(*editor, "potde", "wicker basket");   // letter case makes it another description
  type(*editor, "PotSize", "40 cm\nround");
  type(*editor, "colour", "Brown");
  type(*editor, "Notes", "For the patio");
  type(*editor, "buyDT", "09/04/2023");
  child<QDoubleSpinBox>(*editor, "Cost")->setValue(999999.99);
  pick(*editor, "MATSx", 0);    // Clay (3)
  pick(*editor, "ORIGSx", 0);   // Market (7)
  click(*editor, "chkNO");
  click(*editor, "ADD");
  xbase::WorkArea& pots = f.area("pots");
  // Stops the test if nothing was appended, since go(3) and the reads after it need the third
  // record.
  ASSERT_EQ(pots.reccount(), 3u);
  pots.go(3);
  // The new code is one above the highest in use: 2 + 1 = 3.
  EXPECT_EQ(pots.get("potcd").asInt(), 3);
  // Index 1 in the sorted type list is "Trough", whose type number happens to be 1 as well.
  EXPECT_EQ(pots.get("potTypeNo").asInt(), 1);
  EXPECT_EQ(trimRight(pots.getString("potde")), "wicker basket");
  // The line feed typed in the box is stored as carriage return plus line feed.
  EXPECT_EQ(pots.getString("potsize"), "40 cm\r\nround");
  EXPECT_EQ(trimRight(pots.getString("colour")), "Brown");
  EXPECT_EQ(pots.getString("notes"), "For the patio");
  EXPECT_EQ(pots.get("buydt"), xbase::Value(xbase::Date::fromYmd(2023, 4, 9)));
  EXPECT_DOUBLE_EQ(pots.getNumber("cost"), 999999.99);
  EXPECT_EQ(pots.get("qty").asInt(), 3);
  EXPECT_EQ(pots.getString("frostproof"), "N");
  EXPECT_EQ(pots.get("matlcd").asInt(), 3);
  EXPECT_EQ(pots.get("origincd").asInt(), 7);
  // No supplier was chosen, so the number is stored as 0.
  EXPECT_EQ(pots.get("suppliercd").asInt(), 0);
}

TEST(GA628S02Add, TextsTheTablesCannotHoldAndBadDatesAreRefused) {
  // The message column holds a fragment of the text. The characters in the first two cases lie
  // outside what the tables can store. February 2023 has 28 days, and "1" is no complete date.
  struct Case { const char* field; QString text; const char* message; } cases[] = {
      {"potde", QString::fromUtf8("Snowman \u2603 pot"), "cannot be stored"},
      {"Notes", QString::fromUtf8("\u4e2d"), "cannot be stored"},
      {"buyDT", "31/02/2023", "Invalid date"},
      {"buyDT", "1", "Invalid date"},
  };
  for (const Case& c : cases) {
    EditorFixture f;
    f.addType(1, "Trough");
    auto editor = f.adding(1);
    type(*editor, "potde", "Plain pot");
    testsupport::quantity(*editor, 1);
    // Typed last, over an entry that would otherwise pass, so each case has a single reason for
    // being refused. For "potde" it replaces "Plain pot".
    type(*editor, c.field, c.text);
    f.rt.messages().expect(Expect{c.message, "Warning"});
    click(*editor, "ADD");
    EXPECT_EQ(f.area("pots").reccount(), 0u) << c.field;
  }
}

TEST(GA628S02Change, SavesTheFieldsAndTestsDuplicatesOnlyWhenTheDescriptionChanged) {
  EditorFixture f;
  addDatabase(f);
  // Differs from record 1 in letter case alone. Typing it into record 1 is a change of
  // description, and the test then finds this third record.
  f.addPot({.potcd = 3, .potTypeNo = 1, .potde = "LONG TROUGH", .qty = 1});
  struct Case {
    const char* typed;
    const char* message;   // nullptr: saved
  } cases[] = {
      {"Wicker basket", "This Container Description already exists"},
      {"LONG TROUGH", "This Container Description already exists"},   // only the letter case changed: tested
      {"", "Pot Description cannot be blank"},
      {"Long trough", nullptr},                                        // unchanged: not tested
  };
  for (const Case& c : cases) {
    // Each case opens the editor afresh, so an entry refused before is gone. The refused cases
    // must leave record 1 as "Long trough", or the last case would no longer be an unchanged
    // description.
    auto editor = f.changing(1);
    type(*editor, "potde", c.typed);
    if (c.message) f.rt.messages().expect(Expect{c.message, "Warning"});
    click(*editor, "CHANGE");
    // Checked for the saved case too, where it means that no scripted message is left over. Had
    // that case been tested for duplicates, "Long trough" would have matched its own record.
    EXPECT_TRUE(f.rt.messages().verifyDone()) << c.typed;
  }
  xbase::WorkArea& pots = f.area("pots");
  pots.go(1);
  EXPECT_EQ(trimRight(pots.getString("potde")), "Long trough");
  EXPECT_EQ(pots.get("potcd").asInt(), 1);
}

TEST(GA628S02Change, ClearButtonsEmptyTheSourceDateOriginAndMaterial) {
  EditorFixture f;
  addDatabase(f);
  auto editor = f.changing(1);
  // The edited description is the mark that "Save Changes" wrote the record, so the zeros below
  // come from that save.
  type(*editor, "potde", "Long trough, cleared");
  // There is no such button for the type here, and the type number is expected to stay 1 after the
  // save.
  for (const char* clear : {"cmdClearSUPP", "cmdClearBuyDT", "cmdClearORIGS", "cmdClearMATS"}) click(*editor, clear);
  EXPECT_EQ(text(*editor, "SUPPname"), "");
  EXPECT_EQ(f.v().integer("supplierCD", -1), 0);
  click(*editor, "CHANGE");
  xbase::WorkArea& pots = f.area("pots");
  pots.go(1);
  EXPECT_EQ(trimRight(pots.getString("potde")), "Long trough, cleared");
  EXPECT_EQ(pots.get("suppliercd").asInt(), 0);
  EXPECT_TRUE(pots.get("buydt").date().empty());
  // A list without a choice is stored as code 0.
  EXPECT_EQ(pots.get("origincd").asInt(), 0);
  EXPECT_EQ(pots.get("matlcd").asInt(), 0);
  EXPECT_EQ(pots.get("potTypeNo").asInt(), 1);
  EXPECT_EQ(pots.getString("potsize"), "90 cm");
}

TEST(GA628S02Change, ASupplierWithoutARecordIsStoredAgainUnchanged) {
  EditorFixture f;
  f.addType(1, "Trough");
  // Supplier 99 has no gardener record, so the screen can show no name for it. Saving must write
  // the number back, not replace it by 0 because the lookup failed.
  f.addPot({.potcd = 4, .potTypeNo = 1, .potde = "Orphan", .qty = 1, .suppliercd = 99});
  auto editor = f.changing(1);
  testsupport::quantity(*editor, 5);
  click(*editor, "CHANGE");
  xbase::WorkArea& pots = f.area("pots");
  pots.go(1);
  EXPECT_EQ(pots.get("suppliercd").asInt(), 99);
  EXPECT_EQ(pots.get("qty").asInt(), 5);
}

// Shared by both refusals below. The line ends are single carriage returns, and the text is
// compared in full with the message shown.
const std::string kDoNotChange =
    "Do NOT change a profile before attempting to delete a record\r\r"
    "You cannot be sure what you are going to delete\r\r"
    "If you wish to delete this record, Press Escape button and try again";

TEST(GA628S02Delete, RefusedAfterTheDescriptionWasEditedButNotAfterOtherFields) {
  EditorFixture f;
  addDatabase(f);
  {
    auto editor = f.changing(1);
    // The edit is never saved: pressing "Delete" with a changed description on the screen is
    // enough for the refusal.
    type(*editor, "potde", "Long trough 2");
    f.rt.messages().expect(Expect{kDoNotChange, "Warning"});
    click(*editor, "DELETE");
    EXPECT_EQ(f.rt.messages().shown().back().text, kDoNotChange);
    EXPECT_EQ(f.rt.messages().shown().back().icon, runtime::MsgIcon::Exclamation);
    type(*editor, "potde", "long trough");   // letter case counts as an edit
    f.rt.messages().expect(Expect{kDoNotChange, "Warning"});
    click(*editor, "DELETE");
  }
  // One flag for each pot in record order. Neither refusal marked a record.
  EXPECT_EQ(f.deletedFlags("pots"), (std::vector<bool>{false, false}));
  auto editor = f.changing(1);
  // A changed quantity does not stand in the way of deleting; the refusal looks at the
  // description.
  testsupport::quantity(*editor, 7);
  type(*editor, "potde", "Long trough   ");   // trailing blanks are no edit
  f.rt.messages().expect(Expect{"Do you wish to delete this Container Record\r\r", "Warning", MsgAnswer::Yes});
  click(*editor, "DELETE");
  // The expectation above has already matched, but the message is read again to compare its exact
  // text, icon and buttons. Default button 2 of a Yes/No pair is No, so a hasty Enter does not
  // delete.
  const runtime::MessageRequest& question = f.rt.messages().shown().back();
  EXPECT_EQ(question.text, "Do you wish to delete this Container Record\r\r");
  EXPECT_EQ(question.buttons, runtime::MsgButtons::YesNo);
  EXPECT_EQ(question.icon, runtime::MsgIcon::Question);
  EXPECT_EQ(question.defaultButton, 2);
  // Deleting marks the record and leaves it in the table, so the list still has two entries.
  EXPECT_EQ(f.deletedFlags("pots"), (std::vector<bool>{true, false}));
}

TEST(GA628S02Delete, AsksAboutTheLiveEventsAndDeletesThemAllOnYes) {
  // The 2 is traced from the four events added below: three refer to pot 1, one of these is
  // already deleted, and the remaining one belongs to pot 2.
  const std::string question =
      "A total of 2 events have references to this Container\r"
      "You should click the Show button to review these events\r\r"
      "If you continue, these Container references will be lost\r\r"
      "Do you wish to delete this Container ?";
  struct Case { MsgAnswer answer; bool deleted; } cases[] = {{MsgAnswer::No, false}, {MsgAnswer::Yes, true}};
  for (const Case& c : cases) {
    EditorFixture f;
    addDatabase(f);
    f.addEvent(1, xbase::Date::fromYmd(2023, 1, 1));
    f.addEvent(2, {});
    f.addEvent(1, {}, /*deleted=*/true);
    f.addEvent(1, {});
    auto editor = f.changing(1);
    f.rt.messages().expect(Expect{question, "Warning", c.answer});
    // Answering No brings a second message, so it has to be scripted after the question. With Yes
    // there is nothing more to expect.
    if (!c.deleted) f.rt.messages().expect(Expect{"Container Record was NOT deleted", "Warning"});
    click(*editor, "DELETE");
    EXPECT_EQ(f.rt.messages().shown().front().text, question);
    if (!c.deleted) {
      EXPECT_EQ(f.rt.messages().shown().back().icon, runtime::MsgIcon::Information);
    }
    // In record order: the first and fourth events follow the answer, the second belongs to pot 2
    // and stays, and the third was deleted from the start.
    EXPECT_EQ(f.deletedFlags("spevents"), (std::vector<bool>{c.deleted, false, true, c.deleted}));
    EXPECT_EQ(f.deletedFlags("pots"), (std::vector<bool>{c.deleted, false}));
  }
}

TEST(GA628S02Delete, TheFreedHighestCodeIsGivenToTheNextContainer) {
  EditorFixture f;
  addDatabase(f);
  {
    // The argument is the record number, which here equals the code.
    auto editor = f.changing(2);   // code 2, the highest
    f.rt.messages().expect(Expect{"Do you wish to delete this Container Record", "Warning", MsgAnswer::Yes});
    click(*editor, "DELETE");
  }
  auto editor = f.adding(2);
  type(*editor, "potde", "Wicker basket");   // the deleted container's description is free again
  testsupport::quantity(*editor, 1);
  click(*editor, "ADD");
  xbase::WorkArea& pots = f.area("pots");
  // The deleted record still counts, so the new pot is record 3 although two pots are live.
  ASSERT_EQ(pots.reccount(), 3u);
  pots.go(3);
  // Code and record number part here: with pot 2 deleted the highest live code is 1, and 1 + 1
  // gives 2 again.
  EXPECT_EQ(pots.get("potcd").asInt(), 2);
}

}  // namespace
