// Saved screen places: the arithmetic of a restored place, places saved at a
// close and read back at the next opening through the engine, damaged
// records, the flags and the resize reminder over a session.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>

#include "g6common/formposn.h"
#include "support/core/db_builder.h"
#include "support/qt/qt_helpers.h"
#include "xbase/session.h"

namespace {

using gaprocs::FormPlace;
using testsupport::DbBuilder;
using xbase::Value;

// The virtual geometry spans all screens of the desktop joined together, so a place on a second
// monitor also counts as on the display.
QRect display() { return QGuiApplication::primaryScreen()->virtualGeometry(); }

TEST(RestoredPlace, SavedPlacesAreCutToTheRoomAndKeptOnTheDisplay) {
  const QRect screen(0, 0, 1280, 800);
  const FormPlace designed{50, 60, 400, 300};
  struct Case {
    const char* what;
    FormPlace saved;
    QSize room;
    FormPlace expected;
  };
  // A FormPlace reads top, left, width, height. The size is settled first and the corner is then
  // held to what is left of the screen: for {9999, 9999, 500, 350} the top becomes 800 - 350 = 450
  // and the left 1280 - 500 = 780. A room of 0 by 0 cuts nothing, so a width of 1400 stays
  // although the screen has 1280, and the left edge stays at 0.
  const Case cases[] = {
      {"as saved", {100, 120, 500, 350}, {1200, 760}, {100, 120, 500, 350}},
      {"wider than the room: as wide as it", {10, 20, 1250, 350}, {1000, 760}, {10, 20, 1000, 350}},
      {"higher than the room: as high as it", {10, 20, 500, 900}, {1000, 760}, {10, 20, 500, 760}},
      {"no size saved: the designed size", {100, 120, 0, 0}, {1200, 760}, {100, 120, 400, 300}},
      {"negative place: the display's corner", {-500, -30, 500, 350}, {1200, 760}, {0, 0, 500, 350}},
      {"huge place: moved back onto the display", {9999, 9999, 500, 350}, {1200, 760}, {450, 780, 500, 350}},
      {"partly off the display: moved in", {700, 1000, 500, 350}, {1200, 760}, {450, 780, 500, 350}},
      {"no room known: no cut", {0, 0, 1400, 350}, {0, 0}, {0, 0, 1400, 350}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(g6common::restoredPlace(c.saved, designed, c.room, screen), c.expected) << c.what;
}

// A screen of the program: a name and a designed place.
std::unique_ptr<QWidget> screenNamed(const char* name, QRect designed = {60, 50, 400, 300}) {
  // The QRect takes left before top, the reverse of FormPlace, so the default {60, 50, 400, 300}
  // is saved as {50, 60, 400, 300}. The widget is never shown, so its geometry stays exactly as
  // set here.
  auto w = std::make_unique<QWidget>();
  w->setObjectName(name);
  w->move(designed.topLeft());
  w->resize(designed.size());
  return w;
}

// Each test starts with an empty formposn table, user 7 and resizing switched on. The tests add
// records or variables of their own, run the save and restore calls on a widget, and read the
// table back through records().
class FormposnTest : public ::testing::Test {
 protected:
  FormposnTest() {
    db.table("formposn");
    // Scheme 1 is the source of the background colour that the colour test expects, red 10, green
    // 20 and blue 30.
    db.add("mycolors", {{"schemeno", 1}, {"r1", 10}, {"g1", 20}, {"b1", 30}});
    rt->vars().set("puusercd", Value(7));
    rt->vars().set("useresize", Value(true));
    rt->vars().set("punagcount", Value(0));
  }
  // Holds copies of the field values, so the result of records() stays usable after its session
  // and work area are gone.
  struct Saved {
    double usercd;
    std::string formname;
    FormPlace place;
    bool balloons, usepredict;
  };
  // Opens the table in a session of its own, apart from the runtime's, so the tests judge what
  // reached the table and not what the program holds in its variables. An empty table gives an
  // empty vector.
  std::vector<Saved> records() {
    std::vector<Saved> out;
    xbase::Session s;
    xbase::WorkArea& a = s.use(db.homeDir() + "/formposn");
    for (a.goTop(); !a.eof(); a.skip())
      out.push_back({a.getNumber("usercd"), a.getString("formname"),
                     {static_cast<int>(a.getNumber("t")), static_cast<int>(a.getNumber("l")),
                      static_cast<int>(a.getNumber("w")), static_cast<int>(a.getNumber("h"))},
                     a.get("balloons").asLogical(), a.get("usepredict").asLogical()});
    return out;
  }
  // Larger than any size the tests save, so a restore with this room never cuts the screen and the
  // saved size must come back unchanged.
  const QSize bigRoom{4000, 4000};
  // The order of these members matters: home takes its folder from db, so db has to be constructed
  // before it, and C++ builds members in the order they are declared.
  DbBuilder db;
  testsupport::CurrentFolder home{db.homeDir()};
  testsupport::TestRuntime rt;
};

TEST_F(FormposnTest, APlaceSavedAtCloseIsRestoredAtTheNextOpening) {
  {
    auto editor = screenNamed("GA628S02");
    g6common::restoreFormPosition(rt.rt(), *editor, bigRoom);   // first opening: no record
    // Without a record the designed size stays, and the next two checks show that both flags are
    // on after such an opening.
    EXPECT_EQ(editor->geometry().size(), QSize(400, 300));
    EXPECT_TRUE(rt->vars().flag("pshowballoons"));
    EXPECT_TRUE(rt->vars().flag("usepredict"));
    editor->move(40, 30);
    editor->resize(500, 350);
    // The flag is stored in the same record as the place, so it is switched off before saving to
    // tell a stored value from the default.
    rt->vars().set("usepredict", Value(false));
    g6common::saveFormPosition(rt.rt(), *editor);
    editor->move(45, 35);
    g6common::saveFormPosition(rt.rt(), *editor);   // every close rewrites the one record
  }
  const auto saved = records();
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].usercd, 7);
  EXPECT_EQ(saved[0].formname, "GA628S02");
  // The second save wins: move(45, 35) means x 45 and y 35, which is stored as top 35 and left 45,
  // with the size from the resize before the first save.
  EXPECT_EQ(saved[0].place, (FormPlace{35, 45, 500, 350}));
  EXPECT_TRUE(saved[0].balloons);
  EXPECT_FALSE(saved[0].usepredict);

  // Both flags are turned to the opposite of what the record holds, so the checks below pass only
  // if the restore writes them.
  rt->vars().set("usepredict", Value(true));
  rt->vars().set("pshowballoons", Value(false));
  auto reopened = screenNamed("ga628s02");   // names compare without regard to case
  g6common::restoreFormPosition(rt.rt(), *reopened, bigRoom);
  EXPECT_EQ(reopened->pos(), QPoint(45, 35));
  EXPECT_EQ(reopened->size(), QSize(500, 350));
  EXPECT_FALSE(rt->vars().flag("usepredict"));
  EXPECT_TRUE(rt->vars().flag("pshowballoons"));

  // Another user has a place of his own.
  rt->vars().set("puusercd", Value(8));
  // The name is the same but the user code is now 8, so the record of user 7 must not match and
  // the designed corner (60, 50) stays.
  auto other = screenNamed("GA628S02");
  g6common::restoreFormPosition(rt.rt(), *other, bigRoom);
  EXPECT_EQ(other->pos(), QPoint(60, 50));
}

TEST_F(FormposnTest, ANegativePlaceIsSavedAsZeroAndScreensOfOneFamilyShareAPlace) {
  auto chooser = screenNamed("GA100S30B");
  chooser->move(-40, -10);
  g6common::saveFormPosition(rt.rt(), *chooser);
  const auto saved = records();
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].formname, "GA100S30");
  EXPECT_EQ(saved[0].place.top, 0);
  EXPECT_EQ(saved[0].place.left, 0);
  // The last letter is not part of the stored name, so GA100S30C finds the record written by
  // GA100S30B. Its own design is 300 by 300; getting 400 by 300 proves that the size came from the
  // other screen.
  auto sibling = screenNamed("GA100S30C", {200, 200, 300, 300});
  g6common::restoreFormPosition(rt.rt(), *sibling, bigRoom);
  EXPECT_EQ(sibling->size(), QSize(400, 300));
}

TEST_F(FormposnTest, DamagedRecordsStillGiveAScreenOnTheDisplayAtAUsableSize) {
  struct Case {
    const char* name;
    int t, l, w, h;
  };
  // The first record has no size and a place off the display, so it falls back to the designed
  // size. The second is too large in every field and must be cut to the room of 800 by 560. The
  // third has a size of 1 by 1, which the minimum size has to raise to 200 by 150.
  const Case cases[] = {{"GA628S11", -999, -999, 0, 0}, {"GA628S12", 9999, 9999, 9999, 9999}, {"GA628S13", 0, 0, 1, 1}};
  for (const Case& c : cases)
    db.add("formposn", {{"usercd", 7}, {"formname", c.name}, {"t", c.t}, {"l", c.l}, {"w", c.w}, {"h", c.h}});
  for (const Case& c : cases) {
    auto screen = screenNamed(c.name);
    // The layout belongs to the screen, and a widget added to it becomes the screen's child, so
    // neither needs to be deleted here.
    auto* layout = new QVBoxLayout(screen.get());
    layout->addWidget(new QWidget);
    screen->setMinimumSize(200, 150);   // what a layout of controls asks for
    g6common::restoreFormPosition(rt.rt(), *screen, {800, 560});
    const QRect g = screen->geometry();
    EXPECT_TRUE(display().contains(QRect(screen->pos(), g.size()))) << c.name << " at " << g.x() << "," << g.y();
    EXPECT_GE(g.width(), 200) << c.name;
    EXPECT_GE(g.height(), 150) << c.name;
    EXPECT_LE(g.width(), 800) << c.name;
  }
}

TEST_F(FormposnTest, TheRoomIsTheHostsMainWindowLessATitleBar) {
  QWidget mainWindow;
  mainWindow.resize(600, 400);
  rt->vars().setObject("objmainform", &mainWindow);
  const QSize room = g6common::room(rt.rt());
  EXPECT_EQ(room.width(), 600);
  EXPECT_LT(room.height(), 400);
  // The saved 900 by 700 exceeds the room both ways, so the restored size must equal the room
  // exactly.
  db.add("formposn", {{"usercd", 7}, {"formname", "GA628S05"}, {"t", 10}, {"l", 10}, {"w", 900}, {"h", 700}});
  auto types = screenNamed("GA628S05");
  // Init takes the path that restores a place; the test below uses Close for the path that saves
  // one.
  g6common::resizform(rt.rt(), *types, "GA628S05", g6common::FormPosition::Init);
  EXPECT_EQ(types->size(), room);
}

TEST_F(FormposnTest, WithResizeOffNothingIsRestoredButPlacesAreStillSaved) {
  db.add("formposn", {{"usercd", 7}, {"formname", "GA628S02"}, {"t", 5}, {"l", 5}, {"w", 500}, {"h", 350},
                      {"usepredict", false}});
  // With this off, Init must ignore the record altogether: neither its corner (5, 5) nor its
  // usepredict value may reach the screen or the variables.
  rt->vars().set("useresize", Value(false));
  rt->vars().set("usepredict", Value(true));
  auto editor = screenNamed("GA628S02");
  g6common::resizform(rt.rt(), *editor, "GA628S02", g6common::FormPosition::Init);
  EXPECT_EQ(editor->pos(), QPoint(60, 50));
  EXPECT_TRUE(rt->vars().flag("usepredict"));
  g6common::resizform(rt.rt(), *editor, "GA628S02", g6common::FormPosition::Close);
  // Close still overwrites the record, so the old 5, 5, 500, 350 gives way to the designed place,
  // top 50 and left 60.
  EXPECT_EQ(records().at(0).place, (FormPlace{50, 60, 400, 300}));
}

TEST_F(FormposnTest, ASavedScreenTakesTheBackgroundOfSchemeOneWithColoursOn) {
  db.add("formposn", {{"usercd", 7}, {"formname", "GA628S02"}, {"t", 5}, {"l", 5}, {"w", 500}, {"h", 350}});
  rt->vars().set("pudocolors", Value(true));
  auto editor = screenNamed("GA628S02");
  g6common::restoreFormPosition(rt.rt(), *editor, bigRoom);
  EXPECT_EQ(editor->palette().color(QPalette::Window), QColor(10, 20, 30));
  // Qt fills a child widget with its Window colour only when this property is on, so setting the
  // palette alone would not be enough for a screen placed inside another widget.
  EXPECT_TRUE(editor->autoFillBackground());
}

TEST_F(FormposnTest, TheReminderComesForTheFirstThreeFirstScreensOfASession) {
  rt->vars().set("punagger", Value(true));
  // The messages are expected in this order: the first has the plain text, the second and third
  // begin with REMEMBER.
  rt.messages().expect({"Windows in Zoppa Varno are resizable", std::string("Information")});
  rt.messages().expect({"REMEMBER:\r\rWindows in Zoppa Varno", std::string("Information")});
  rt.messages().expect({"REMEMBER:", std::string("Information")});
  // Only names ending in S01 count, in either case of the letter: GA628S01, GA151s01 and GA200S01
  // bring the three messages, GA628S02 brings none, and GA300S01 comes after the limit is reached.
  for (const char* name : {"GA628S01", "GA628S02", "GA151s01", "GA200S01", "GA300S01"}) {
    auto screen = screenNamed(name);
    g6common::restoreFormPosition(rt.rt(), *screen, bigRoom);
  }
  EXPECT_EQ(rt->vars().integer("punagcount"), 3);
  const auto& shown = rt.messages().shown();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].text, g6common::resizeReminderText(false));
  // rfind with position 0 can match only at the start of the text, so a result of 0 means that the
  // message begins with this sentence.
  EXPECT_EQ(shown[0].text.rfind("Windows in Zoppa Varno are resizable and can be repositioned\r\r", 0), 0u);
  EXPECT_NE(shown[0].text.find("\r\rDont show this message again?\rYou can set this message OFF in User Preferences"),
            std::string::npos);
  EXPECT_EQ(shown[1].text, g6common::resizeReminderText(true));
  EXPECT_EQ(shown[1].icon, runtime::MsgIcon::Information);

  // A saved first screen shows none; with the reminder switched off, none either.
  rt->vars().set("punagcount", Value(0));
  rt->vars().set("punagger", Value(false));
  auto quiet = screenNamed("GA400S01");
  g6common::restoreFormPosition(rt.rt(), *quiet, bigRoom);
  EXPECT_EQ(rt.messages().shown().size(), 3u);
}

}  // namespace
