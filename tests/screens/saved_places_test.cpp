// Saved screen places through a real screen: GA628S05 closes where the user
// left it, opens there again (the record read back from formposn through the
// engine), and a damaged record still gives a usable screen on the display.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <filesystem>

#include "g6common/formposn.h"
#include "gaprocs/formposn_records.h"
#include "screens/ga628s05.h"
#include "support/qt/pots_fixture.h"
#include "xbase/session.h"

namespace {

using xbase::Value;

class SavedPlaces : public ::testing::Test {
 protected:
  void SetUp() override {
    db.area("potTypes");
    room.resize(1000, 700);
    runtime::Variables& v = db.rt->vars();
    v.setObject("objmainform", &room);
    v.set("puusercd", Value(7));
    v.set("useresize", Value(true));
    v.set("pucanusefiles", Value(true));
    v.set("punagger", Value(false));
  }
  runtime::Runtime& rt() { return db.rt.rt(); }
  void writeRecord(int t, int l, int w, int h, const char* font = "") {
    xbase::Session s;
    s.use(schema::tablePath(db.home.path(), "formposn")).append({{"usercd", Value(7)}, {"formname", Value("GA628S05")}, {"t", Value(t)},
                                {"l", Value(l)}, {"w", Value(w)}, {"h", Value(h)}, {"userfont", Value(font)},
                                {"userfontsz", Value(std::string(font).empty() ? 0 : 11)}});
  }

  testsupport::PotsFixture db;
  QMainWindow room;
};

TEST_F(SavedPlaces, AScreenOpensWhereItWasClosedPerUser) {
  {
    screens::GA628S05 editor(rt(), true);
    ASSERT_TRUE(editor.start());
    editor.show();
    editor.move(60, 40);
    editor.resize(520, 310);
    editor.close();
  }
  const std::optional<gaprocs::FormRecord> stored = gaprocs::findFormRecord(rt(), 7, "GA628S05");
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->place, (gaprocs::FormPlace{40, 60, 520, 310}));
  EXPECT_FALSE(gaprocs::findFormRecord(rt(), 8, "GA628S05"));   // another user has nothing saved

  screens::GA628S05 again(rt(), true);
  ASSERT_TRUE(again.start());
  EXPECT_EQ(gaprocs::placeOf(again), (gaprocs::FormPlace{40, 60, 520, 310}));
}

// Each record still gives a screen that lies on the display, no larger than
// the room (the main window), at least as large as a usable minimum.
TEST_F(SavedPlaces, ADamagedOrOversizedRecordStillOpensAUsableScreen) {
  struct Case {
    const char* what;
    int t, l, w, h;
    const char* font;
  };
  const Case cases[] = {
      {"larger than the room", 10, 10, 3000, 2000, ""},
      {"a negative position", -5000, -7000, 500, 300, ""},
      {"a huge position", 99999, 99999, 500, 300, ""},
      {"no size", 20, 20, 0, 0, ""},
      {"a font this computer does not have", 20, 20, 500, 300, "No Such Font Anywhere"},
  };
  const QRect display = QGuiApplication::primaryScreen()->virtualGeometry();
  const QSize roomSize = g6common::roomOf(room);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(schema::tablePath(db.home.path(), "formposn"));
    std::filesystem::remove(db.home.path() + "/formposn.cdx");
    schema::createTable(db.home.path(), "formposn");
    writeRecord(c.t, c.l, c.w, c.h, c.font);
    screens::GA628S05 editor(rt(), true);
    ASSERT_TRUE(editor.start());
    editor.show();
    EXPECT_TRUE(display.contains(editor.pos())) << editor.pos().x() << "," << editor.pos().y();
    EXPECT_LE(editor.width(), roomSize.width());
    EXPECT_LE(editor.height(), std::max(roomSize.height(), editor.minimumSizeHint().height()));
    EXPECT_GE(editor.width(), editor.minimumSizeHint().width());
    EXPECT_GE(editor.height(), editor.minimumSizeHint().height());
    EXPECT_NE(editor.font().family(), "No Such Font Anywhere");
    editor.hide();
  }
}

}  // namespace
