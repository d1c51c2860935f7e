// The master database: DBlist, wfMASTER, wfDRVS, openMaster, closeMaster,
// fillMDBS and setmaster.
#include "g6common/master_db.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <filesystem>
#include <optional>

#include "g6common/drives.h"
#include "g6common/photo_folders.h"
#include "gaprocs/table_use.h"
#include "platform/drive_map.h"
#include "runtime/text.h"
#include "schema/tables.h"
#include "xbase/error.h"
#include "xbase/text_case.h"

namespace g6common {
namespace {

namespace fs = std::filesystem;
using xbase::Value;

// Opens a reference plant database read-only next to the user's own and shows the outcome on a
// form. openMaster picks a DBlist record, finds the drive with its serial number in wfDRVS, turns
// the folder into a Linux path and opens the tables under their own aliases. The result lives in
// the flag pumasteropen and in the single record of wfMASTER. fillMDBS lists the known master
// databases in `mdbs`, and setmaster combines the flag, the cursor and the list, so it should run
// after the other two.
constexpr const char* kCr = "\r";

// The cursor `wfMASTER` with its one record, made once for the session.
xbase::WorkArea& wfMASTER(runtime::Runtime& rt) {
  // An existing cursor is returned as it stands, so the choice stored in it carries over from one
  // call to the next.
  if (xbase::WorkArea* area = rt.data().find("wfMASTER")) return *area;
  xbase::WorkArea& area = rt.data().createCursor(
      "wfMASTER", {{"vserialno", 'C', 8}, {"shortname", 'C', 40}, {"usemy", 'L', 1}});
  // The replace and get calls elsewhere work on a current record, so one has to exist from the
  // start.
  area.appendBlank();
  return area;
}

// The cursor `wfDRVS` from the drive table: letter and serial of every drive, on `vsno`.
xbase::WorkArea& buildWfDRVS(runtime::Runtime& rt) {
  // An existing DRVS array is used as it is; fillDRVS runs just when there is none.
  if (!rt.vars().isArray("DRVS")) fillDRVS(rt);
  // Frees the alias before the cursor is created again under the same name.
  rt.data().close("wfDRVS");
  xbase::WorkArea& area = rt.data().createCursor("wfDRVS", {{"drvletter", 'C', 1}, {"vsno", 'C', 8}});
  const runtime::Array& drvs = rt.vars().array("DRVS");
  for (int r = 1; r <= drvs.rows(); ++r)
    area.append({{"drvletter", drvs.at(r, 1)}, {"vsno", drvs.at(r, 3)}});
  xbase::TagSpec vsno;
  vsno.name = "vsno";
  vsno.expression = "vsno";
  // tryCandidate seeks a drive by serial number through this index.
  area.indexOn(vsno);
  return area;
}

// Returns the serial of the first drive lettered C, or nothing when there is none; openMaster then
// leaves the DBlist records untouched.
std::optional<std::string> serialOfDriveC(xbase::WorkArea& drvs) {
  drvs.setOrder("");
  for (drvs.goTop(); !drvs.eof(); drvs.skip())
    if (xbase::upperText(drvs.getString("drvletter")) == "C") return drvs.getString("vsno");
  return std::nullopt;
}

// Databases recorded on drive C follow the system disk when it is replaced.
void repairDriveC(xbase::WorkArea& dblist, const std::string& serialC) {
  // Writes to DBlist itself. It runs before findCandidate, so the search already compares against
  // the updated serial numbers.
  for (dblist.goTop(); !dblist.eof(); dblist.skip())
    if (xbase::upperText(dblist.getString("odrvletter")) == "C" && dblist.getString("vserialno") != serialC)
      dblist.replace("vserialno", Value(serialC));
}

bool beginsWithName(const std::string& name, const std::string& wanted) {
  // A match at position 0 makes this a test of the beginning, ignoring case and outer blanks:
  // "rose" accepts "Rose list" but not "Old roses". An empty `wanted` accepts every name.
  return xbase::upperText(alltrim(name)).rfind(xbase::upperText(alltrim(wanted)), 0) == 0;
}

// The first record that may be tried: a master; the main one, or the one of this serial and name.
bool findCandidate(xbase::WorkArea& dblist, const std::string& parmvsno, const std::string& parmshort) {
  // On success the table stays on the record found, and both tryCandidate and openMaster read
  // their values from that position.
  for (dblist.goTop(); !dblist.eof(); dblist.skip()) {
    if (!dblist.get("masterdb").asLogical()) continue;
    // A blank serial asks for the main master database, and `parmshort` then plays no part.
    if (alltrim(parmvsno).empty()) {
      if (dblist.get("mainmaster").asLogical()) return true;
    } else if (dblist.getString("vserialno") == parmvsno && beginsWithName(dblist.getString("shortname"), parmshort)) {
      return true;
    }
  }
  return false;
}

// Resolves links and dot parts as far as the path exists, so different spellings of one folder
// compare equal. If that fails, the path is tidied as text alone.
std::string comparable(const std::string& linuxFolder) {
  std::error_code ec;
  fs::path p = fs::weakly_canonical(fs::path(linuxFolder), ec);
  if (ec) p = fs::path(linuxFolder).lexically_normal();
  // "/data/db/" and "/data/db" must count as the same folder, while the root "/" keeps its slash.
  std::string s = p.string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

// The master folder is the user's database folder `fipath` (a Linux folder or
// a Windows-shaped folder text).
bool isUsersDatabase(const platform::DriveMap& map, const std::string& masterFolder, const std::string& linuxFolder,
                     const std::string& fipath) {
  // The plain text comparison comes first because it needs no drive mapping.
  if (xbase::upperText(alltrim(masterFolder)) == xbase::upperText(alltrim(fipath))) return true;
  std::string own = alltrim(fipath);
  if (own.empty()) return false;
  // A text that does not start with a slash is taken as a Windows folder and mapped first. If it
  // cannot be mapped, the folders count as different.
  if (own[0] != '/') {
    const platform::LinuxPath mapped = platform::toLinux(map, own);
    if (!mapped.ok()) return false;
    own = mapped.path;
  }
  return comparable(own) == comparable(linuxFolder);
}

std::string filesNotFound(const std::string& masterFolder) {
  return std::string("Required Master Database files could not be found") + kCr + kCr +
         "Master Database details: " + kCr + masterFolder;
}

// Opens the six tables read-only; on any failure none stays open and the failure text is returned.
std::optional<std::string> openSixTables(runtime::Runtime& rt, const std::string& dir, const std::string& masterFolder) {
  // Every table is checked before the first is opened, so a missing one is reported with nothing
  // to undo.
  for (const MasterTable& t : kMasterTables)
    if (!schema::tableExists(dir, t.table)) return filesNotFound(masterFolder);
  try {
    for (const MasterTable& t : kMasterTables)
      rt.data().use(schema::tablePath(dir, t.table), t.alias, xbase::OpenMode::ReadOnly);
  } catch (const xbase::Error& e) {
    // Some tables may already be open when a later one fails; closeMaster closes them by alias and
    // clears the flag as well.
    closeMaster(rt);
    return filesNotFound(masterFolder) + kCr + e.what();
  }
  return std::nullopt;
}

// Outcome of one try. When `opened` and `inUse` are both false, `failure` holds the reason to
// show; its initial text serves the case where no candidate was found at all.
struct Attempt {
  bool opened = false;
  bool inUse = false;
  std::string failure = "Select another database";
};

Attempt tryCandidate(runtime::Runtime& rt, xbase::WorkArea& dblist, xbase::WorkArea& drvs) {
  Attempt out;
  // A backslash in place of a drive letter marks a network folder. Its folderpath is then used
  // whole, with no letter put in front.
  const bool network = dblist.getString("odrvletter") == "\\";
  drvs.setOrder("vsno");
  // The drive is recognised by its serial number, not by the letter in DBlist. A disk recorded as
  // D that now appears as E is still found, and a folderpath of \garden gives E:\garden.
  if (!drvs.seek(Value(dblist.getString("vserialno")))) {
    out.failure = network ? "Network server is not available"
                          : dblist.getString("odrvletter") + ": Drive is not ready";
    return out;
  }
  const std::string folderpath = alltrim(dblist.getString("folderpath"));
  const std::string masterFolder = network ? folderpath : drvs.getString("drvletter") + ":" + folderpath;
  const platform::DriveMap map = platform::driveMapOf(rt.vars());
  const platform::LinuxPath dir = platform::toLinux(map, masterFolder);
  if (!dir.ok()) {
    out.failure = filesNotFound(masterFolder) + kCr + dir.reason;
    return out;
  }
  // Tested before any table is opened, so the user's own database is not opened a second time as
  // master. This outcome has its own message, hence a separate flag in place of a failure text.
  if (isUsersDatabase(map, masterFolder, dir.path, rt.vars().str("fipath"))) {
    out.inUse = true;
    return out;
  }
  if (auto failure = openSixTables(rt, dir.path, masterFolder)) {
    out.failure = *failure;
    return out;
  }
  out.opened = true;
  return out;
}

}  // namespace

// Closes the tables and clears the flag together, so pumasteropen does not stay true for closed
// tables. The choice in wfMASTER is left as it was.
void closeMaster(runtime::Runtime& rt) {
  for (const MasterTable& t : kMasterTables) rt.data().close(t.alias);
  rt.vars().set("pumasteropen", Value(false));
}

void openMaster(runtime::Runtime& rt, const std::string& parmvsno, const std::string& parmshort, bool parmshowmsg) {
  // The user's own database is the choice until a master has really been opened, so each way of
  // failing below leaves usemy true.
  wfMASTER(rt).replace("usemy", Value(true));
  xbase::WorkArea& drvs = buildWfDRVS(rt);
  // The working copy of the drive table goes when the opening ends, also on an engine error.
  struct DropDrvs {
    xbase::Session& s;
    ~DropDrvs() { s.close("wfDRVS"); }
  };
  const std::optional<std::string> serialC = serialOfDriveC(drvs);
  Attempt attempt;
  {
    // Declared first so that it is destroyed last: the settings are restored and `dblist` is
    // released before wfDRVS is closed.
    DropDrvs drop{rt.data()};
    gaprocs::TableUse dblist(rt, "", "DBlist", "");
    xbase::Session::SettingsGuard keep(rt.data());
    // Makes the DBlist loops pass over records marked as deleted; `keep` puts the earlier setting
    // back at the end of the block.
    rt.data().deleted = true;
    if (serialC) repairDriveC(*dblist, *serialC);
    // The previous master goes before the search starts. This frees the aliases for the new tables
    // and means that a failed attempt leaves no master open.
    closeMaster(rt);
    if (findCandidate(*dblist, parmvsno, parmshort)) {
      attempt = tryCandidate(rt, *dblist, drvs);
      if (attempt.opened) {
        rt.vars().set("pumasteropen", Value(true));
        // Done inside the block because the values come from the DBlist record, which is still
        // current here.
        wfMASTER(rt).replace({{"vserialno", dblist->get("vserialno")},
                              {"shortname", dblist->get("shortname")},
                              {"usemy", Value(false)}});
      }
    }
  }
  // Opening the other tables may have changed the selected work area, so it is set to a known one
  // before returning.
  rt.data().select("wfMASTER");
  // With `parmshowmsg` false a failure stays silent, and the caller has to look at pumasteropen.
  if (!parmshowmsg || attempt.opened) return;
  const std::string text =
      attempt.inUse
          ? "Database currently open:" + rt.vars().str("fipath") + kCr + kCr +
                "This is also your current setting for MAIN Master Database" + kCr +
                "It cannot be used for Reference purposes when adding another plant"
          : std::string("Your preferred Master Database has not been opened") + kCr + kCr + "Possible reason:" + kCr +
                attempt.failure;
  rt.messages().show(text, "Warning", runtime::MsgIcon::Information, runtime::MsgButtons::Ok);
}

void fillMDBS(runtime::Runtime& rt) {
  runtime::Array mdbs(0, 3);
  {
    gaprocs::TableUse dblist(rt, "", "DBlist", "");
    xbase::Session::SettingsGuard keep(rt.data());
    rt.data().deleted = true;
    for (dblist->goTop(); !dblist->eof(); dblist->skip()) {
      if (!dblist->get("masterdb").asLogical()) continue;
      // The array has to grow before the cells of the new row can be written.
      const int row = mdbs.rows() + 1;
      mdbs.resize(row, 3);
      mdbs.at(row, 1) = Value(alltrim(dblist->getString("shortname")));
      mdbs.at(row, 2) = dblist->get("vserialno");
      mdbs.at(row, 3) = Value(dblist->get("mainmaster").asLogical());
    }
  }
  // With no master database the list still gets one row, whose text tells the user so.
  if (mdbs.rows() == 0) {
    mdbs.resize(1, 3);
    mdbs.at(1, 1) = Value("No Master databases defined on this computer");
    mdbs.at(1, 2) = Value("");
    mdbs.at(1, 3) = Value(false);
  }
  rt.vars().setArray("mdbs", std::move(mdbs));
}

namespace {

void setOption(QWidget& form, int value) {
  auto* group = form.findChild<QGroupBox*>("ogmaster");
  if (!group) return;
  // The option number follows the order of the buttons among the group's direct children, so
  // changing that order in the form changes what 1 and 2 select. A number outside the range
  // changes nothing.
  const QList<QRadioButton*> buttons = group->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
  if (value >= 1 && value <= buttons.size()) buttons[value - 1]->setChecked(true);
}

// Re-reads `mdbs` into the list and puts it on `row` (1-based; 0 leaves none chosen).
void refillList(QWidget& list, const runtime::Array& mdbs, int row) {
  QStringList items;
  for (int r = 1; r <= mdbs.rows(); ++r) items << runtime::toQt(mdbs.at(r, 1).asString());
  if (auto* combo = qobject_cast<QComboBox*>(&list)) {
    combo->clear();
    combo->addItems(items);
    // Qt counts from 0, so row 3 becomes index 2 and row 0 becomes -1, which means no current
    // item.
    combo->setCurrentIndex(row - 1);
  } else if (auto* box = qobject_cast<QListWidget*>(&list)) {
    box->clear();
    box->addItems(items);
    box->setCurrentRow(row - 1);
  }
  list.update();
}

}  // namespace

void setmaster(runtime::Runtime& rt, QWidget& form) {
  auto* list = form.findChild<QWidget*>("mdbsx");
  auto* label = form.findChild<QWidget*>("lblmdbsx");
  xbase::WorkArea* master = rt.data().find("wfMASTER");
  // An open master is not enough: wfMASTER must also say that the user's own database is not the
  // one in use.
  const bool showMaster = rt.vars().flag("pumasteropen") && master && !master->get("usemy").asLogical();
  const runtime::Array mdbs = rt.vars().isArray("mdbs") ? rt.vars().array("mdbs") : runtime::Array(0, 3);
  int row = 0;
  if (showMaster) {
    // The test of `row` ends the loop at the first match. The name is compared along with the
    // serial because one drive can hold several databases.
    for (int r = 1; r <= mdbs.rows() && row == 0; ++r)
      if (mdbs.at(r, 2).asString() == master->getString("vserialno") &&
          beginsWithName(mdbs.at(r, 1).asString(), master->getString("shortname")))
        row = r;
  }
  // The second button stands for the master database and the first for the user's own.
  setOption(form, showMaster ? 2 : 1);
  if (list) list->setVisible(showMaster);
  if (label) label->setVisible(showMaster);
  // The list is refilled even while hidden, so its items are current when it is next shown.
  if (list) refillList(*list, mdbs, row);
}

}  // namespace g6common
