// Captions in two languages: the keys of the walk, the order in which the walk
// visits a screen, switching to the second language and back (rows marked
// canvary, empty captions, captions the program changed at run time, controls
// without a row), getcaption and MKcaptions on the table, and the flag picture.
#include "g6common/captions.h"

#include <QBuffer>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "runtime/text.h"
#include "schema/tables.h"
#include "support/core/db_builder.h"
#include "support/core/temp_dir.h"
#include "support/qt/qt_helpers.h"

namespace {

using testsupport::child;
using xbase::Value;

// Builds a captioned control and names it. The name matters because the captions are keyed by it.
// The parent owns the result, so callers may drop the pointer.
template <class W>
W* made(QWidget* parent, const char* name, const char* text) {
  auto* w = new W(text, parent);
  w->setObjectName(name);
  return w;
}

// A screen with every kind of captioned control the walk knows.
struct Screen {
  QWidget form;
  // Builds the screen in the order the walk is expected to report it, so moving a control here
  // also changes the expected list in CaptionWalk.
  Screen() {
    form.setObjectName("GA999S01");
    form.setWindowTitle("GA999S01 - Test");
    auto* top = new QVBoxLayout(&form);
    top->addWidget(made<QLabel>(&form, "lblName", "Name"));
    top->addWidget(made<QPushButton>(&form, "cmdOK", "OK"));
    // The two buttons are named Option1 and Option2, and the group on the page has an Option1 too.
    // Only the parent path tells the two Option1 buttons apart.
    auto* og = made<QGroupBox>(&form, "OG1", "Order");
    auto* ogl = new QVBoxLayout(og);
    ogl->addWidget(made<QRadioButton>(og, "Option1", "By name"));
    ogl->addWidget(made<QRadioButton>(og, "Option2", "By date"));
    top->addWidget(og);
    auto* box = new QGroupBox(&form);   // a container: what it holds is not visited
    box->setObjectName("NOPframe");
    made<QLabel>(box, "lblInside", "Inside");
    top->addWidget(box);
    auto* frame = new QTabWidget(&form);
    frame->setObjectName("PageFrame1");
    // Made without a parent; addTab below hands it over to the tab widget, which then owns it.
    auto* page = new QWidget;
    page->setObjectName("Page1");
    auto* pl = new QVBoxLayout(page);
    pl->addWidget(made<QLabel>(page, "lblPage", "On the page"));
    // This group has no title, so the walk reports no caption for the group itself but does go on
    // to its button.
    auto* pog = new QGroupBox(page);
    pog->setObjectName("OGpage");
    // The layout installs itself on pog, which owns it; the next line fetches it back through
    // layout().
    new QVBoxLayout(pog);
    pog->layout()->addWidget(made<QRadioButton>(pog, "Option1", "First"));
    pl->addWidget(pog);
    frame->addTab(page, "General");
    top->addWidget(frame);
    // At 22 characters this name is longer than the 15 to which control names are padded in a key.
    top->addWidget(made<QPushButton>(&form, "cmdAVeryLongButtonName", "Long"));
  }
  // Looks a control up by name alone, so it does not suit Option1, which occurs twice; the tests
  // reach that one through its group box.
  QString text(const char* name) { return g6common::captionOf(*testsupport::findNamed(form, name)); }
};

class Captions : public ::testing::Test {
 protected:
  Captions() : in_(home.path()) { schema::createMissingTables(home.path(), schema::Folder::Current); }
  runtime::Runtime& r() { return rt.rt(); }
  // Adds one translation record and closes the table, because getcaptions is expected to open and
  // close it itself. The second-language text is given as UTF-8 and converted with runtime::fromQt
  // before it is stored.
  void addRow(const char* dad, const char* label, const char* english, const char* other, bool canvary = false,
              const char* form = "GA999S01") {
    xbase::WorkArea& c = r().data().use(schema::tablePath(home.path(), "captions"), "captions");
    c.append({{"formcd", Value(form)},
              {"dadname", Value(dad)},
              {"labelname", Value(label)},
              {"ecaption", Value(english)},
              {"ocaption", Value(runtime::fromQt(QString::fromUtf8(other)).value())},
              {"canvary", Value(canvary)},
              {"altlangno", Value(1)}});
    r().data().close("captions");
  }

  testsupport::TempDir home;
  testsupport::CurrentFolder in_;
  testsupport::TestRuntime rt;
};

// The three parts are padded to 8, 40 and 15 characters. Of these cases the parent path is the one
// part that is cut, and it keeps its end, the part nearest the control. Overlong form codes and
// control names are kept whole, so a key can be longer than 63.
TEST(CaptionKey, PaddedCutAndKeptWhole) {
  struct Case {
    const char* what;
    std::string form, dad, label;
    // The expected parts of the key; the line above holds what goes in.
    std::string formcd, dadname, labelname;
  };
  // Keeping the last 40 of these 50 characters drops the leading "PageFrame1", so the key's part
  // starts at ".Page2".
  const std::string fifty = "PageFrame1.Page2.OptionGroupWithAVeryLongNameXYZ12";
  ASSERT_EQ(fifty.size(), 50u);
  const Case cases[] = {
      {"short parts padded, form code in upper case", "ga628s01", "", "cmdOK", "GA628S01", std::string(40, ' '),
       "cmdOK          "},
      {"a parent path of 50 is keyed by its last 40", "GA628S01", fifty, "Option1", "GA628S01", fifty.substr(10),
       "Option1        "},
      {"a long control name and form code stay whole", "GA628S01X", "GA628S01X", "cmdAVeryLongButtonName",
       "GA628S01X", "GA628S01X" + std::string(31, ' '), "cmdAVeryLongButtonName"},
      {"the control name is trimmed first", "GA628S01", "GA628S01", "  lblX  ", "GA628S01",
       "GA628S01" + std::string(32, ' '), "lblX           "},
  };
  for (const Case& c : cases) {
    const g6common::CaptionKey key = g6common::captionKey(c.form, c.dad, c.label);
    EXPECT_EQ(key.formcd, c.formcd) << c.what;
    EXPECT_EQ(key.dadname, c.dadname) << c.what;
    EXPECT_EQ(key.labelname, c.labelname) << c.what;
  }
  // upper() joins the three parts in capitals without separators: 8 for the form, 40 for the
  // parent path and 15 for the control, 63 in all. The tests seek the work list with this string.
  EXPECT_EQ(g6common::captionKey("ga1", "pf.pg", "lbl").upper(),
            "GA1     PF.PG" + std::string(35, ' ') + "LBL" + std::string(12, ' '));
}

TEST(CaptionWalk, VisitsTheScreenItsControlsPagesAndOptionButtonsInOrder) {
  Screen s;
  std::vector<std::string> seen;
  // The callback gets the parent path and the control; joined with a bar they show both the order
  // of the visits and the keys.
  g6common::walkCaptions(s.form, [&](const std::string& dad, QObject& c) {
    seen.push_back(dad + "|" + c.objectName().toStdString());
  });
  // The form itself has an empty parent. Controls directly on it carry the form's name, but inside
  // a group or page frame the path starts at that group or frame and leaves the form out.
  // PageFrame1, NOPframe and OGpage give no entry of their own, and neither does the label inside
  // NOPframe.
  const std::vector<std::string> expected{
      "|GA999S01",
      "GA999S01|lblName",
      "GA999S01|cmdOK",
      "GA999S01|OG1",   // a titled group box has a caption, then its buttons
      "OG1|Option1",
      "OG1|Option2",
      "PageFrame1|Page1",
      "PageFrame1.Page1|lblPage",
      "PageFrame1.Page1.OGpage|Option1",
      "GA999S01|cmdAVeryLongButtonName",
  };
  EXPECT_EQ(seen, expected);
}

// Option2 deliberately gets no record and OG1 gets one marked canvary, so a single round trip
// covers translated, untranslated, unlisted and program-set captions.
TEST_F(Captions, SwitchingThereAndBack) {
  Screen s;
  addRow("", "GA999S01", "GA999S01 - Test", "GA999S01 - Prüfung");
  addRow("GA999S01", "lblName", "Name", "Familienname");
  addRow("GA999S01", "cmdOK", "OK", "", false);                      // no translation: stays English
  addRow("OG1", "Option1", "By name", "Nach Namen");
  addRow("PageFrame1", "Page1", "General", "Allgemein");
  addRow("PageFrame1.Page1", "lblPage", "On the page", "Auf der Seite");
  addRow("PageFrame1.Page1.OGpage", "Option1", "First", "Erste");
  addRow("GA999S01", "cmdAVeryLongButtonName", "Long", "Lang");
  addRow("GA999S01", "OG1", "Order", "Reihenfolge", true);            // the program sets it
  // Changed by the program before the first switch: that text is its designed caption.
  child<QPushButton>(s.form, "cmdAVeryLongButtonName")->setText("Longer");

  // "o" switches to the second language and "e" below switches back.
  g6common::getcaptions(r(), s.form, "o");
  EXPECT_EQ(s.form.windowTitle(), "GA999S01 - Prüfung");
  EXPECT_EQ(s.text("lblName"), "Familienname");
  EXPECT_EQ(s.text("cmdOK"), "OK");
  // The record has "Reihenfolge", but its canvary mark keeps the walk from putting it on the
  // screen.
  EXPECT_EQ(s.text("OG1"), "Order");
  EXPECT_EQ(child<QRadioButton>(*s.form.findChild<QGroupBox*>("OG1"), "Option1")->text(), "Nach Namen");
  EXPECT_EQ(child<QRadioButton>(*s.form.findChild<QGroupBox*>("OG1"), "Option2")->text(), "By date");
  EXPECT_EQ(s.form.findChild<QTabWidget*>("PageFrame1")->tabText(0), "Allgemein");
  EXPECT_EQ(s.text("lblPage"), "Auf der Seite");
  EXPECT_EQ(child<QRadioButton>(*s.form.findChild<QGroupBox*>("OGpage"), "Option1")->text(), "Erste");
  EXPECT_EQ(s.text("lblInside"), "Inside");   // inside a container: not visited
  EXPECT_EQ(s.text("cmdAVeryLongButtonName"), "Lang");
  // getcaptions leaves the work list as the selected area, so a caller that needs another table
  // must select it again.
  EXPECT_EQ(r().data().selected().alias(), "wfcaptions");
  EXPECT_FALSE(r().data().used("captions"));   // opened for the walk, closed again

  child<QGroupBox>(s.form, "OG1")->setTitle("Order by 2");   // canvary: left alone both ways
  // A control without a row, changed by the program in the second language.
  child<QRadioButton>(*s.form.findChild<QGroupBox*>("OG1"), "Option2")->setText("Nach Datum");
  g6common::getcaptions(r(), s.form, "e");
  // The designed captions come back from the work list filled during the first switch.
  EXPECT_EQ(s.form.windowTitle(), "GA999S01 - Test");
  EXPECT_EQ(s.text("lblName"), "Name");
  EXPECT_EQ(s.text("OG1"), "Order by 2");
  EXPECT_EQ(s.form.findChild<QTabWidget*>("PageFrame1")->tabText(0), "General");
  // "Longer" is what the button said at the first switch. The table's English caption is "Long",
  // so this shows that the text is not taken from the table.
  EXPECT_EQ(s.text("cmdAVeryLongButtonName"), "Longer");
  // A control without a record is noted in the work list too, so the program's "Nach Datum" gives
  // way to the designed caption.
  EXPECT_EQ(child<QRadioButton>(*s.form.findChild<QGroupBox*>("OG1"), "Option2")->text(), "By date");

  // The work list keeps the first caption seen for a key across screens and openings.
  Screen again;
  // The new screen's button says "Long", but its key is already in the list with "Longer", and
  // that first entry wins on the way back.
  g6common::getcaptions(r(), again.form, "o");
  g6common::getcaptions(r(), again.form, "e");
  EXPECT_EQ(again.text("cmdAVeryLongButtonName"), "Longer");
}

TEST_F(Captions, EmptyCaptionsAreNotRecordedButPutBackWhenTheListHasThem) {
  Screen s;
  addRow("GA999S01", "lblName", "Name", "Familienname");
  addRow("GA999S01", "cmdOK", "OK", "Gut");
  // Emptied before the first switch, so there is no designed caption to record.
  child<QLabel>(s.form, "lblName")->setText("");
  g6common::getcaptions(r(), s.form, "o");
  // A record with a translation exists, but an empty caption is left empty.
  EXPECT_EQ(s.text("lblName"), "");   // not translated
  EXPECT_EQ(s.text("cmdOK"), "Gut");
  xbase::WorkArea& list = g6common::captionWorkList(r());
  // The list is sought with the upper-case key. lblName has no entry at all, while cmdOK was
  // recorded.
  EXPECT_FALSE(list.seek(Value(g6common::captionKey("GA999S01", "GA999S01", "lblName").upper())));
  EXPECT_TRUE(list.seek(Value(g6common::captionKey("GA999S01", "GA999S01", "cmdOK").upper())));
  EXPECT_TRUE(list.get("gotcaption").asLogical());

  child<QPushButton>(s.form, "cmdOK")->setText("");   // emptied by the program in the second language
  g6common::getcaptions(r(), s.form, "o");
  // An empty control is not filled again by a repeated "o", although the list has an entry for it.
  EXPECT_EQ(s.text("cmdOK"), "");
  g6common::getcaptions(r(), s.form, "e");
  // Going back does fill it, because the list still holds "OK" from the first switch.
  EXPECT_EQ(s.text("cmdOK"), "OK");
}

TEST_F(Captions, LongAndUnusualCaptionsAreShownWhole) {
  Screen s;
  auto* ok = child<QPushButton>(s.form, "cmdOK");
  // Too narrow for the long translation, which forces the shortened text and the tool tip.
  ok->setFixedWidth(60);
  // Cleared first, so the tool tip found below must come from getcaptions.
  ok->setToolTip("");
  // The five bytes Windows-1252 leaves undefined, and letters beyond ASCII.
  addRow("GA999S01", "cmdOK", "OK", "Bestätigen und schließen");
  addRow("GA999S01", "lblName", "Name", "Größe");
  {
    xbase::WorkArea& c = r().data().use(schema::tablePath(home.path(), "captions"), "captions");
    // Written directly instead of through addRow, because these raw bytes are not UTF-8 text. The
    // literal is split before B because a hexadecimal escape takes in all hex digits that follow,
    // and B is one.
    c.append({{"formcd", Value("GA999S01")}, {"dadname", Value("")}, {"labelname", Value("GA999S01")},
              {"ecaption", Value("x")}, {"ocaption", Value(std::string("A\x81\x8d\x8f\x90\x9d" "B"))}});
    r().data().close("captions");
  }
  g6common::getcaptions(r(), s.form, "o");
  EXPECT_EQ(ok->toolTip(), "Bestätigen und schließen");
  EXPECT_NE(ok->text(), ok->toolTip());   // elided to the width it has
  // 0x2026 is the ellipsis character; the full caption stays readable in the tool tip.
  EXPECT_TRUE(ok->text().endsWith(QChar(0x2026)));
  EXPECT_EQ(s.text("lblName"), "Größe");
  // A, the five undefined bytes and B give seven characters: none is dropped and none turns into
  // two.
  EXPECT_EQ(s.form.windowTitle().size(), 7);
}

TEST_F(Captions, GetcaptionAndMKcaptions) {
  addRow("GA999S01", "lblName", "Name", "Familienname");
  addRow("GA999S01", "cmdOK", "OK", "");
  // The table is opened here and stays open, since the calls below work on this area.
  r().data().use(schema::tablePath(home.path(), "captions"), "captions");
  // Form and control names match whatever their case.
  EXPECT_EQ(g6common::getcaption(r(), "ga999s01", "lblname"), "Name");
  r().vars().set("pa_altlang", Value(true));
  EXPECT_EQ(g6common::getcaption(r(), "GA999S01", "lblName"), "Familienname");
  EXPECT_EQ(g6common::getcaption(r(), "GA999S01", "cmdOK"), "OK");   // empty translation
  // A missing record gives this visible marker, whereas an empty translation falls back to the
  // English caption.
  EXPECT_EQ(g6common::getcaption(r(), "GA999S01", "nothing"), "XXXXX");

  Screen s;
  r().vars().set("altlangno", Value(1));
  xbase::WorkArea& c = r().data().area("captions");
  c.go(2);
  // Record 2 is cmdOK. With deleted set to true below, deleted records are hidden, so MKcaptions
  // has to look past that setting to find it again.
  c.deleteRecord();
  r().data().deleted = true;
  child<QPushButton>(s.form, "cmdOK")->setText("Okay");
  // Finds the deleted record 2, recalls it and writes the new caption, so no second cmdOK record
  // appears.
  g6common::MKcaptions(r(), "GA999S01", *s.form.findChild<QPushButton*>("cmdOK"));
  // lblPage has no record yet and is appended as record 3, with form and control names in
  // capitals.
  g6common::MKcaptions(r(), "ga999s01", *s.form.findChild<QLabel*>("lblPage"));
  child<QLabel>(s.form, "lblName")->setText("  ");
  g6common::MKcaptions(r(), "GA999S01", *s.form.findChild<QLabel*>("lblName"));   // nothing recorded
  // The setting must be as the caller left it, whatever MKcaptions needed to reach the deleted
  // record.
  EXPECT_TRUE(r().data().deleted);
  // Two records at the start and one appended: recalling cmdOK and skipping the blank lblName add
  // none.
  ASSERT_EQ(c.reccount(), 3u);
  c.go(2);
  EXPECT_FALSE(c.isDeleted());
  EXPECT_EQ(c.getString("ecaption").substr(0, 5), "Okay ");
  // The caption goes into both language fields, so the second language shows the same text until
  // it is translated.
  EXPECT_EQ(c.getString("ocaption").substr(0, 5), "Okay ");
  c.go(3);
  EXPECT_EQ(c.getString("formcd"), "GA999S01");
  EXPECT_EQ(c.getString("labelname"), "LBLPAGE        ");
  // The blank caption did not overwrite what record 1 had.
  c.go(1);
  EXPECT_EQ(c.getString("ecaption").substr(0, 5), "Name ");
}

TEST_F(Captions, ShowflagLoadsAPictureAndLeavesNoFile) {
  // A second folder stands in as the database folder, so the temporary picture files can be
  // checked apart from the tables.
  testsupport::TempDir db;
  r().vars().set("fipath", Value(db.path() + "/"));
  QImage red(30, 20, QImage::Format_RGB32);
  red.fill(Qt::red);
  QByteArray png;
  // The picture is written to memory, so its bytes can go straight into the table field.
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  red.save(&buffer, "PNG");
  {
    // Three records: a real picture, text that is no picture, and an empty field. Number 4 is left
    // without a record.
    xbase::WorkArea& f = r().data().use(schema::tablePath(home.path(), "flags"), "flags");
    f.append({{"flagno", Value(1)}, {"flagstrpic", Value(png.toStdString())}});
    f.append({{"flagno", Value(2)}, {"flagstrpic", Value("not a picture")}});
    f.append({{"flagno", Value(3)}});
    r().data().close("flags");
  }
  QWidget form;
  auto* flag = new QLabel(&form);
  flag->setObjectName("FLAG");
  flag->setFixedSize(36, 22);
  g6common::showflag(r(), form, 1);
  ASSERT_FALSE(flag->pixmap().isNull());
  // Checks the middle, computed from the pixmap's own size, because the label is 36 by 22 and the
  // picture 30 by 20.
  EXPECT_EQ(flag->pixmap().toImage().pixelColor(flag->pixmap().width() / 2, flag->pixmap().height() / 2),
            QColor(Qt::red));
  // No file may be left in JPGTEMP after the picture is shown.
  EXPECT_TRUE(QDir(QString::fromStdString(db.file("JPGTEMP"))).isEmpty());
  // The cache key identifies a pixmap's contents, so an unchanged key means that the label still
  // holds the flag set before.
  const qint64 shown = flag->pixmap().cacheKey();
  // When the flag cannot be shown, the previous one stays instead of being cleared.
  for (long long no : {2, 3, 4}) {   // not a picture, no picture, no record
    g6common::showflag(r(), form, no);
    EXPECT_EQ(flag->pixmap().cacheKey(), shown) << no;
  }
  EXPECT_TRUE(QDir(QString::fromStdString(db.file("JPGTEMP"))).isEmpty());
  EXPECT_FALSE(r().data().used("flags"));
}

}  // namespace
