// The menu bar from nodefile, the Edit pad, and launching from the menu.
#include "g6common/menus.h"

#include <QApplication>
#include <QDir>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenuBar>
#include <QWidget>
#include <algorithm>

#include "g6common/formreg.h"
#include "gaprocs/errtraps.h"
#include "runtime/program_registry.h"
#include "runtime/session_end.h"
#include "runtime/wait_notes.h"
#include "runtime/text.h"
#include "schema/tables.h"
#include "xbase/error.h"

namespace g6common {
namespace {

using xbase::Value;

// Builds the main window's menu bar from the table `nodefile` and carries a chosen item through to
// the launch of its program. While building, each item's list name and bar number are written back
// into its record; a later choice seeks that pair to learn the program name, so building must come
// before choosing. The launch then closes the other screens and all tables before handing over.
// Separate steps create `nodefile` when it is absent and add entries to it from `proglog`.
constexpr size_t kPopNameWidth = 30;
constexpr size_t kMaxTagsLooked = 200;

std::string trim(std::string s) {
  // For text of blanks alone the search finds nothing, and the minimum turns that into erasing the
  // whole string.
  s.erase(0, std::min(s.find_first_not_of(' '), s.size()));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::string upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

std::string currentFolder() { return QDir::currentPath().toStdString(); }

// "\<Programs" -> "&Programs"; a lone "&" is shown as itself.
QString menuText(const std::string& prompt) {
  QString text = runtime::toQt(prompt);
  // Literal ampersands are doubled first; the other way round, the mnemonic mark would be doubled
  // as well. "Pots & \<Pans" becomes "Pots && &Pans".
  text.replace("&", "&&");
  text.replace("\\<", "&");
  return text;
}

// The POPXBAR key of a list name and bar number.
std::string popxbarKey(std::string popnam, int barno) {
  // The name is padded or cut to 30 places and the number right-aligned in ten: "POPFILE" and 3
  // give the name, 23 blanks, nine more blanks and "3".
  popnam.resize(kPopNameWidth, ' ');
  std::string bar = std::to_string(barno);
  return popnam + std::string(bar.size() < 10 ? 10 - bar.size() : 0, ' ') + bar;
}

bool hasPopxbar(xbase::WorkArea& nodefile) {
  const std::vector<xbase::TagSpec> tags = nodefile.tags();
  for (size_t i = 0; i < tags.size() && i < kMaxTagsLooked; ++i)
    if (upper(tags[i].name) == "POPXBAR") return true;
  return false;
}

// The widget the Edit pad's commands act on.
void toFocus(const char* slot) {
  // The slot is called by name at run time, so with no focused widget, or one without such a slot,
  // the command does nothing.
  if (QWidget* w = QApplication::focusWidget()) QMetaObject::invokeMethod(w, slot);
}

// Closes every screen above the host's, top first.
void closeProgramScreens(const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    const QString wanted = runtime::toQt(name);
    // Letter case is ignored in the comparison, and hidden windows are left alone.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && w->objectName().compare(wanted, Qt::CaseInsensitive) == 0) w->close();
  }
}

}  // namespace

// Does nothing when the table is already open, so a caller that wants to close it afterwards must
// first note whether it was.
void openNodefile(runtime::Runtime& rt) {
  if (rt.data().used("nodefile")) return;
  const std::string dir = currentFolder();
  if (!schema::tableExists(dir, "nodefile")) {
    rt.waitNotes().show("Creating table nodefile", 2000);
    xbase::TableSpec tree = schema::tableSpec("nodefile");
    // A table made here gets only the KEY tag. Without POPXBAR, DoOtherMenu then leaves the
    // window's menu bar as it is.
    std::erase_if(tree.tags, [](const xbase::TagSpec& t) { return upper(t.name) != "KEY"; });
    xbase::WorkArea& made = rt.data().create(schema::tablePath(dir, "nodefile"), tree, "nodefile");
    struct Node { const char* key; const char* parent; const char* text; const char* progname; };
    // The entries form a tree through key and parent: "3_" hangs under "1_", and the top entries
    // hang under "0_".
    const Node nodes[] = {{"1_", "0_", "Programs", ""}, {"2_", "0_", "Tools", ""},
                          {"3_", "1_", "Pots - the containers register", "GA628"},
                          {"4_", "1_", "Exit", "EXIT"}, {"5_", "2_", "Menu Version", ""}};
    for (const Node& n : nodes)
      made.append({{"key", Value(n.key)}, {"parent", Value(n.parent)}, {"text", Value(n.text)},
                   {"progname", Value(n.progname)}});
    // Closed so that a new table and an existing one are both opened by the same shared call
    // below.
    rt.data().close("nodefile");
  }
  rt.data().use(schema::tablePath(dir, "nodefile"), "nodefile", xbase::OpenMode::Shared);
}

// Expects `nodefile` to be open and appends to whatever it holds, with keys counting from "1_".
void mkNodefile(runtime::Runtime& rt, const std::string& proglogDir) {
  xbase::WorkArea& nodefile = rt.data().area("nodefile");
  // Remembered so that a `proglog` the caller had open is not closed at the end.
  const bool opened = !rt.data().used("proglog");
  xbase::WorkArea& proglog =
      opened ? rt.data().use(schema::tablePath(proglogDir, "proglog"), "proglog", xbase::OpenMode::Shared)
             : rt.data().area("proglog");
  // This order has to keep the rows of one tab together, because a new tab entry is written at
  // every change of tab.
  proglog.setOrder("tabxseq");
  int counter = 0;
  std::string lastTab, tabKey;
  bool first = true;
  for (proglog.goTop(); !proglog.eof(); proglog.skip()) {
    const std::string tab = trim(proglog.getString("menutab"));
    if (tab.empty()) continue;
    if (first || tab != lastTab) {
      // Tabs and programs share one counter: a tab "1_" with two programs "2_" and "3_" is
      // followed by the tab "4_".
      tabKey = std::to_string(++counter) + "_";
      nodefile.append({{"key", Value(tabKey)}, {"parent", Value("0_")}, {"text", Value(tab)}, {"progname", Value("")}});
      lastTab = tab;
      first = false;
    }
    nodefile.append({{"key", Value(std::to_string(++counter) + "_")}, {"parent", Value(tabKey)},
                     {"text", Value(proglog.getString("progdesc"))}, {"progname", Value(proglog.getString("progname"))}});
  }
  if (opened) rt.data().close("proglog");
}

void addEditTab(QMenu& popedit) {
  struct Item { const char* prompt; const char* status; QKeySequence::StandardKey key; const char* slot; };
  const Item items[] = {
      {"&Undo", "Undoes the last command or action", QKeySequence::Undo, "undo"},
      {"Cu&t", "Removes the selection and places it onto the Clipboard", QKeySequence::Cut, "cut"},
      {nullptr, nullptr, QKeySequence::UnknownKey, nullptr},
      {"&Copy", "Copies the selection onto the Clipboard", QKeySequence::Copy, "copy"},
      {"&Paste", "Pastes the contents of the Clipboard", QKeySequence::Paste, "paste"},
      {"Se&lect All", "Selects all text or items in the current window", QKeySequence::SelectAll, "selectAll"},
      {nullptr, nullptr, QKeySequence::UnknownKey, nullptr},
      {"&Find...", "Searches for specified text", QKeySequence::Find, nullptr},
      {"R&eplace...", "Replaces specified text with different text", QKeySequence::UnknownKey, nullptr},
  };
  popedit.setObjectName("popedit");
  for (const Item& item : items) {
    // An entry without a prompt stands for a separator line.
    if (!item.prompt) {
      popedit.addSeparator();
      continue;
    }
    QAction* action = popedit.addAction(item.prompt);
    action->setStatusTip(item.status);
    action->setShortcut(item.key == QKeySequence::UnknownKey ? QKeySequence("Ctrl+L") : QKeySequence(item.key));
    // The lambda copies the pointer to the slot name, a string literal, because `items` is gone by
    // the time the action is triggered.
    if (item.slot) QObject::connect(action, &QAction::triggered, [slot = item.slot] { toFocus(slot); });
    else action->setEnabled(false);   // no search dialog in this program's screens
  }
}

void DoOtherMenu(runtime::Runtime& rt) {
  auto* window = qobject_cast<QMainWindow*>(rt.vars().object("objmainform"));
  openNodefile(rt);
  xbase::WorkArea& nodefile = rt.data().area("nodefile");
  // Checked before anything is built, so the window keeps its present menu bar in either case.
  if (!window || !hasPopxbar(nodefile)) {
    rt.data().close("nodefile");
    return;
  }
  auto* bar = new QMenuBar(window);
  bar->setObjectName("menubar");
  window->setMenuBar(bar);   // the old bar goes
  nodefile.setOrder("seq");
  QMenu* list = nullptr;
  std::string listName, lastPad;
  int pads = 0, counter = 0;
  for (nodefile.goTop(); !nodefile.eof(); nodefile.skip()) {
    const std::string pad = trim(nodefile.getString("padname"));
    const std::string prompt = trim(nodefile.getString("otext"));
    if (!pad.empty()) {
      // Puts Edit in second place, just before the second pad of the table; a table with a single
      // pad gets no Edit.
      if (pads == 1) addEditTab(*bar->addMenu("&Edit"));
      list = bar->addMenu(menuText(prompt));
      list->menuAction()->setObjectName(runtime::toQt("PAD" + pad));
      // Upper case here, since `choice` compares with "POPHELP" and seeks this same text as part
      // of its key.
      listName = upper("POP" + pad);
      list->setObjectName(runtime::toQt(listName));
      lastPad = "PAD" + pad;
      ++pads;
      // Bar numbers start again in each list, so they identify an item only together with the list
      // name.
      counter = 0;
      continue;
    }
    if (!list) continue;   // items before the first pad belong to no list
    const std::string code = trim(nodefile.getString("progname"));
    const int barno = ++counter;
    const std::string text = upper(code) == "EXIT" ? prompt : prompt + " - " + code;
    QAction* item = list->addAction(menuText(text));
    // The texts and number are copied because they change with the next record, while `rt` is held
    // by reference and must outlive the menu.
    QObject::connect(item, &QAction::triggered, [&rt, listName, barno, prompt] {
      rt.traps().guard([&] { choice(rt, listName, barno, prompt); });
    });
    nodefile.replace({{"popname", Value(listName)}, {"barno", Value(barno)}});
    if (nodefile.get("mulinenext").asLogical()) {
      // A separator uses up a bar number: after item 1 and its line, the next item is 3.
      ++counter;
      list->addSeparator();
    }
  }
  // Only a help pad that comes last in the table gets this extra item.
  if (list && upper(lastPad) == "PADHELP") {
    list->addSeparator();
    const std::string name = listName;
    // The number is never looked up, as `choice` answers this item by its text before it turns to
    // the table.
    const int barno = counter + 1;
    QObject::connect(list->addAction("Menu Version"), &QAction::triggered, [&rt, name, barno] {
      rt.traps().guard([&] { choice(rt, name, barno, "Menu Version"); });
    });
  }
  rt.data().close("nodefile");
}

void choice(runtime::Runtime& rt, const std::string& popnam, int barno, const std::string& prompttext) {
  if (popnam.size() > 320) return;
  if (popnam == "POPHELP" && upper(trim(prompttext)) == "MENU VERSION") {
    const bool b = rt.vars().str("varnocode", "I") == "B";
    rt.messages().show("Menu version installed= 6.18.2024-04-02",
                       b ? "Tamrik Varno Pro Menu Version" : "Zoppa Varno Pro 6 Menu Version",
                       runtime::MsgIcon::Exclamation);
    return;
  }
  std::string code;
  {
    const bool opened = !rt.data().used("nodefile");
    openNodefile(rt);
    xbase::WorkArea& nodefile = rt.data().area("nodefile");
    nodefile.setOrder("POPXBAR");
    // A bar that is not found leaves the code empty, the same as an entry without a program, and
    // the choice then does nothing.
    if (nodefile.seek(Value(popxbarKey(popnam, barno)))) code = trim(nodefile.getString("progname"));
    if (opened) rt.data().close("nodefile");
  }
  if (code.empty()) return;
  // EXIT in the program name is a command, not a program: it ends the session without a launch.
  if (upper(code) == "EXIT") {
    rt.sessionEnd().removeShutdownHandler();
    rt.sessionEnd().end(0);
    return;
  }
  doProgramfromMenu(rt, code + ".exe");
}

bool doProgramfromMenu(runtime::Runtime& rt, const std::string& parmprogname) {
  // Names are collected first and closed only after every screen with pending changes has been
  // agreed to; a single refusal returns with all screens still open.
  std::vector<std::string> toClose;
  for (int r = formCount(rt); r >= 1; --r) {
    const std::string name = formName(rt, r);
    // Asked before the main screens are passed over, so their pending changes count too.
    if (changePending(rt, r) && !discardChanges(rt)) return false;
    if (name == "MAINFORM" || name == "MAINFRM4" || name == "ZVPRO" || name == "ZVPIC") continue;
    toClose.push_back(name);
  }
  closeProgramScreens(toClose);
  // Starts the list of forms afresh with the main form as its only row.
  runtime::Array pfrms(1, 2);
  pfrms.at(1, 1) = Value(mainFormName(rt));
  pfrms.at(1, 2) = Value(false);
  rt.vars().setArray("pfrms", std::move(pfrms));
  rt.data().closeAll();
  std::string code = parmprogname;
  // "GA628.exe" becomes "GA628", the name the registry is asked for; the full name is kept for
  // error reports.
  if (code.size() > 4 && upper(code.substr(code.size() - 4)) == ".EXE") code.resize(code.size() - 4);
  // By this point the screens and tables are already closed, so false does not mean that nothing
  // has changed.
  if (!rt.programs().contains(code)) {
    gaprocs::errcatcher(rt, xbase::kFileNotFound, parmprogname);
    return false;
  }
  // The program's first screen installs its own trap when it loads.
  rt.traps().install([&rt, parmprogname](const runtime::TrapInfo& info) {
    return gaprocs::errcatcher(rt, info.number, parmprogname);
  });
  return rt.programs().launch(code);
}

}  // namespace g6common
