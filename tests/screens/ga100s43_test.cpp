// The container usage history GA100S43: Init as it opens, "ALL" and "NOW"
// with their highlight, "Dates Only", "ONE Item" with the item box that
// rebuilds the list as the user types, the count, the placeholder row, the
// model/view list, and the pot profile editor's "Show" opening it with the
// container's stored code and description through the screen runner.
#include "screens/ga100s43.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <filesystem>

#include <gtest/gtest.h>

#include "runtime/scripted_dialogs.h"
#include "screens/ga628s02_fixture.h"
#include "support/core/temp_dir.h"

namespace {

using testsupport::child;
using xbase::Date;
using xbase::Value;

// The data shared by the tests is container 12 with four events of one plant: item 1 has one, item
// 2 has two and item 3 has one. Two of the four have no end date.
class UsageHistoryScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    f.addPot({.potcd = 12, .potde = "Blue pot by the door", .qty = 4});
    f.area("specimen");
    f.area("plants");
    f.area("gnareas");
    f.area("plants").append({{"plantno", Value(10)}, {"genuscd", Value(10)}, {"speciescd", Value(1)},
                             {"genus", Value("Rosa")}, {"species", Value("gallica")}});
    f.area("specimen").append({{"plantno", Value(10)}, {"specimenno", Value(1)}, {"specimende", Value("Red one")},
                               {"gardref", Value("R1")}});
    // The events are added in date order with the items mixed as 2, 1, 2, 3, so a list grouped by
    // item cannot come about by chance.
    event(2, Date::fromYmd(2024, 1, 1), Date::fromYmd(2024, 2, 1));
    // An empty end date means the plant is still in the container; the list prints it as NOW.
    event(1, Date::fromYmd(2024, 3, 1), {});
    event(2, Date::fromYmd(2024, 4, 1), {});
    event(3, Date::fromYmd(2024, 5, 1), Date::fromYmd(2024, 6, 1));
  }
  // potno is the item number within the container. The container, plant, specimen and fill number
  // are the same for each event, so tests differ by item and dates alone.
  void event(long long potno, Date in, Date out) {
    f.area("spevents").append({{"potcd", Value(12)}, {"plantno", Value(10)}, {"specimenno", Value(1)},
                               {"eventdt", Value(in)}, {"outdate", Value(out)}, {"potno", Value(potno)},
                               {"fillno", Value(1)}});
  }
  std::unique_ptr<screens::GA100S43> open(std::string potde = "Blue pot by the door") {
    auto s = std::make_unique<screens::GA100S43>(f.rt.rt(), 12, std::move(potde));
    EXPECT_TRUE(s->start());
    return s;
  }
  // The rows the list shows, through its model.
  static QStringList shown(const QWidget& s) {
    QStringList out;
    auto* list = child<QListView>(s, "HSTx");
    // A missing list gives an empty result, so the test fails at its comparison instead of
    // crashing. Reading through the model gives the very rows the view displays.
    for (int r = 0; list && r < list->model()->rowCount(); ++r) out << list->model()->index(r, 0).data().toString();
    return out;
  }
  // Only the date lines start with "From ", so this drops the plant and specimen lines and leaves
  // one row per event.
  static QStringList dateLines(const QWidget& s) { return shown(s).filter(QRegularExpression("^From ")); }
  static QRadioButton* option(const QWidget& s, const char* group, const char* name) {
    // Both groups name their buttons Option1 and Option2, so the group has to be found first;
    // searching the whole screen could return the wrong button.
    auto* g = child<QGroupBox>(s, group);
    return g ? g->findChild<QRadioButton*>(name) : nullptr;
  }
  static QString count(const QWidget& s) { return child<QLineEdit>(s, "NOP")->text(); }
  static bool bold(const QWidget& s, const char* name) { return child<QAbstractButton>(s, name)->font().bold(); }

  testsupport::EditorFixture f;
};

TEST_F(UsageHistoryScreen, InitShowsEveryEventGroupedByItem) {
  // The description comes padded with blanks, as a fixed-width field would give it. The box must
  // show it trimmed, behind the container code.
  auto s = open("Blue pot by the door                              ");
  EXPECT_EQ(s->windowTitle(), "GA100S43 - Container usage history");
  EXPECT_EQ(child<QLineEdit>(*s, "potDe")->text(), "12 Blue pot by the door");
  EXPECT_EQ(s->property("nowshowing").toString(), "ALL");
  EXPECT_EQ(s->property("oPotcd").toLongLong(), 12);
  EXPECT_EQ(s->property("itemnum").toInt(), 1);
  // All events are shown at first, yet neither button is bold: the highlight comes with a click.
  EXPECT_FALSE(bold(*s, "cmdALL"));
  EXPECT_FALSE(bold(*s, "cmdNOW"));
  EXPECT_TRUE(option(*s, "OGdates", "Option2")->isChecked());
  EXPECT_TRUE(option(*s, "OG1", "Option1")->isChecked());
  EXPECT_TRUE(child<QSpinBox>(*s, "itemno")->isHidden());
  EXPECT_TRUE(child<QLabel>(*s, "lblItemno")->isHidden());
  EXPECT_EQ(count(*s), "4");
  // Items come first and dates second: item 1 from March stands above item 2 from January, and the
  // two events of item 2 follow by date.
  EXPECT_EQ(dateLines(*s), (QStringList{"From 01/03/2024 to NOW in Container Item#: 1 Fill No: 1",
                                        "From 01/01/2024 to 01/02/2024 in Container Item#: 2 Fill No: 1",
                                        "From 01/04/2024 to NOW in Container Item#: 2 Fill No: 1",
                                        "From 01/05/2024 to 01/06/2024 in Container Item#: 3 Fill No: 1"}));
  // Below its date line, an event has the plant name and then the specimen with its reference.
  EXPECT_EQ(shown(*s).mid(1, 2), (QStringList{"Rosa gallica", "  Red one : R1"}));
  auto* list = child<QListView>(*s, "HSTx");
  EXPECT_TRUE(list->uniformItemSizes());
  EXPECT_EQ(list->accessibleName(), "Container History");
  EXPECT_EQ(list->model()->rowCount(), s->hst().rows());
}

TEST_F(UsageHistoryScreen, NowAndAllRebuildTheListAndHighlightThemselves) {
  auto s = open();
  // NOW keeps the events without an end date: item 1 from March and item 2 from April, so the
  // count falls from 4 to 2.
  child<QAbstractButton>(*s, "cmdNOW")->click();
  EXPECT_EQ(s->property("nowshowing").toString(), "NOW");
  EXPECT_TRUE(bold(*s, "cmdNOW"));
  EXPECT_FALSE(bold(*s, "cmdALL"));
  EXPECT_EQ(child<QAbstractButton>(*s, "cmdNOW")->palette().color(QPalette::ButtonText), QColor(Qt::blue));
  EXPECT_EQ(count(*s), "2");
  EXPECT_EQ(dateLines(*s).size(), 2);
  child<QAbstractButton>(*s, "cmdALL")->click();
  EXPECT_TRUE(bold(*s, "cmdALL"));
  EXPECT_FALSE(bold(*s, "cmdNOW"));
  // The highlight moves: clicking ALL must also take the blue and the bold off NOW.
  EXPECT_EQ(child<QAbstractButton>(*s, "cmdNOW")->palette().color(QPalette::ButtonText), QColor(Qt::black));
  EXPECT_EQ(count(*s), "4");
}

TEST_F(UsageHistoryScreen, NowWithEveryEventClosedShowsThePlaceholder) {
  f.rt->data().deleted = false;
  xbase::WorkArea& events = f.area("spevents");
  // Every event gets an end date before the screen opens, so NOW has nothing left to show.
  for (events.goTop(); !events.eof(); events.skip()) events.replace("outdate", Value(Date::fromYmd(2025, 1, 1)));
  f.rt->data().deleted = true;
  auto s = open();
  child<QAbstractButton>(*s, "cmdNOW")->click();
  EXPECT_EQ(shown(*s), QStringList{"No usage history for this container"});
  // The placeholder takes up a row in the list but is not counted as an event.
  EXPECT_EQ(count(*s), "0");
}

TEST_F(UsageHistoryScreen, OneItemShowsTheItemBoxAndTypingRebuildsAtOnce) {
  auto s = open();
  option(*s, "OG1", "Option2")->click();
  auto* item = child<QSpinBox>(*s, "itemno");
  EXPECT_FALSE(item->isHidden());
  EXPECT_EQ(item->value(), 1);
  EXPECT_EQ(count(*s), "1");
  // The old number is selected so that the key replaces it; otherwise the digit would be added to
  // the 1 in the box.
  item->selectAll();
  // One key press, without Enter or leaving the box, must set itemnum and rebuild the list.
  QTest::keyClick(item, Qt::Key_2);
  EXPECT_EQ(s->property("itemnum").toInt(), 2);
  EXPECT_EQ(count(*s), "2");
  // The blank after the 2 matters: without it, item 20 would match too.
  for (const QString& line : dateLines(*s)) EXPECT_TRUE(line.contains("Item#: 2 ")) << line.toStdString();
  item->selectAll();
  QTest::keyClick(item, Qt::Key_3);
  EXPECT_EQ(count(*s), "1");
  EXPECT_TRUE(dateLines(*s).first().contains("Item#: 3 "));
  // Back to all items: the box hides, and the item is remembered for the next time.
  option(*s, "OG1", "Option1")->click();
  EXPECT_TRUE(item->isHidden());
  EXPECT_EQ(count(*s), "4");
  option(*s, "OG1", "Option2")->click();
  // The box returns with 3, the last item typed, and not with the 1 it started from.
  EXPECT_EQ(item->value(), 3);
  EXPECT_EQ(count(*s), "1");
}

TEST_F(UsageHistoryScreen, DatesOnlyGivesOneLinePerEventAndTheSameCount) {
  auto s = open();
  option(*s, "OGdates", "Option1")->click();
  // Four events give four lines here and sixteen with the details, so each event takes four rows
  // in the full list. The count is of events and is 4 either way.
  EXPECT_EQ(shown(*s).size(), 4);
  EXPECT_EQ(dateLines(*s).size(), 4);
  EXPECT_EQ(count(*s), "4");
  option(*s, "OGdates", "Option2")->click();
  EXPECT_EQ(shown(*s).size(), 16);
}

TEST_F(UsageHistoryScreen, TheEditorsShowOpensItWithTheStoredCodeAndDescription) {
  // These values belong to no record of the test. They are there to show that opening and closing
  // the history leaves the caller's plant and specimen alone.
  f.v().set("plantno", Value(77));
  f.v().set("specimenno", Value(5));
  auto editor = f.changing(1);
  // The typed description is not saved, so the history must open with the stored one.
  testsupport::type(*editor, "potde", "Edited but not saved");
  QStringList seen;
  // The steps are registered before the click, because the click runs the history screen until it
  // closes and returns only then.
  f.rt.screens().driveNext([&](QWidget& s) {
    seen = shown(s);
    EXPECT_EQ(child<QLineEdit>(s, "potDe")->text(), "12 Blue pot by the door");
    child<QAbstractButton>(s, "cmdClose")->click();   // the runner reports a screen left open
  }, "GA100S43");
  child<QAbstractButton>(*editor, "NOPshow")->click();
  EXPECT_EQ(f.rt.screens().history().back(), "GA100S43");
  EXPECT_EQ(seen.size(), 16);
  EXPECT_EQ(f.v().integer("plantno"), 77);
  EXPECT_EQ(f.v().integer("specimenno"), 5);

  auto adding = f.adding();
  // A container still being added has no stored code to look up, so "Show" is disabled.
  EXPECT_FALSE(child<QAbstractButton>(*adding, "NOPshow")->isEnabled());
}

TEST_F(UsageHistoryScreen, PictureForAPersonToLookAt) {
  f.area("gnareas").append({{"grno", Value(1)}, {"gnareacd", Value(2)}, {"areadesc", Value("South border")}});
  f.rt->data().deleted = false;
  xbase::WorkArea& specimen = f.area("specimen");
  specimen.goTop();
  // The specimen is given a garden area and marked perished, so the picture shows more than the
  // plain rows of the other tests.
  specimen.replace({{"grno", Value(1)}, {"gnareacd", Value(2)}, {"perished", Value(true)}});
  f.rt->data().deleted = true;
  auto s = open();
  s->show();
  // Pending events are handled first, so that layout and painting are finished before the picture
  // is taken.
  QApplication::processEvents();
  const std::string artifacts = std::string(POTS_BUILD_DIR) + "/artifacts";
  std::filesystem::create_directories(artifacts);
  EXPECT_TRUE(s->grab().save(QString::fromStdString(artifacts + "/GA100S43.png")));
  option(*s, "OG1", "Option2")->click();
  child<QAbstractButton>(*s, "cmdNOW")->click();
  QApplication::processEvents();
  EXPECT_TRUE(s->grab().save(QString::fromStdString(artifacts + "/GA100S43_now_item.png")));
  for (QWidget* w : s->findChildren<QWidget*>()) {
    // Hidden and unnamed widgets are skipped, and so are those named "qt_", which Qt creates
    // inside its own widgets.
    if (!w->isVisible() || w->objectName().isEmpty() || w->objectName().startsWith("qt_")) continue;
    // The widget's corner is converted to the screen's coordinates, because its own position is
    // relative to its parent, for example a group box.
    EXPECT_TRUE(s->rect().contains(QRect(w->mapTo(s.get(), QPoint(0, 0)), w->size()))) << w->objectName().toStdString();
    if (qobject_cast<QAbstractButton*>(w)) {
      // A button narrower than its size hint would cut off its caption.
      EXPECT_GE(w->width(), w->sizeHint().width()) << w->objectName().toStdString();
    }
  }
  s->close();
}

// "Export…" writes the lines shown (here the events still open) to the PDF
// file chosen in the save-file dialog, under the container's name.
TEST_F(UsageHistoryScreen, ExportWritesTheLinesShownToTheFileChosen) {
  auto s = open();
  // NOW leaves two of the four events, so the export can be told apart from one that writes them
  // all.
  testsupport::click(*s, "cmdNOW");
  testsupport::TempDir out;
  const QString pdf = QString::fromStdString(out.path()) + "/usage.pdf";
  // The cast is to a reference, so it throws if the fixture has other dialogs, and the test fails
  // here.
  auto& dialogs = dynamic_cast<runtime::ScriptedDialogs&>(f.rt->dialogs());
  // The file name is queued before the click, since the dialog is answered while the export runs.
  dialogs.answerSaveFile(pdf, "PDF files (*.pdf)");
  testsupport::click(*s, "cmdExport");
  EXPECT_TRUE(dialogs.verifyDone());
  const std::string text = testsupport::pdfText(pdf.toStdString());
  EXPECT_NE(text.find("Container Usage History: 12 Blue pot by the door"), std::string::npos) << text;
  for (const QString& line : dateLines(*s)) EXPECT_NE(text.find(line.toStdString()), std::string::npos) << line.toStdString();
  // This end date belongs to the January event of item 2, which NOW leaves out.
  EXPECT_EQ(text.find("to 01/02/2024"), std::string::npos) << "a closed event is not shown, nor exported";
}

}  // namespace
