// Photo folders: the `paths` table, the full path of a photo, `pths`, and a
// folder's photographer, location and last-used time.
#include "g6common/photo_folders.h"

#include <QDateTime>
#include <algorithm>
#include <filesystem>

#include "ga004p01/pubvars.h"
#include "gaprocs/table_use.h"
#include "platform/drive_map.h"
#include "xbase/text_case.h"

namespace g6common {
namespace {

using xbase::Value;

// Works on the `paths` table, whose folder codes photo records refer to, and turns code, file name
// and type into a file on this computer. Operations on `paths` open it through `TableUse` in the
// folder `fipath`, and most find their record with `onFolder`. The picking lists are first
// collected as rows, then sorted, then copied into arrays counted from 1. `fillPHOTOGS` and
// `fillLOCNS` differ in that they read tables the caller has already opened.
std::string fipath(runtime::Runtime& rt) { return rt.vars().str("fipath"); }

xbase::DateTime now() {
  const QDateTime t = QDateTime::currentDateTime();
  const QDate d = t.date();
  return {xbase::Date::fromYmd(d.year(), d.month(), d.day()), t.time().msecsSinceStartOfDay()};
}

// Puts the area on the folder's record; false when the code has none.
bool onFolder(xbase::WorkArea& paths, int pathcd) {
  // The seek follows the order in force, and the callers open `paths` without naming one, so it
  // must be set first.
  paths.setOrder("pathcd");
  return paths.seek(Value(pathcd));
}

// A picking list of name, code and record number from the open table, sorted on the name.
runtime::Array nameList(runtime::Runtime& rt, const char* table, const char* name, const char* code) {
  xbase::WorkArea& t = rt.data().area(table);
  struct Row {
    std::string name;
    double code;
    uint32_t recno;
  };
  std::vector<Row> rows;
  for (t.goTop(); !t.eof(); t.skip()) rows.push_back({t.getString(name), t.getNumber(code), t.recno()});
  // A stable sort, so rows with equal names stay in the order in which the table was walked.
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.name < b.name; });
  if (rows.empty()) {
    // An empty table still gives one row, so the result has a first row in every case.
    runtime::Array none(1, 3);
    none.at(1, 1) = Value("None");
    none.at(1, 2) = none.at(1, 3) = Value(ga004p01::kInitno);
    return none;
  }
  runtime::Array out(static_cast<int>(rows.size()), 3);
  for (size_t i = 0; i < rows.size(); ++i) {
    const int r = static_cast<int>(i) + 1;
    out.at(r, 1) = Value(rows[i].name);
    out.at(r, 2) = Value(rows[i].code);
    out.at(r, 3) = Value(rows[i].recno);
  }
  return out;
}

}  // namespace

std::string alltrim(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

std::string photoFullPath(const std::string& picpath, const std::string& picfname, const std::string& picftype) {
  // Only the file name is put in capitals: "C:\Photos\", "rose1 " and "jpg" give
  // "C:\Photos\ROSE1.jpg". No separator is added, so the folder must bring its own backslash.
  return alltrim(picpath) + xbase::upperText(alltrim(picfname)) + "." + alltrim(picftype);
}

bool sameFolder(const std::string& a, const std::string& b) {
  // A closing backslash counts: "C:\Photos" and "C:\Photos\" are different folders here.
  return xbase::upperText(alltrim(a)) == xbase::upperText(alltrim(b));
}

FolderCode folderCode(runtime::Runtime& rt, const std::string& folderText) {
  gaprocs::TableUse paths(rt, fipath(rt), "paths", "pathcd");
  xbase::Session::SettingsGuard keep(rt.data());
  // Deleted records are passed over in the search; `keep` puts the session's setting back on
  // return.
  rt.data().deleted = true;
  if (paths->reccount() == 0) return {1, 0};
  for (paths->goTop(); !paths->eof(); paths->skip())
    if (sameFolder(paths->getString("picpath"), folderText))
      return {static_cast<int>(paths->getNumber("pathcd")), paths->recno()};
  // In order `pathcd` the last record holds the highest code, so 7 there gives 8 for the new
  // folder. If no record can be reached, the area is at its end and the code is 1.
  paths->goBottom();
  return {paths->eof() ? 1 : static_cast<int>(paths->getNumber("pathcd")) + 1, 0};
}

void addPhotoFolder(runtime::Runtime& rt, int pathcd, const std::string& folderText) {
  // Neither the code nor the folder is checked against existing records; get the code from
  // `folderCode` first and append only when its `recno` is 0.
  gaprocs::TableUse paths(rt, fipath(rt), "paths");
  paths->append({{"pathcd", Value(pathcd)},
                 {"picpath", Value(folderText)},
                 {"pathP", Value(true)},
                 {"pathD", Value(false)},
                 {"mainpathP", Value(false)},
                 {"mainpathD", Value(false)}});
}

PhotoFile findPhoto(runtime::Runtime& rt, int picpathcd, const std::string& picfname, const std::string& picftype) {
  PhotoFile out;
  std::string folder;
  {
    // The block ends the use of `paths` before the disk is searched; the folder text is copied out
    // first.
    gaprocs::TableUse paths(rt, fipath(rt), "paths");
    if (!onFolder(*paths, picpathcd)) {
      out.reason = "ERROR: Not found in PATHS";
      return out;
    }
    folder = paths->getString("picpath");
  }
  // Set before the drive is mapped, so callers have the full path to show even when the mapping
  // fails.
  out.fullPath = photoFullPath(folder, picfname, picftype);
  const platform::LinuxPath file = platform::toLinux(platform::driveMapOf(rt.vars()), out.fullPath);
  if (!file.ok()) {
    out.reason = file.reason;
    return out;
  }
  out.file = file.path;
  std::error_code ec;
  // With `ec` a file system error raises no exception; it counts as not found, and `reason` stays
  // empty.
  out.found = std::filesystem::is_regular_file(out.file, ec);
  return out;
}

void G6FillPTHS(runtime::Runtime& rt) {
  struct Row {
    std::string text;
    double code;
    Value used;
  };
  std::vector<Row> rows;
  {
    gaprocs::TableUse paths(rt, fipath(rt), "paths");
    // Walks in record order, which the stable sort below then keeps for folders with equal texts.
    paths->setOrder("");
    for (paths->goTop(); !paths->eof(); paths->skip()) {
      if (!paths->get("pathP").asLogical()) continue;
      const std::string folder = alltrim(paths->getString("picpath"));
      const bool network = folder.rfind("\\\\", 0) == 0;
      // The leading blank sorts before letters, so network folders come ahead of drive folders: "
      // \\nas\photos\" stands before "C:\Photos\". Code that takes a folder text from `pths` must
      // trim it.
      rows.push_back({network ? " " + folder : folder, paths->getNumber("pathcd"), paths->get("lastdttime")});
    }
  }
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.text < b.text; });
  // At least one row, which the "None" entry fills when no folder qualifies.
  runtime::Array pths(std::max<int>(1, static_cast<int>(rows.size())), 3);
  if (rows.empty()) {
    pths.at(1, 1) = Value("None");
    pths.at(1, 2) = Value(rt.vars().num("initno", ga004p01::kInitno));
    pths.at(1, 3) = Value("");
  }
  for (size_t i = 0; i < rows.size(); ++i) {
    const int r = static_cast<int>(i) + 1;
    pths.at(r, 1) = Value(rows[i].text);
    pths.at(r, 2) = Value(rows[i].code);
    pths.at(r, 3) = rows[i].used;
  }
  rt.vars().setArray("pths", std::move(pths));
}

void setlastDtTime(runtime::Runtime& rt, int papathcd) {
  gaprocs::TableUse paths(rt, fipath(rt), "paths");
  if (onFolder(*paths, papathcd)) paths->replace("lastdttime", Value(now()));
}

void getPathPhotog(runtime::Runtime& rt, QObject& parmform, int parmpathcd) {
  gaprocs::TableUse paths(rt, fipath(rt), "paths");
  const bool found = onFolder(*paths, parmpathcd);
  // Both properties are set in either case, so values of a previously chosen folder do not stay on
  // the form.
  parmform.setProperty("papicowner", found ? static_cast<int>(paths->getNumber("picowner")) : 0);
  parmform.setProperty("palocationno", found ? static_cast<int>(paths->getNumber("locationno")) : 0);
}

void setPathPhotog(runtime::Runtime& rt, int parmpathcd, int picowner, int locationno) {
  gaprocs::TableUse paths(rt, fipath(rt), "paths");
  if (onFolder(*paths, parmpathcd))
    paths->replace({{"picowner", Value(picowner)}, {"locationno", Value(locationno)}, {"lastdttime", Value(now())}});
}

runtime::Array fillPHOTOGS(runtime::Runtime& rt) { return nameList(rt, "photogrs", "picownerna", "picowner"); }
runtime::Array fillLOCNS(runtime::Runtime& rt) { return nameList(rt, "locatns", "locationna", "locationno"); }

}  // namespace g6common
