// Every screen of the program in each of its modes, shown offscreen on one
// database, for the tests that walk all screens (names, tab order, access keys).
#pragma once

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "screens/contacts_fixture.h"
#include "screens/ga100s11.h"
#include "screens/ga100s33.h"
#include "screens/ga100s43.h"
#include "screens/ga100s54.h"
#include "screens/ga628s01.h"
#include "screens/ga628s03.h"
#include "screens/ga628s05.h"
#include "screens/surfbord.h"

namespace testsupport {

// Each entry owns its screen, so a screen lives exactly as long as the vector the caller keeps.
// The label tells apart two modes of one screen in a failure message.
struct Shown {
  std::string what;
  std::unique_ptr<QWidget> screen;
};

// Every screen of the program in each of its modes, shown offscreen, on one
// database with a container of each kind of field filled.
inline std::vector<Shown> everyScreen(EditorFixture& f) {
  // The numbers tie the rows together: the pot below refers to type, material, origin and supplier
  // 1, so these rows are added before it.
  f.addType(1, "Trough");
  f.addMaterial(1, "Clay");
  f.addOrigin(1, "Garden centre");
  f.addGardener(1, "Maria", "Lopez");
  f.addPot({.potcd = 12, .potTypeNo = 1, .potde = "Herb box", .qty = 3, .matlcd = 1, .origincd = 1,
            .suppliercd = 1, .frostproof = "Y"});
  // The screens are built on the fixture's runtime, so the fixture must outlive the returned
  // vector.
  std::vector<Shown> shown;
  shown.push_back({"GA628S01", f.open()});
  shown.push_back({"GA628S02 adding", f.adding(1)});
  shown.push_back({"GA628S02 changing", f.changing(1, "/no/picture.jpg")});
  shown.push_back({"GA628S05 adding", std::make_unique<screens::GA628S05>(f.rt.rt(), true)});
  // The record pointer is moved before the screen that changes a record is made; the adding mode
  // above is given no record. The gardener editor below follows the same order.
  f.area("potTypes").go(1);
  shown.push_back({"GA628S05 changing", std::make_unique<screens::GA628S05>(f.rt.rt(), false, 1)});
  shown.push_back({"GA100S43", std::make_unique<screens::GA100S43>(f.rt.rt(), 12, "Herb box")});
  shown.push_back({"GA628S03", std::make_unique<screens::GA628S03>(f.rt.rt())});
  shown.push_back({"GA100S11 adding", std::make_unique<screens::GA100S11>(f.rt.rt(), true, "G")});
  f.area("gardener").go(1);
  shown.push_back({"GA100S11 changing", std::make_unique<screens::GA100S11>(f.rt.rt(), false, "G")});
  f.area("plants");
  shown.push_back({"GA100S54", std::make_unique<screens::GA100S54>(f.rt.rt(), "Title")});
  shown.push_back({"GA100S33", std::make_unique<screens::GA100S33>(f.rt.rt(), "MY")});
  shown.push_back({"SURFBORD", std::make_unique<screens::SURFBORD>(f.rt.rt())});
  // The vector holds plain QWidgets, which have no start(), so each entry is cast to its own class
  // first. A cast to another class gives null, and its branch is skipped. GA628S01 and GA628S02
  // have no branch: they come from the fixture's own methods and are only shown here. EXPECT is
  // used because a gtest ASSERT cannot return from a function with a result.
  for (Shown& s : shown) {
    if (auto* chooser = qobject_cast<screens::GA628S03*>(s.screen.get())) {
      EXPECT_TRUE(chooser->start()) << s.what;
    }
    if (auto* profile = qobject_cast<screens::GA100S11*>(s.screen.get())) {
      EXPECT_TRUE(profile->start()) << s.what;
    }
    if (auto* memo = qobject_cast<screens::GA100S54*>(s.screen.get())) {
      EXPECT_TRUE(memo->start()) << s.what;
    }
    if (auto* web = qobject_cast<screens::GA100S33*>(s.screen.get())) {
      EXPECT_TRUE(web->start()) << s.what;
    }
    if (auto* board = qobject_cast<screens::SURFBORD*>(s.screen.get())) {
      EXPECT_TRUE(board->start()) << s.what;
    }
    if (auto* types = qobject_cast<screens::GA628S05*>(s.screen.get())) {
      EXPECT_TRUE(types->start()) << s.what;
    }
    if (auto* history = qobject_cast<screens::GA100S43*>(s.screen.get())) {
      EXPECT_TRUE(history->start()) << s.what;
    }
    s.screen->show();
  }
  // Delivers the pending show and layout events, so that callers inspect settled screens.
  QApplication::processEvents();
  return shown;
}

}  // namespace testsupport
