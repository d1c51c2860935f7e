// Fonts and colours of a screen: the naming rules, the screen's own font from
// formposn, a font this computer lacks, page frames and groups, the colours
// of scheme 1.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTabWidget>

#include "g6common/rescale.h"
#include "support/core/db_builder.h"
#include "support/qt/qt_helpers.h"

namespace {

using testsupport::child;
using xbase::Value;

// A family this computer has that no control starts with.
QString otherFamily(const QFont& startFont) {
  // Families equal to the starting font are skipped, as are fixed-pitch ones and those with "Math"
  // in the name, so a control that shows the result can only have got it from rescale.
  for (const QString& f : QFontDatabase::families())
    if (f != startFont.family() && !QFontDatabase::isFixedPitch(f) && !f.contains("Math")) return f;
  // Empty when no installed family qualifies. The naming-rules test asserts on this before it
  // compares families.
  return {};
}

// A screen with a control of each rule.
struct Screen {
  // Owns the controls through Qt's parent links, so they are destroyed with it and need no delete.
  QWidget form;
  Screen() {
    // The same name stands in the formname field of the formposn record that a later test adds,
    // which is how the record is matched to this screen.
    form.setObjectName("GA628S02");
    // Names a control and fixes its size at 8 points. Whatever the desktop's default size is, a
    // size of 8 afterwards means spared, and 11 or 14 means rescaled.
    auto add = [&](QWidget* w, const char* name) {
      w->setObjectName(name);
      QFont f = w->font();
      f.setPointSize(8);
      w->setFont(f);
      return w;
    };
    add(new QLabel("Plain", &form), "lblPlain");
    add(new QLabel("Heading", &form), "LBLFORMHEAD1");
    add(new QLabel("Small", &form), "lb_small");
    add(new QLabel("Total", &form), "LB_Total");
    auto* heading = add(new QLineEdit(&form), "TB_Heading");
    // A disabled control draws from the Disabled group of its palette, which is the group the
    // colours test reads for this field.
    heading->setEnabled(false);
    add(new QListWidget(&form), "BMindx");
    add(new QComboBox(&form), "Fsizesx");
    // Set up without add because it needs a family of its own. The rules keep Courier New here but
    // still change the size.
    auto* mono = new QLineEdit(&form);
    mono->setObjectName("txtCode");
    mono->setFont(QFont("Courier New", 8));
    auto* tabs = new QTabWidget(&form);
    tabs->setObjectName("PGF1");
    // Created without a parent, since addTab takes the page over and places it inside the tab
    // widget.
    auto* page = new QWidget;
    page->setObjectName("Page1");
    add(new QLabel("On the page", page), "lblOnPage");
    add(new QLabel("Highlighted", page), "LB_OnPage");
    tabs->addTab(page, "Page1");
    auto* group = new QGroupBox(&form);
    group->setObjectName("OG1");
    add(new QRadioButton("One", group), "Option1");
    add(new QRadioButton("Two", group), "lb_Option2");
  }
  template <class T = QWidget>
  T& at(const char* name) {
    // The result of child is dereferenced at once, so the name has to belong to a control in the
    // form.
    return *child<T>(form, name);
  }
};

// The session here has user 7, an 11 point bold font and files switched on, and each test alters
// only what it is about. The member order matters: home takes its folder from db, so db is
// declared first, and s has to exist before the constructor body picks a family.
class FontsTest : public ::testing::Test {
 protected:
  FontsTest() {
    // No record is added here, so the session's font variables decide until a test stores a font
    // for the screen.
    db.table("formposn");
    // One row holds four colour triples. The colours test finds the second on the list's
    // background, the third on highlighted controls and the fourth on the page.
    db.add("mycolors", {{"schemeno", 1}, {"r1", 1}, {"g1", 2}, {"b1", 3}, {"r2", 200}, {"g2", 210}, {"b2", 220},
                        {"r3", 90}, {"g3", 91}, {"b3", 92}, {"r4", 40}, {"g4", 41}, {"b4", 42}});
    family = otherFamily(s.at("lblPlain").font());
    rt->vars().set("puusercd", Value(7));
    rt->vars().set("pucanusefiles", Value(true));
    rt->vars().set("pufontsize", Value(11));
    rt->vars().set("puuserfont", Value(family.toStdString()));
    rt->vars().set("pufontbold", Value(true));
  }
  // Reads the size in points, which suits the controls here because their sizes are set in points
  // too.
  int size(const char* name) { return s.at(name).font().pointSize(); }
  testsupport::DbBuilder db;
  testsupport::CurrentFolder home{db.homeDir()};
  testsupport::TestRuntime rt;
  Screen s;
  QString family;
};

TEST_F(FontsTest, TheSessionFontFollowsTheNamingRules) {
  // Stops the test at once, because with an empty family the comparisons below would say nothing
  // about rescale.
  ASSERT_FALSE(family.isEmpty());
  g6common::rescale(rt.rt(), s.form);
  EXPECT_EQ(size("lblPlain"), 11);
  EXPECT_TRUE(s.at("lblPlain").font().bold());
  EXPECT_EQ(s.at("lblPlain").font().family(), family);
  EXPECT_EQ(size("LBLFORMHEAD1"), 8) << "a heading keeps its size";
  EXPECT_EQ(s.at("LBLFORMHEAD1").font().family(), family) << "but takes the family";
  // The prefix is compared with regard to case: "lb_small" keeps its 8 points, while "LB_Total" on
  // the next line grows to 11.
  EXPECT_EQ(size("lb_small"), 8);
  EXPECT_EQ(size("LB_Total"), 11);
  EXPECT_EQ(size("Fsizesx"), 8) << "the preferences' font chooser is left alone";
  EXPECT_NE(s.at("Fsizesx").font().family(), family);
  EXPECT_EQ(s.at("txtCode").font().family(), "Courier New");
  EXPECT_EQ(size("txtCode"), 11);
  // Through the page frame and the group (resizeme2 spares only "lb_").
  EXPECT_EQ(size("Page1"), 11);
  EXPECT_EQ(size("lblOnPage"), 11);
  EXPECT_EQ(size("Option1"), 11);
  // Size and family follow separate rules: the "lb_" name protects the 8 points inside the group,
  // yet the family is still applied.
  EXPECT_EQ(size("lb_Option2"), 8);
  EXPECT_EQ(s.at("lb_Option2").font().family(), family);
  // Colours are off.
  EXPECT_FALSE(s.at("LB_Total").autoFillBackground());
  // The session's font variables are as they were.
  EXPECT_EQ(rt->vars().num("pufontsize"), 11);
}

TEST_F(FontsTest, TheScreensOwnFontWinsAndAFamilyThisComputerLacksIsNotApplied) {
  // User 7 and this form name match the session and the screen, so 14 points and not bold override
  // the session's 11 points and bold.
  db.add("formposn", {{"usercd", 7}, {"formname", "GA628S02"}, {"userfont", "No Such Family Anywhere"},
                      {"userfontsz", 14}, {"userfontbo", false}});
  // Remembered because the expected family is simply the one the label had before, whatever that
  // is on this computer.
  const QString before = s.at("lblPlain").font().family();
  g6common::rescale(rt.rt(), s.form);
  EXPECT_EQ(size("lblPlain"), 14);
  EXPECT_FALSE(s.at("lblPlain").font().bold());
  EXPECT_EQ(s.at("lblPlain").font().family(), before);
  // The session's own tables are left as they were: formposn is not open after the call.
  EXPECT_FALSE(rt->data().used("formposn"));
}

TEST_F(FontsTest, NothingWithoutFilesOrWithoutAFont) {
  // The first pass forbids files while a full font is still set. The second allows them but clears
  // size and family. One screen serves both passes because neither is allowed to change it.
  for (bool canUseFiles : {false, true}) {
    rt->vars().set("pucanusefiles", Value(canUseFiles));
    if (canUseFiles) {
      rt->vars().set("pufontsize", Value(0));
      rt->vars().set("puuserfont", Value(""));
      // Colours are asked for only in the second pass, to show that they depend on a font being
      // set; the bold flag left over from the fixture does not count as one.
      rt->vars().set("pudocolors", Value(true));
    }
    g6common::rescale(rt.rt(), s.form);
    EXPECT_EQ(size("lblPlain"), 8) << canUseFiles;
    EXPECT_FALSE(s.at("LB_Total").autoFillBackground()) << "no font, no colours either";
  }
}

TEST_F(FontsTest, ColoursOfSchemeOneGoByKindAndName) {
  rt->vars().set("pudocolors", Value(true));
  g6common::rescale(rt.rt(), s.form);
  // The third triple of the scheme row, r3, g3 and b3.
  const QColor highlight(90, 91, 92);
  EXPECT_EQ(s.at("BMindx").palette().color(QPalette::Base), QColor(200, 210, 220));
  EXPECT_EQ(s.at("TB_Heading").palette().color(QPalette::Disabled, QPalette::Base), highlight);
  // A label inside another widget does not paint its Window colour unless this flag is on, so the
  // colour alone would stay invisible.
  EXPECT_TRUE(s.at("LB_Total").autoFillBackground());
  EXPECT_EQ(s.at("LB_Total").palette().color(QPalette::Window), highlight);
  EXPECT_FALSE(s.at("lblPlain").autoFillBackground());
  EXPECT_EQ(s.at("Page1").palette().color(QPalette::Window), QColor(40, 41, 42));
  // The label's own highlight wins over the colour given to the page it lies on.
  EXPECT_EQ(s.at("LB_OnPage").palette().color(QPalette::Window), highlight);
}

TEST_F(FontsTest, WithoutSchemeOneNoColoursAreApplied) {
  testsupport::DbBuilder bare;
  // Both tables exist but hold no records, so the lookup of scheme 1 fails for want of a row and
  // not for want of a file.
  bare.table("formposn").table("mycolors");
  testsupport::CurrentFolder there{bare.homeDir()};
  rt->vars().set("pudocolors", Value(true));
  // Taken before the call, as the default background depends on the desktop's palette.
  const QColor base = s.at("BMindx").palette().color(QPalette::Base);
  g6common::rescale(rt.rt(), s.form);
  EXPECT_EQ(s.at("BMindx").palette().color(QPalette::Base), base);
  // The missing scheme costs only the colours; the font is applied all the same.
  EXPECT_EQ(size("lblPlain"), 11);
}

}  // namespace
