// The web browser GA100S33 against a local web server: the search address as
// the server receives it for a plant name holding blanks, "&", "#", "/" and
// letters outside ASCII; the engine list, picking another engine, Start
// Again and Back; "Set" with several defaults and on a read-only table; "+"
// twice; the fallback search without `sebits`; rows, tables and pages that
// give no page; script dialogs that never interrupt; the web profile's folder;
// the close flags of "Close"; "Surf Board".
#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QStandardPaths>
#include <QTest>
#include <QUrlQuery>
#include <QWebEngineProfile>
#include <filesystem>

#include <gtest/gtest.h>

#include "screens/web_fixture.h"
#include "screens/web_page.h"

namespace {

namespace fs = std::filesystem;
using Expect = runtime::ScriptedMessages::Expectation;
using testsupport::child;
using testsupport::choose;
using testsupport::click;
using testsupport::kPlantName;
using testsupport::waitFor;
using testsupport::WebFixture;

// GoogleTest makes a new object for every TEST_F, so each test starts with its own fixture and a
// request list that begins at 0.
class WebBrowser : public ::testing::Test {
 protected:
  // The request `index` (0-based) as a URL of the local server.
  QUrl request(int index) const { return QUrl(f.server.base() + f.server.targets().value(index)); }
  // Reads the main flag of each engine in record order, straight from the table and not from the
  // screen's list, so it shows what "Set" really wrote.
  std::vector<bool> mains() {
    std::vector<bool> out;
    xbase::WorkArea& sebits = f.local("sebits");
    for (sebits.goTop(); !sebits.eof(); sebits.skip()) out.push_back(sebits.get("main").logical());
    // The area is closed again before returning, so a later call reads the table afresh.
    f.rt->data().close("sebits");
    return out;
  }
  WebFixture f;
};

TEST_F(WebBrowser, SearchesForThePlantWithTheDefaultEngineAndTheNameArrivesAsTheSearchWords) {
  // The engines are added out of name order on purpose: the list must come out as Alpha, Local,
  // zed.
  f.addEngine("zed", f.base() + "/zed?q=");
  // Blanks round the address and round the part after the search words must not reach the server.
  // The flag makes this the default, so it is current although it is second in the list.
  f.addEngine("Local", "  " + f.base() + "/search?q=  ", true, " &lang=en ");
  f.addEngine("Alpha", f.base() + "/alpha?q=");
  auto s = f.openBrowser();
  EXPECT_EQ(s->windowTitle(), "GA100S33 - Searching the Internet for photos of " + kPlantName);
  auto* list = child<QComboBox>(*s, "googx");
  ASSERT_EQ(list->count(), 3);
  EXPECT_EQ(list->itemText(0), "Alpha");
  EXPECT_EQ(list->itemText(2), "zed");
  EXPECT_EQ(list->currentText(), "Local");
  ASSERT_TRUE(WebFixture::settled(*s));
  // Opening sends exactly one request. A second one would mean that filling the list had also
  // started a search.
  ASSERT_EQ(f.server.targets().size(), 1);
  const QUrl got = request(0);
  EXPECT_EQ(got.path(), "/search");
  const QUrlQuery query(got);
  // The words are decoded on arrival and must equal the whole plant name. An unescaped "#" would
  // cut the rest off as a fragment, and an unescaped "&" would start another item.
  EXPECT_EQ(query.queryItemValue("q", QUrl::FullyDecoded), kPlantName) << f.server.targets()[0].toStdString();
  EXPECT_EQ(query.queryItemValue("lang"), "en");
  // Just q and lang: this also catches a name that was split at "&" into extra items.
  EXPECT_EQ(query.queryItems().size(), 2);
  EXPECT_EQ(WebFixture::statusText(*s), s->view().url().toString(QUrl::FullyEncoded));
  // A blank in the name is sent as %20 and not as a plus sign.
  EXPECT_TRUE(WebFixture::statusText(*s).startsWith(f.server.base() + "/search?q=Rose%20"));
}

TEST_F(WebBrowser, PickingAnotherEngineSearchesAtOnceAndBackAndStartAgainGoBack) {
  f.addEngine("Alpha", f.base() + "/alpha?q=");
  f.addEngine("Beta", f.base() + "/beta?q=");
  auto s = f.openBrowser();
  ASSERT_TRUE(WebFixture::settled(*s));
  EXPECT_EQ(request(0).path(), "/alpha") << "no default: the first engine in name order";

  // Choosing in the list is enough to search; no button is pressed. Index 1 is Beta.
  choose(*s, "googx", 1);
  // "Completed" may still stand there from the page before, so the wait also asks for the second
  // request to have arrived.
  ASSERT_TRUE(waitFor([&] { return f.server.targets().size() == 2 && WebFixture::status(*s) == "Completed"; }));
  EXPECT_EQ(request(1).path(), "/beta");
  EXPECT_EQ(QUrlQuery(request(1)).queryItemValue("q", QUrl::FullyDecoded), kPlantName);

  // Loading another page directly stands for the user following a link, and gives Back something
  // to return from.
  s->view().load(QUrl(f.server.base() + "/next"));
  ASSERT_TRUE(waitFor([&] { return s->view().url().path() == "/next" && WebFixture::status(*s) == "Completed"; }));
  click(*s, "BAKbutton");
  // The wait goes by the address and not by the number of requests, because the browser may take a
  // page it goes back to from its cache.
  ASSERT_TRUE(waitFor([&] { return s->view().url().path() == "/beta" && WebFixture::status(*s) == "Completed"; }));

  s->view().load(QUrl(f.server.base() + "/next"));
  ASSERT_TRUE(waitFor([&] { return s->view().url().path() == "/next" && WebFixture::status(*s) == "Completed"; }));
  // Counted just before the click. As requests are numbered from 0, this count is also the index
  // of the next one.
  const int before = static_cast<int>(f.server.targets().size());
  click(*s, "startagain");
  ASSERT_TRUE(waitFor([&] { return f.server.targets().size() == before + 1 && WebFixture::status(*s) == "Completed"; }));
  // Start Again repeats the search with the engine picked, Beta, and not with Alpha, which was
  // current at the start.
  EXPECT_EQ(request(before).path(), "/beta");
  EXPECT_EQ(s->view().url().path(), "/beta");
}

TEST_F(WebBrowser, SetLeavesExactlyOneDefaultAndAReadOnlyTableIsRefused) {
  // Two engines are marked as default, which "Set" has to clean up: choosing Beta must clear Alpha
  // and Gamma as well as mark Beta.
  f.addEngine("Alpha", f.base() + "/alpha?q=", true);
  f.addEngine("Beta", f.base() + "/beta?q=");
  f.addEngine("Gamma", f.base() + "/gamma?q=", true);
  auto s = f.openBrowser();
  EXPECT_EQ(child<QComboBox>(*s, "googx")->currentText(), "Gamma") << "the last default in record order";
  ASSERT_TRUE(WebFixture::settled(*s));
  choose(*s, "googx", 1);
  click(*s, "cmdSetGoogle");
  EXPECT_EQ(mains(), (std::vector<bool>{false, true, false}));

  // With the write permission taken away, "Set" must answer with its message and leave the flags
  // alone.
  fs::permissions(schema::tablePath(f.home.path(), "sebits"),
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  choose(*s, "googx", 0);
  f.rt.messages().expect(Expect{"Cannot set as default. This file is READ ONLY", "Warning"});
  click(*s, "cmdSetGoogle");
  // The box is titled as a warning but carries the question icon.
  EXPECT_EQ(f.rt.messages().shown().back().icon, runtime::MsgIcon::Question);
  EXPECT_EQ(mains(), (std::vector<bool>{false, true, false})) << "the default stays as it was";
}

TEST_F(WebBrowser, PlusTwiceLeavesTheNewerAddressFirstAndTheEditedBoxIsWhatIsAdded) {
  f.addEngine("Local", f.base() + "/search?q=", true);
  auto s = f.openBrowser();
  ASSERT_TRUE(WebFixture::settled(*s));
  const QString first = WebFixture::statusText(*s);
  f.rt.messages().expect(Expect{"URL has been added to top of SURFBORD", "Information"});
  click(*s, "AddURLtoSB");
  const runtime::MessageRequest notice = f.rt.messages().shown().back();
  EXPECT_EQ(notice.timeoutMs, 750);
  EXPECT_EQ(notice.icon, runtime::MsgIcon::Question);
  // Each address ends with a carriage return, which separates it from the one below when a newer
  // address is put on top.
  EXPECT_EQ(f.surfboardText(), first.toStdString() + "\r") << "the record made on an empty table";

  // The status box can be edited, and "+" takes what stands in it, even when that is not the
  // address of the page shown.
  child<QLineEdit>(*s, "statmsg")->setText("http://typed.example/page");
  f.rt.messages().expect(Expect{"URL has been added to top of SURFBORD", "Information"});
  click(*s, "AddURLtoSB");
  EXPECT_EQ(f.surfboardText(), "http://typed.example/page\r" + first.toStdString() + "\r");
}

TEST_F(WebBrowser, WithoutSebitsTheListAndSetAreHiddenAndTheFallbackAddressIsSearched) {
  // The table is removed before the browser opens, since the screen decides then whether there is
  // a list to show.
  fs::remove(schema::tablePath(f.home.path(), "sebits"));
  // The fallback address is pointed at the local server, which keeps the test off the internet.
  // The screen adds "search" and the query to it.
  f.v().set("pusearchbase", xbase::Value(f.base() + "/"));
  auto s = f.openBrowser();
  EXPECT_FALSE(child<QWidget>(*s, "googx")->isVisible());
  EXPECT_FALSE(child<QWidget>(*s, "cmdSetGoogle")->isVisible());
  ASSERT_TRUE(WebFixture::settled(*s));
  const QUrl got = request(0);
  EXPECT_EQ(got.path(), "/search");
  const QUrlQuery query(got);
  EXPECT_EQ(query.queryItemValue("q", QUrl::FullyDecoded), kPlantName);
  EXPECT_EQ(query.queryItemValue("ie"), "UTF-8");
  EXPECT_EQ(query.queryItemValue("meta"), "");
}

TEST_F(WebBrowser, RowsWithoutAnAddressAndPagesThatFailSaySoAndTheScreenStaysUsable) {
  // In name order the list is Broken, Local, Malformed. The default has no address, so opening
  // must explain that instead of sending a request.
  f.addEngine("Broken", "", true);
  f.addEngine("Malformed", "www.nowhere.example/?q=");
  f.addEngine("Local", f.base() + "/search?q=");
  auto s = f.openBrowser();
  EXPECT_EQ(WebFixture::status(*s), "Not searched");
  EXPECT_TRUE(WebFixture::statusText(*s).contains("Broken")) << WebFixture::statusText(*s).toStdString();
  ASSERT_EQ(child<QComboBox>(*s, "googx")->itemText(2), "Malformed");
  choose(*s, "googx", 2);
  EXPECT_EQ(WebFixture::status(*s), "Not searched");
  EXPECT_TRUE(WebFixture::statusText(*s).contains("not a web address"));
  // Going on to the good engine after two refusals shows that they left the screen working.
  choose(*s, "googx", 1);
  ASSERT_TRUE(WebFixture::settled(*s));
  EXPECT_EQ(f.server.targets().size(), 1) << "only the good row reached the server";

  // The address is noted while the server still runs, for comparison with the status text after it
  // has stopped.
  const QString address = f.server.base() + "/search";
  f.server.stop();
  click(*s, "startagain");
  // A page that cannot be loaded ends in the state "Failed", with the address tried in the status
  // box and no dialog to dismiss.
  ASSERT_TRUE(WebFixture::settled(*s, "Failed"));
  EXPECT_TRUE(WebFixture::statusText(*s).startsWith(address)) << WebFixture::statusText(*s).toStdString();
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

  // A local file is refused even when the view is told directly to load it, and the view does not
  // keep that address.
  s->view().load(QUrl("file:///etc/hostname"));
  ASSERT_TRUE(WebFixture::settled(*s, "Refused"));
  EXPECT_NE(s->view().url().scheme(), "file");
}

TEST_F(WebBrowser, AnEngineTableWithoutRecordsSaysSo) {
  auto s = f.openBrowser();   // the fixture's sebits is empty
  EXPECT_TRUE(child<QWidget>(*s, "googx")->isVisible());
  EXPECT_EQ(child<QComboBox>(*s, "googx")->currentText(), "None");
  EXPECT_EQ(WebFixture::status(*s), "Not searched");
  // With the placeholder "None" chosen there is no record to mark, so "Set" just reports "Not
  // set".
  click(*s, "cmdSetGoogle");
  EXPECT_EQ(WebFixture::status(*s), "Not set");
  click(*s, "startagain");
  EXPECT_EQ(WebFixture::status(*s), "Not searched");
  EXPECT_EQ(f.server.targets().size(), 0);
}

TEST_F(WebBrowser, ScriptDialogsNeverInterruptTheUser) {
  f.addEngine("Local", f.base() + "/search?q=", true);
  auto s = f.openBrowser();
  ASSERT_TRUE(WebFixture::settled(*s));
  s->view().load(QUrl(f.server.base() + "/alert"));
  // The title is awaited as the sign that the page's scripts ran to their end. A dialog waiting
  // for an answer would hold them up, and the wait would run out.
  ASSERT_TRUE(waitFor([&] { return s->view().title() == "Scripts done" && WebFixture::status(*s) == "Completed"; }));
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  // The list of top-level widgets also holds hidden ones, so only a visible window other than the
  // screen counts as an interruption.
  for (QWidget* w : QApplication::topLevelWidgets())
    EXPECT_FALSE(w->isVisible() && w != s.get()) << "a window appeared: " << w->metaObject()->className();
}

TEST_F(WebBrowser, TheWebProfileLivesUnderTheUsersDataFolder) {
  auto s = f.openBrowser();
  QWebEngineProfile* profile = s->view().page()->profile();
  // The page must use the one shared profile, so that cookies and cache have a single home.
  EXPECT_EQ(profile, &screens::webProfile());
  // An off-the-record profile keeps its data in memory, and then the folders checked below would
  // mean nothing.
  EXPECT_FALSE(profile->isOffTheRecord());
  const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  for (const QString& path : {profile->persistentStoragePath(), profile->cachePath()}) {
    // The slash is added so that a neighbouring folder whose name merely begins the same does not
    // pass.
    EXPECT_TRUE(path.startsWith(data + "/")) << path.toStdString();
    EXPECT_FALSE(path.startsWith(QString::fromStdString(f.db.path()))) << path.toStdString();
  }
}

TEST_F(WebBrowser, RightClickOrWheelOnCloseSetTheCloseFlags) {
  struct Case {
    const char* flag;
    bool wheel;
  } cases[] = {{"getoutprog", false}, {"goscreen1", true}};
  for (const Case& c : cases) {
    // Both flags are cleared for each case because the cases share one fixture.
    f.v().set("getoutprog", xbase::Value(false));
    f.v().set("goscreen1", xbase::Value(false));
    auto s = f.openBrowser();
    auto* close = child<QWidget>(*s, "cmdClose");
    if (c.wheel) {
      // The wheel is turned up here, by +120, and that alone must close the screen and set its
      // flag.
      QWheelEvent wheel(QPointF(5, 5), close->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(close, &wheel);
    } else {
      QTest::mouseClick(close, Qt::RightButton);
    }
    EXPECT_TRUE(f.v().flag(c.flag, false)) << c.flag;
    EXPECT_FALSE(s->isVisible()) << c.flag;
  }
}

TEST_F(WebBrowser, SurfBoardOpensTheSurfboardUnderTheShade) {
  f.v().set("windowshade", xbase::Value(true));
  auto s = f.openBrowser();
  bool shaded = false;
  // The function runs in place of the surfboard screen while the click is still being handled.
  // That is the moment when the shade must be up; it must be gone when the click returns.
  f.rt.screens().replaceNext(0, [&](QWidget&) { shaded = s->shadeOn(); }, "SURFBORD");
  click(*s, "cmdSurfBord");
  EXPECT_TRUE(shaded);
  EXPECT_FALSE(s->shadeOn());
}

}  // namespace
