// The menu bar built from nodefile on the main window, the Edit pad, and what
// its items do: launch a program (after asking about unsaved changes), show
// the menu version, end the session, report a program the host does not have.
#include <gtest/gtest.h>

#include <QMainWindow>
#include <filesystem>
#include <tuple>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include "g6common/formreg.h"
#include "g6common/menus.h"
#include "runtime/program_registry.h"
#include "runtime/session_end.h"
#include "runtime/wait_notes.h"
#include "schema/tables.h"
#include "support/core/db_builder.h"
#include "support/qt/qt_helpers.h"
#include "xbase/session.h"
#include "xbase/text_case.h"

namespace {

using runtime::MsgAnswer;
using xbase::Value;

// One row of nodefile. A row with a padname starts a pad; a row with a blank one is an item of the
// pad before it. In otext, "\<" stands before the access key, which Qt writes as "&".
struct Node {
  const char* padname;
  const char* otext;
  const char* progname = "";
  // Puts a separator after this item.
  bool mulinenext = false;
};

// Holds a main window and a nodefile in a temporary home folder that is also the current folder.
// Tests write rows with nodefile(), build the bar with DoOtherMenu and then read it through bar()
// or trigger what item() finds.
class Menus : public ::testing::Test {
 protected:
  Menus() {
    // The main window counts as a form, so formCount is 1 before a test adds its own.
    g6common::registerMainForm(rt.rt(), &window, nullptr);
    // Registered without an extension, while the launches below ask for "GA628.exe"; the lookup
    // has to cope with both.
    rt->programs().add("GA628", [this](runtime::Runtime&) { ++runs; });
  }
  // Numbers the rows from 1 in the order given, as the position decides which pad an item belongs
  // to. A second call in one test needs the old table removed first.
  void nodefile(std::initializer_list<Node> nodes) {
    int seq = 0;
    for (const Node& n : nodes)
      db.addIn(schema::Folder::Current, "nodefile",
               {{"seq", ++seq}, {"padname", n.padname}, {"otext", n.otext}, {"progname", n.progname},
                {"mulinenext", n.mulinenext}});
  }
  // Each pad as "text: item|item|-|..." ("-" a separator).
  std::vector<std::string> bar() {
    std::vector<std::string> pads;
    // QMainWindow makes an empty bar when it has none, so a window without a menu gives an empty
    // list here.
    if (!window.menuBar()) return pads;
    for (QAction* pad : window.menuBar()->actions()) {
      std::string line = pad->text().toStdString() + ":";
      // Each entry gets a space in front, so a pad without items reads "&Help:". A program's item
      // carries its code in its own text, as in "Pots - GA628", so not each dash in the line is a
      // separator.
      for (QAction* item : pad->menu()->actions()) line += " " + (item->isSeparator() ? "-" : item->text().toStdString());
      pads.push_back(line);
    }
    return pads;
  }
  // Both texts must match exactly, including the "&" marks; otherwise the result is null.
  QAction* item(const char* pad, const char* text) {
    for (QAction* p : window.menuBar()->actions())
      if (p->text() == pad)
        for (QAction* i : p->menu()->actions())
          if (i->text() == text) return i;
    return nullptr;
  }

  testsupport::DbBuilder db;
  testsupport::CurrentFolder current{db.homeDir()};
  testsupport::TestRuntime rt;
  QMainWindow window;
  int runs = 0;
};

TEST_F(Menus, PadsTheEditPadSecondAndMenuVersionUnderALastHelpPad) {
  nodefile({{"Programs", "\\<Programs"}, {"", "\\<Pots", "GA628", true}, {"", "E\\<xit", "EXIT"},
            {"Tools", "\\<Tools"}, {"", "Pots again", "GA628"}, {"Help", "\\<Help"}});
  g6common::DoOtherMenu(rt.rt());
  EXPECT_EQ(bar(), (std::vector<std::string>{
                       "&Programs: &Pots - GA628 - E&xit", "&Edit: &Undo Cu&t - &Copy &Paste Se&lect All - &Find... R&eplace...",
                       "&Tools: Pots again - GA628", "&Help: - Menu Version"}));
  const std::pair<const char*, const char*> shortcuts[] = {{"&Undo", "Ctrl+Z"}, {"Cu&t", "Ctrl+X"}, {"&Copy", "Ctrl+C"},
                                                           {"&Paste", "Ctrl+V"}, {"Se&lect All", "Ctrl+A"},
                                                           {"&Find...", "Ctrl+F"}, {"R&eplace...", "Ctrl+L"}};
  for (const auto& [text, keys] : shortcuts) {
    ASSERT_NE(item("&Edit", text), nullptr) << text;
    EXPECT_EQ(item("&Edit", text)->shortcut().toString().toStdString(), keys) << text;
    EXPECT_FALSE(item("&Edit", text)->statusTip().isEmpty()) << text;
  }
  // The table must be closed again, or it would stay in the session's work areas after the menu is
  // built.
  EXPECT_FALSE(rt->data().used("nodefile"));
  // The builder wrote each item's list and bar number: the separator takes a number too.
  xbase::Session s;
  xbase::WorkArea& n = s.use(schema::tablePath(db.homeDir(), "nodefile"));
  std::vector<std::string> written;
  // Pads have a padname and are left out, so only the items' numbers are collected.
  for (n.goTop(); !n.eof(); n.skip())
    if (xbase::trimRight(n.getString("padname")).empty())
      written.push_back(std::string(xbase::trimRight(n.getString("popname"))) + "/" +
                        std::to_string(static_cast<int>(n.getNumber("barno"))));
  // In Programs, Pots is 1, the separator takes 2 and Exit gets 3; the count starts again at 1 in
  // Tools.
  EXPECT_EQ(written, (std::vector<std::string>{"POPPROGRAMS/1", "POPPROGRAMS/3", "POPTOOLS/1"}));

  // The items: a program runs, the menu version is told, EXIT ends the session.
  item("&Tools", "Pots again - GA628")->trigger();
  EXPECT_EQ(runs, 1);
  rt.messages().expect({"Menu version installed= 6.18.2024-04-02", std::string("Zoppa Varno Pro 6 Menu Version")});
  item("&Help", "Menu Version")->trigger();
  EXPECT_TRUE(rt.messages().verifyDone());
  // Starts at a value the quit function is not expected to pass, so 0 afterwards proves that it
  // was called.
  int status = -1;
  rt->sessionEnd().setQuit([&](int s) { status = s; });
  // EXIT has to remove the shutdown handler before it ends the session; if the handler ran, the
  // test would fail here.
  rt->sessionEnd().setShutdownHandler([] { ADD_FAILURE() << "EXIT ran the shutdown handler"; });
  item("&Programs", "E&xit")->trigger();
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(rt->sessionEnd().hasShutdownHandler());
}

TEST_F(Menus, OnePadHasNoEditPadAndHelpNotLastGetsNoMenuVersion) {
  nodefile({{"Help", "\\<Help"}, {"", "Pots", "GA628"}});
  g6common::DoOtherMenu(rt.rt());
  EXPECT_EQ(bar(), (std::vector<std::string>{"&Help: Pots - GA628 - Menu Version"}));
  // The table and its index both go, so that the next nodefile() starts a new table and not a
  // longer one.
  std::filesystem::remove(schema::tablePath(db.homeDir(), "nodefile"));
  std::filesystem::remove(db.homeDir() + "/nodefile.cdx");
  nodefile({{"Help", "\\<Help"}, {"Programs", "Programs"}, {"", "Pots", "GA628"}});
  g6common::DoOtherMenu(rt.rt());
  // The second build replaces the first bar. Help now stands first, so Menu Version is not added
  // to it, and Edit still takes the second place.
  EXPECT_EQ(bar(), (std::vector<std::string>{"&Help:", "&Edit: &Undo Cu&t - &Copy &Paste Se&lect All - &Find... R&eplace...",
                                              "Programs: Pots - GA628"}));
}

TEST_F(Menus, ANodefileMadeHereHasNoMenuOrdersAndGivesNoMenuAndNoError) {
  g6common::DoOtherMenu(rt.rt());   // no nodefile: openNodefile makes the tree
  EXPECT_TRUE(bar().empty());
  EXPECT_FALSE(rt->data().used("nodefile"));
  EXPECT_EQ(rt->waitNotes().history(), std::vector<std::string>{"Creating table nodefile"});
  xbase::Session s;
  xbase::WorkArea& n = s.use(schema::tablePath(db.homeDir(), "nodefile"));
  EXPECT_EQ(n.reccount(), 5u);
  std::vector<std::string> tags;
  // KEY is the only index tag of a table made this way. The menu needs other orders, so the build
  // gives up quietly.
  for (const xbase::TagSpec& t : n.tags()) tags.push_back(t.name);
  EXPECT_EQ(tags, std::vector<std::string>{"KEY"});
  EXPECT_TRUE(rt.messages().shown().empty());
}

TEST_F(Menus, MkNodefileAddsATabNodeBeforeEachNewTabAndSkipsRowsWithoutOne) {
  // The rows are out of order on purpose: within Containers, GA629 has tabseq 1 and must come
  // before GA628 with 2. GA100 has no tab and must not appear.
  const std::tuple<const char*, const char*, int, const char*> programs[] = {
      {"GA628", "Containers", 2, "Pots"}, {"GA100", "", 1, "No tab"},
      {"GA151", "Help", 1, "Product Support"}, {"GA629", "Containers", 1, "Pot types"}};
  for (const auto& [code, tab, seq, desc] : programs)
    db.addIn(schema::Folder::Current, "proglog",
             {{"progname", code}, {"menutab", tab}, {"tabseq", seq}, {"progdesc", desc}});
  g6common::openNodefile(rt.rt());
  // openNodefile has already put its own records into the table, so the rows to check begin at the
  // next record.
  const uint32_t before = rt->data().area("nodefile").reccount();
  g6common::mkNodefile(rt.rt(), db.homeDir());
  xbase::WorkArea& n = rt->data().area("nodefile");
  // Without an order the records come in the sequence they were written, which is what the test
  // compares.
  n.setOrder("");
  std::vector<std::string> rows;
  for (n.go(before + 1); !n.eof(); n.skip())
    rows.push_back(std::string(xbase::trimRight(n.getString("key"))) + " " +
                   std::string(xbase::trimRight(n.getString("parent"))) + " " +
                   std::string(xbase::trimRight(n.getString("text"))) + " " +
                   std::string(xbase::trimRight(n.getString("progname"))));
  // Keys run on across tabs and items alike, each followed by an underscore. A tab has parent 0_,
  // and an item has the key of the tab written before it: Help is 4_, so its item 5_ has parent
  // 4_.
  EXPECT_EQ(rows, (std::vector<std::string>{"1_ 0_ Containers ", "2_ 1_ Pot types GA629", "3_ 1_ Pots GA628",
                                            "4_ 0_ Help ", "5_ 4_ Product Support GA151"}));
  EXPECT_FALSE(rt->data().used("proglog"));
}

TEST_F(Menus, LaunchingAsksAboutUnsavedChangesAndNoRunsNothing) {
  g6common::addtoformlist(rt.rt(), nullptr, "GA628S01");
  g6common::addtoformlist(rt.rt(), nullptr, "GA628S02");
  // One changed form out of two is enough to bring up the question.
  g6common::chgpending(rt.rt(), "GA628S02", true);
  rt.messages().expect({"Discard changes?", std::string("Confirmation required"), MsgAnswer::No});
  EXPECT_FALSE(g6common::doProgramfromMenu(rt.rt(), "GA628.exe"));
  EXPECT_EQ(runs, 0);
  // After No the main window and both forms are still registered: 1 + 2 = 3.
  EXPECT_EQ(g6common::formCount(rt.rt()), 3);
  rt.messages().expect({"Discard changes?", std::string("Confirmation required"), MsgAnswer::Yes});
  db.table("pots");
  // Leaves a table open so the check below can show that a launch closes the session's tables.
  rt->data().use(db.fipath() + "pots");
  EXPECT_TRUE(g6common::doProgramfromMenu(rt.rt(), "GA628.exe"));
  EXPECT_EQ(runs, 1);
  // Yes drops both program forms, the changed one and the unchanged one, and keeps the main
  // window.
  EXPECT_EQ(g6common::formCount(rt.rt()), 1);
  EXPECT_TRUE(rt->data().aliases().empty());
}

TEST_F(Menus, AProgramTheHostDoesNotHaveIsReportedAsError1) {
  rt.messages().expect({"Program GA999.exe not found\r\rClick on Zoppa Varno on the Web button", std::string("Warning")});
  EXPECT_FALSE(g6common::doProgramfromMenu(rt.rt(), "GA999.exe"));
  EXPECT_TRUE(rt.messages().verifyDone());
  // A missing program is only reported; the user's session goes on.
  EXPECT_FALSE(rt->sessionEnd().ended());
}

}  // namespace
