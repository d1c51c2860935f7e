// The close flags a child screen leaves when it returns: `getoutprog` closes
// every screen of the program, `goscreen1` closes back to the first screen.
// The container browser is the first screen: `goscreen1` stops there and is
// cleared, `getoutprog` closes it too. The pot profile editor closes on
// either, whichever of its children returned with it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <functional>

#include "platform/drive_map.h"
#include "screens/browser_fixture.h"
#include "screens/contacts_fixture.h"

namespace {

using testsupport::BrowserFixture;
using testsupport::child;
using testsupport::click;
using xbase::Value;

constexpr const char* kFlags[] = {"getoutprog", "goscreen1"};

// A press on the browser's photo, delivered to it directly.
void pressPhoto(QWidget& browser) {
  auto* image = child<QLabel>(browser, "Image1");
  const QPointF at(image->width() / 2.0, image->height() / 2.0);
  QMouseEvent e(QEvent::MouseButtonPress, at, image->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                Qt::NoModifier);
  QApplication::sendEvent(image, &e);
}

// Each way the browser opens a child: the child's form and the user's action.
struct BrowserRoute {
  const char* what;
  const char* child;
  std::function<void(QWidget&)> open;
};

const std::vector<BrowserRoute>& browserRoutes() {
  static const std::vector<BrowserRoute> routes{
      {"ADD a new Container", "GA628S02", [](QWidget& b) { click(b, "ADDnew"); }},
      {"Edit", "GA628S02", [](QWidget& b) { click(b, "cmdEDIT"); }},
      {"Edit type", "GA628S05", [](QWidget& b) {
         testsupport::choose(b, "pottypesx", 1);
         click(b, "cmdEditType");
       }},
      {"Add type", "GA628S05", [](QWidget& b) { click(b, "cmdAddType"); }},
      {"the photo", "GA628S04", [](QWidget& b) { pressPhoto(b); }},
  };
  return routes;
}

TEST(BrowserAfterAChild, GetoutprogClosesTheBrowserAndGoscreen1StopsThere) {
  for (const BrowserRoute& route : browserRoutes()) {
    for (const char* flag : kFlags) {
      SCOPED_TRACE(std::string(route.what) + " with " + flag);
      BrowserFixture f;
      testsupport::TempDir pictures;
      const std::string photo = pictures.file("ROSE.JPG");
      QImage image(32, 24, QImage::Format_RGB32);
      image.fill(Qt::darkGreen);
      ASSERT_TRUE(image.save(QString::fromStdString(photo), "JPG"));
      const std::string folder = *platform::toWindows(platform::defaultDriveMap(), pictures.path(), /*asFolder=*/true);
      f.area("paths").append({{"pathcd", Value(1)}, {"picpath", Value(folder)}, {"pathP", Value(true)}});
      f.addType(1, "Basket");
      f.addPot({.potcd = 1, .potTypeNo = 1, .potde = "Pot with a photo"});
      f.area("pots").replace({{"picpathcd", Value(1)}, {"picfname", Value("rose")}, {"picftype", Value("jpg")}});
      auto browser = f.open();
      browser->show();
      bool opened = false;
      f.rt.screens().replaceNext(0, [&](QWidget&) {
        opened = true;
        f.rt->vars().set(flag, Value(true));
      }, route.child);
      route.open(*browser);
      ASSERT_TRUE(opened);
      if (std::string(flag) == "getoutprog") {
        EXPECT_FALSE(browser->isVisible());
        EXPECT_TRUE(f.rt->data().aliases().empty()) << "the browser ended the run";
      } else {
        EXPECT_TRUE(browser->isVisible());
        EXPECT_FALSE(f.rt->vars().flag("goscreen1", true));
        EXPECT_TRUE(f.rt->data().used("pots"));
      }
    }
  }
}

// Each way the pot profile editor opens a child.
struct EditorRoute {
  const char* what;
  const char* child;
  const char* button;
};

TEST(PotEditorAfterAChild, EitherFlagClosesTheEditor) {
  const EditorRoute routes[] = {{"Get", "GA628S03", "cmdGetSUPP"},
                                {"+ (the source's address)", "GA100S54", "cmdShowSUPP"},
                                {"the usage history", "GA100S43", "NOPshow"}};
  for (const EditorRoute& route : routes) {
    for (const char* flag : kFlags) {
      SCOPED_TRACE(std::string(route.what) + " with " + flag);
      testsupport::ContactsFixture f;
      f.addType(1, "Trough");
      f.addProfile({.grno = 20, .code = "P", .first = "Hillside Nurseries"});
      f.addPot({.potcd = 1, .potTypeNo = 1, .potde = "Long trough", .qty = 2, .suppliercd = 20});
      auto editor = f.changing(1);
      f.v().set("supplierCD", Value(20));
      editor->show();
      bool opened = false;
      f.rt.screens().replaceNext(0, [&](QWidget&) {
        opened = true;
        f.v().set(flag, Value(true));
      }, route.child);
      click(*editor, route.button);
      ASSERT_TRUE(opened);
      EXPECT_FALSE(editor->isVisible());
      EXPECT_TRUE(f.v().flag(flag, false)) << "left for the screens below";
    }
  }
}

}  // namespace
