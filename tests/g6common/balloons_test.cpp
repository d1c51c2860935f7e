// Help balloons: the place and turn of the balloon for each placement code,
// one balloon at a time, bursting, the text in the user's language, and the
// screen's balloon choice from `balloons`.
#include "g6common/balloons.h"

#include <QCheckBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include "schema/tables.h"
#include "support/core/db_builder.h"
#include "support/core/temp_dir.h"
#include "support/qt/qt_helpers.h"

namespace {

using g6common::HelpBalloonTL;
using xbase::Value;

// The balloon is placed from the control's corners and its own size. For BR the balloon's lower
// right corner meets the control's upper left one: (300 - 240, 200 - 150) is (60, 50). For TL its
// upper left corner meets the control's lower right one, (380, 224).
TEST(BalloonPlace, EachCodePlacesAndTurnsTheBalloon) {
  const QRect control(300, 200, 80, 24);
  const QSize b(240, 150);
  struct Case {
    const char* code;
    QPoint topLeft;
    int rotateFlip;
    // True for the codes that start with B, which put the balloon above the control; false for
    // those below or level with it.
    bool insideMoved;
  };
  // The third letter shifts the balloon: BLL and TLL line up with the control's left edge at 300
  // instead of starting at its right edge, and TRT starts level with the control's top at 200, not
  // below it at 224. A code that is not matched, such as "br", gets the same place and turn as TL.
  const Case cases[] = {
      {"BR", {300 - 240, 200 - 150}, 2, true},  {"BL", {300 + 80, 200 - 150}, 6, true},
      {"BLL", {300, 200 - 150}, 6, true},       {"TR", {300 - 240, 200 + 24}, 4, false},
      {"TRT", {300 - 240, 200}, 4, false},      {"TLL", {300, 200 + 24}, 0, false},
      {"TL", {300 + 80, 200 + 24}, 0, false},   {"br", {300 + 80, 200 + 24}, 0, false},   // exact codes only
  };
  for (const Case& c : cases) {
    const g6common::BalloonPlace p = g6common::balloonPlace(c.code, control, b);
    EXPECT_EQ(p.topLeft, c.topLeft) << c.code;
    EXPECT_EQ(p.rotateFlip, c.rotateFlip) << c.code;
    EXPECT_EQ(p.insideMoved, c.insideMoved) << c.code;
  }
}

class Balloons : public ::testing::Test {
 protected:
  // The folder must be current and the tables created before any of them is opened. Both tables
  // are closed again after filling, so the balloon functions open them for themselves.
  Balloons() : in_(home.path()) {
    schema::createMissingTables(home.path(), schema::Folder::Current);
    xbase::WorkArea& m = rt->data().use(schema::tablePath(home.path(), "messages"), "messages");
    // The blanks around the message are deliberate: the balloon has to show it trimmed.
    m.append({{"callcode", Value("GA628S0201")}, {"mesage", Value("  Type the description here.  ")},
              {"omesage", Value("Hier die Beschreibung eingeben.")}});
    rt->data().close("messages");
    xbase::WorkArea& b = rt->data().use(schema::tablePath(home.path(), "balloons"), "balloons");
    b.append({{"formname", Value("GA628S02")}, {"showthem", Value(true)}});
    b.append({{"formname", Value("GA628S05")}, {"showthem", Value(false)}});
    rt->data().close("balloons");
    // The form leaves room on both sides of the control: BR puts the balloon at (160, 150) and TLL
    // at (400, 324), both inside 800 by 600.
    form.resize(800, 600);
    control = new QPushButton("Here", &form);
    control->setGeometry(400, 300, 80, 24);
  }
  // Finds the balloon by type and object name among the form's children and returns null when
  // there is none.
  HelpBalloonTL* balloon() { return form.findChild<HelpBalloonTL*>("BGimg"); }

  testsupport::TempDir home;
  testsupport::CurrentFolder in_;
  testsupport::TestRuntime rt;
  QWidget form;
  // Owned by the form, its Qt parent, so the fixture does not delete it.
  QPushButton* control;
};

TEST_F(Balloons, OneBalloonAtATimeUntilBurst) {
  // With the show argument false nothing is created and objBalloon is left empty.
  g6common::showHelpballoon(rt.rt(), form, *control, "GA628S0201", false, "BR");
  EXPECT_EQ(balloon(), nullptr);
  EXPECT_EQ(form.property("objBalloon").toString(), "");

  g6common::showHelpballoon(rt.rt(), form, *control, "GA628S0201", true, "BR");
  ASSERT_NE(balloon(), nullptr);
  // While a balloon is up, objBalloon holds its object name; bursting sets it back to empty.
  EXPECT_EQ(form.property("objBalloon").toString(), "BGimg");
  EXPECT_EQ(balloon()->pos(), QPoint(400 - 240, 300 - 150));
  EXPECT_EQ(balloon()->rotateFlip(), 2);
  // BR is one of the placements that move the inside of the balloon: the text sits 20 and the
  // shape 10 below the top of the image.
  EXPECT_EQ(balloon()->text().y(), balloon()->image().y() + 20);
  EXPECT_EQ(balloon()->shape().y(), balloon()->image().y() + 10);
  EXPECT_EQ(balloon()->text().text(), "Type the description here.");
  EXPECT_TRUE(balloon()->isVisibleTo(&form));
  // The messages table was opened for the lookup and must not stay open.
  EXPECT_FALSE(rt->data().used("messages"));

  // A second balloon changes nothing.
  g6common::showHelpballoon(rt.rt(), form, *control, "NOSUCHKEY1", true, "TLL");
  // The call asked for another key and another place, yet the first balloon keeps its position and
  // text.
  EXPECT_EQ(form.findChildren<HelpBalloonTL*>().size(), 1);
  EXPECT_EQ(balloon()->pos(), QPoint(160, 150));
  EXPECT_EQ(balloon()->text().text(), "Type the description here.");

  g6common::burstBalloon(form);
  // The balloon must be gone as soon as burstBalloon returns. One merely queued for deletion would
  // still be found here.
  EXPECT_EQ(balloon(), nullptr);
  EXPECT_EQ(form.property("objBalloon").toString(), "");
  g6common::burstBalloon(form);   // none left: only the property is cleared

  rt->vars().set("pa_altlang", Value(true));
  g6common::showHelpballoon(rt.rt(), form, *control, "NOSUCHKEY1", true, "TLL");
  ASSERT_NE(balloon(), nullptr);
  // A key without a record still gives a balloon, with this fixed text, even when the second
  // language is on.
  EXPECT_EQ(balloon()->text().text(), "Help message not found");
  EXPECT_EQ(balloon()->pos(), QPoint(400, 324));
  EXPECT_EQ(balloon()->text().y(), 40);   // as drawn
  g6common::burstBalloon(form);
  g6common::showHelpballoon(rt.rt(), form, *control, "GA628S0201", true, "TLL");
  // The key used at the start now gives the text from omesage, because pa_altlang is true.
  EXPECT_EQ(balloon()->text().text(), "Hier die Beschreibung eingeben.");
  // Saves a picture of the form when the environment names a folder for it; otherwise the test
  // writes none.
  if (const char* keep = std::getenv("POTS_SHOTS_DIR")) form.grab().save(QString(keep) + "/balloon.png");
}

TEST_F(Balloons, TheCheckBoxFollowsTheBalloonsTable) {
  auto* check = new QCheckBox("Show help balloons", &form);
  check->setObjectName("chkballoons");
  struct Case {
    const char* form;
    bool checked;
  };
  for (const Case& c : {Case{"GA628S02", true}, Case{"GA628S05", false}, Case{"GA999S01", false}}) {
    // Ticked before each call, so the two false cases show that the box was really cleared.
    check->setChecked(true);
    // A left-over balloon name, which getBalloonStatus has to clear whatever the table says.
    form.setProperty("objBalloon", "stale");
    g6common::getBalloonStatus(rt.rt(), form, c.form);
    // GA999S01 has no record in balloons and counts as not showing them.
    EXPECT_EQ(check->isChecked(), c.checked) << c.form;
    EXPECT_EQ(form.property("objBalloon").toString(), "") << c.form;
    // showBalloons stays false even for GA628S02, whose box is ticked.
    EXPECT_FALSE(form.property("showBalloons").toBool()) << c.form;
  }
  EXPECT_FALSE(rt->data().used("balloons"));
}

}  // namespace
