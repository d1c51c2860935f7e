// The second language first start brings: every captioned control of every
// screen has its `captions` row, and every screen opened with pa_altlang true
// shows German with the German flag and switches back to its designed English
// captions on a click of the flag.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QSettings>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QTest>
#include <filesystem>
#include <map>
#include <memory>

#include "support/qt/pots_fixture.h"
#include "g6common/captions.h"
#include "host/captions_data.h"
#include "host/first_start.h"
#include "host/host.h"
#include "host/host_settings.h"
#include "runtime/program_registry.h"
#include "runtime/text.h"
#include "schema/tables.h"
#include "screens/ga000s00.h"
#include "screens/ga000s01.h"
#include "screens/ga100s11.h"
#include "screens/ga100s33.h"
#include "screens/ga100s43.h"
#include "screens/ga100s54.h"
#include "screens/ga628s01.h"
#include "screens/ga628s02.h"
#include "screens/ga628s03.h"
#include "screens/ga628s04.h"
#include "screens/ga628s05.h"
#include "screens/surfbord.h"
#include "support/core/db_builder.h"
#include "xbase/text_case.h"

namespace {

using xbase::Value;

// A home folder made by first start, current for the test, and the fixture's
// database with one container type and one container.
class SecondLanguage : public ::testing::Test {
 protected:
  SecondLanguage() : homeDir(dir.file("home")), made(host::preparePerComputerTables(homeDir)), db(), in(homeDir) {
    runtime::Variables& v = r().vars();
    v.set("fipath", Value(db.db.path() + "/"));
    v.set("datefmt", Value("BRITISH"));
    v.set("puverstext", Value("Pro"));
    v.set("tutison", Value(false));
    v.set("supplierCD", Value(0));
    v.set("pushowflag", Value(true));
    v.set("eflag", Value(host::kEnglishFlagNo));
    v.set("oflag", Value(host::kGermanFlagNo));
    v.set("altlangno", Value(host::kGermanLanguageNo));
    db.addType(1, "Basket");
    db.addPot({.potcd = 12, .potTypeNo = 1, .potde = "Blue pot", .qty = 3});
    db.addGardener(1, "Ann", "Gardener");
    runtime::Array mths(12);   // the profile editor's season text names the month
    for (int i = 1; i <= 12; ++i) mths.at(i) = Value(QLocale::c().monthName(i).toStdString());
    v.setArray("mths", mths);
  }
  runtime::Runtime& r() { return db.rt.rt(); }

  // The memo editor, the web browser (without search engines), the surfboard
  // and the photo viewer on a photo, opened over the browser as the program
  // opens them; the web browser and the memo editor on the fixture's one plant.
  void openMemoWebAndPhotoScreens(std::vector<std::unique_ptr<QWidget>>& out) {
    db.area("plants").append({{"plantno", Value(10)}, {"genus", Value("Rosa")}});
    auto memo = std::make_unique<screens::GA100S54>(r(), "Title");
    EXPECT_TRUE(memo->start());
    out.push_back(std::move(memo));
    auto web = std::make_unique<screens::GA100S33>(r(), "MY");
    EXPECT_TRUE(web->start());
    out.push_back(std::move(web));
    auto board = std::make_unique<screens::SURFBORD>(r());
    EXPECT_TRUE(board->start());
    out.push_back(std::move(board));
    QImage photo(64, 48, QImage::Format_RGB32);
    photo.fill(Qt::darkGreen);
    const QString photoFile = QString::fromStdString(dir.file("photo.jpg"));
    EXPECT_TRUE(photo.save(photoFile, "JPG"));
    auto viewer = std::make_unique<screens::GA628S04>(r(), photoFile);
    EXPECT_TRUE(viewer->start());
    out.push_back(std::move(viewer));
  }

  // Every screen of the program, opened as the program opens it.
  std::vector<std::unique_ptr<QWidget>> openScreens() {
    std::vector<std::unique_ptr<QWidget>> out;
    auto browser = std::make_unique<screens::GA628S01>(r());
    EXPECT_TRUE(browser->start());
    out.push_back(std::move(browser));
    openMemoWebAndPhotoScreens(out);
    db.area("pots").go(1);
    auto editor = std::make_unique<screens::GA628S02>(r(), false, std::string(), 0);
    EXPECT_TRUE(editor->start());
    out.push_back(std::move(editor));
    db.area("potTypes").go(1);
    auto types = std::make_unique<screens::GA628S05>(r(), false, 1);
    EXPECT_TRUE(types->start());
    out.push_back(std::move(types));
    auto history = std::make_unique<screens::GA100S43>(r(), 12, "Blue pot");
    EXPECT_TRUE(history->start());
    out.push_back(std::move(history));
    r().vars().set("callcode", Value("GA604S2801"));
    auto help = std::make_unique<screens::GA000S01>(r());
    EXPECT_TRUE(help->start());
    out.push_back(std::move(help));
    auto chooser = std::make_unique<screens::GA628S03>(r());
    EXPECT_TRUE(chooser->start());
    out.push_back(std::move(chooser));
    // The profile editor in each of its modes: adding a gardener, adding a
    // supplier, changing a profile.
    for (const auto& [adding, code] : {std::pair{true, "G"}, std::pair{true, "P"}, std::pair{false, "G"}}) {
      db.area("gardener").go(1);
      auto profile = std::make_unique<screens::GA100S11>(r(), adding, code);
      EXPECT_TRUE(profile->start());
      out.push_back(std::move(profile));
    }
    return out;
  }

  // The designed caption of every captioned control, by walk key.
  static std::map<std::string, QString> designed(QWidget& screen) {
    std::map<std::string, QString> out;
    const std::string form = screen.objectName().toStdString();
    g6common::walkCaptions(screen, [&](const std::string& dad, QObject& c) {
      out[g6common::captionKey(form, dad, c.objectName().toStdString()).upper()] = g6common::captionOf(c);
    });
    return out;
  }
  // The German caption of every row of `captions`, by key; empty for a row
  // whose control the screen captions itself while it runs.
  std::map<std::string, QString> germanRows() {
    std::map<std::string, QString> out;
    xbase::WorkArea& c = r().data().use(schema::tablePath(homeDir, "captions"), "captionsread");
    for (c.goTop(); !c.eof(); c.skip()) {
      std::string german = c.get("canvary").asLogical() ? std::string() : c.getString("ocaption");
      german.erase(german.find_last_not_of(' ') + 1);
      if (c.get("canvary").asLogical()) german.clear();
      out[xbase::upperText(c.getString("formcd") + c.getString("dadname") + c.getString("labelname"))] =
          runtime::toQt(german);
    }
    r().data().close("captionsread");
    return out;
  }

  testsupport::TempDir dir;
  std::string homeDir;
  std::vector<std::string> made;
  testsupport::PotsFixture db;   // makes its own home current; the first-start home below wins
  testsupport::CurrentFolder in;
};

TEST_F(SecondLanguage, EveryCaptionedControlOfEveryScreenHasARow) {
  const std::map<std::string, QString> rows = germanRows();
  std::vector<std::unique_ptr<QWidget>> all = openScreens();
  all.push_back(std::make_unique<screens::GA000S00>(r()));
  for (auto& screen : all) {
    const std::string form = screen->objectName().toStdString();
    g6common::walkCaptions(*screen, [&](const std::string& dad, QObject& c) {
      if (g6common::captionOf(c).trimmed().isEmpty()) return;
      const g6common::CaptionKey key = g6common::captionKey(form, dad, c.objectName().toStdString());
      EXPECT_TRUE(rows.count(key.upper())) << "no captions row: {\"" << dad << "\", \""
                                           << c.objectName().toStdString() << "\", \""
                                           << g6common::captionOf(c).toStdString() << "\"} on " << form;
    });
  }
}

TEST_F(SecondLanguage, ScreensOpenInGermanAndSwitchBackOnTheFlag) {
  r().vars().set("pa_altlang", Value(false));
  std::vector<std::map<std::string, QString>> english;
  for (auto& screen : openScreens()) english.push_back(designed(*screen));

  r().vars().set("pa_altlang", Value(true));
  const std::map<std::string, QString> rows = germanRows();
  std::vector<std::unique_ptr<QWidget>> german = openScreens();
  const QString shots = QString::fromStdString(dir.file("shots"));
  QDir().mkpath(shots);
  for (size_t i = 0; i < german.size(); ++i) {
    QWidget& screen = *german[i];
    SCOPED_TRACE(screen.objectName().toStdString());
    EXPECT_TRUE(screen.property("altlang").toBool());
    auto* flag = testsupport::child<QLabel>(screen, "FLAG");
    ASSERT_TRUE(flag);
    EXPECT_TRUE(flag->isVisibleTo(&screen));
    ASSERT_FALSE(flag->pixmap().isNull());
    // The German flag: black at the top, gold at the bottom.
    const QImage shown = flag->pixmap().toImage();
    EXPECT_EQ(shown.pixelColor(2, 1), QColor(Qt::black));
    // Every caption whose German differs from its English changes.
    int translated = 0, differing = 0;
    for (const auto& [key, caption] : designed(screen)) {
      const auto row = rows.find(key);
      if (row == rows.end() || row->second.isEmpty()) continue;
      const bool titleWithMore = (key.rfind("GA628S01", 0) == 0 || key.rfind("GA100S33", 0) == 0) &&
                                 key.substr(8, 40) == std::string(40, ' ');
      if (titleWithMore) {
        EXPECT_TRUE(caption.startsWith(row->second)) << caption.toStdString();   // the version or plant after it
      } else {
        EXPECT_EQ(caption, row->second) << key;
      }
      translated += caption != english[i].at(key);
      differing += !english[i].at(key).startsWith(row->second);
    }
    EXPECT_GT(translated, 0);
    EXPECT_EQ(translated, differing);
    screen.resize(screen.sizeHint());
    screen.grab().save(shots + "/" + screen.objectName() + "_de.png");
    if (const char* keep = std::getenv("POTS_SHOTS_DIR"))
      screen.grab().save(QString(keep) + "/" + screen.objectName() + "_de.png");

    QTest::mouseClick(flag, Qt::LeftButton);
    EXPECT_FALSE(screen.property("altlang").toBool());
    EXPECT_EQ(designed(screen), english[i]);
    EXPECT_EQ(flag->pixmap().toImage().pixelColor(2, 1), QColor(Qt::white));
    if (const char* keep = std::getenv("POTS_SHOTS_DIR"))
      screen.grab().save(QString(keep) + "/" + screen.objectName() + "_en.png");
  }
}

TEST_F(SecondLanguage, WithoutBothFlagsTheScreensStayEnglish) {
  r().vars().set("pa_altlang", Value(true));
  r().vars().set("oflag", Value(0));
  for (auto& screen : openScreens()) {
    EXPECT_FALSE(screen->property("altlang").toBool());
    EXPECT_TRUE(testsupport::child<QLabel>(*screen, "FLAG")->isHidden());
    EXPECT_FALSE(r().data().used("wfcaptions"));
  }
}

// Choosing the other language on the tutorial screen switches the screen that
// opened it, and every screen opened later, to German.
TEST_F(SecondLanguage, TheTutorialsLanguageButtonSwitchesTheOpenScreens) {
  r().vars().set("pa_altlang", Value(false));
  r().vars().set("tutison", Value(true));
  r().vars().set("tutorno", Value(1));
  r().vars().set("stepno", Value(2));
  db.area("pots").go(1);
  screens::GA628S02 editor(r(), false, std::string(), 0);
  ASSERT_TRUE(editor.start());
  ASSERT_FALSE(editor.altLang());
  r().screens().driveNext(
      [](QWidget& tutorial) {
        testsupport::child<QAbstractButton>(tutorial, "Option2")->click();
        tutorial.close();
      },
      "GAT01S01");
  testsupport::child<QAbstractButton>(editor, "cmdTutorial")->click();
  EXPECT_TRUE(r().vars().flag("pa_altlang"));
  EXPECT_TRUE(editor.altLang());
  EXPECT_EQ(testsupport::child<QAbstractButton>(editor, "cmdClose")->text().remove('&'), QString::fromUtf8("Schließen"));
  screens::GA628S05 types(r(), false, 1);
  db.area("potTypes").go(1);
  ASSERT_TRUE(types.start());
  EXPECT_TRUE(types.altLang());
}

// The settings file chooses the second language for the whole run; the work
// list ends when the program closes its tables.
TEST(SecondLanguageSettings, TheSettingsFileStartsTheProgramInGerman) {
  testsupport::TempDir dir;
  const QString ini = QString::fromStdString(dir.file("zoppavarno.ini"));
  {
    QSettings w(ini, QSettings::IniFormat);
    w.setValue("session/pa_altlang", "true");
    w.setValue("session/pushowflag", "true");
    w.setValue("session/eflag", 1);
    w.setValue("session/oflag", 2);
  }
  host::HostSettings settings = host::loadSettings(ini);
  settings.homeFolder = QString::fromStdString(dir.file("home"));
  settings.databaseFolder = QString::fromStdString(dir.file("garden"));
  const std::filesystem::path saved = std::filesystem::current_path();
  {
    testsupport::TestRuntime rt;
    host::Host h(rt.rt(), settings);
    h.prepare();
    host::addSuitePrograms(rt->programs());
    ASSERT_TRUE(h.run("GA628"));
    QWidget* browser = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == "GA628S01" && w->isVisible()) browser = w;
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(browser->windowTitle().startsWith(QString::fromUtf8("GA628S01 - Töpfe "))) << browser->windowTitle().toStdString();
    EXPECT_TRUE(browser->windowTitle().endsWith(" 14")) << browser->windowTitle().toStdString();
    EXPECT_TRUE(rt->data().used("wfcaptions"));
    browser->close();
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    EXPECT_FALSE(rt->data().used("wfcaptions"));
  }
  std::filesystem::current_path(saved);
}

}  // namespace
