// testPHDSusage, getLasooed and renameFile.
#include "g6common/photo_usage.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>

#include "g6common/photo_folders.h"
#include "gaprocs/table_use.h"
#include "platform/drive_map.h"
#include "runtime/error_traps.h"
#include "schema/tables.h"
#include "xbase/error.h"

namespace g6common {
namespace {

using xbase::Value;

// Answers where a photo is used and repairs file names with a blank before the dot.
// `testPHDSusage` runs the table `kUses` through `countUses` and leaves the counts in the one-row
// cursor `wfPHDSusage`; `getLasooed` only asks whether matching records exist. Both set `deleted`
// and `exact` first, since the seeks on compound keys give only the start of a key. `renameFile`
// stands apart: it checks the disk, asks the user and then renames without overwriting.
std::string str10(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%10d", n);
  return buf;
}

// One place where photos are used. Each row gives both a seek in `countUses` and a column of the
// cursor.
struct Use {
  const char* table;
  const char* order;
  const char* field;   // the photo number's field
  const char* column;  // its count in wfPHDSusage
  bool compoundKey;    // the order's key starts with STR(picno,10)
  bool currentFolder;  // the web-site tables live in `pathinuse`, the current folder here
};
// A new row here adds its column and its count without further changes, as `testPHDSusage` loops
// over this table for both.
constexpr Use kUses[] = {
    {"potPICS", "PICNOxPPP", "picno", "countpopic", true, false},
    {"plantpic", "PICNOxPLNO", "picno", "countplpic", true, false},
    {"gardpics", "PICXGXAXS", "picno", "countgapic", true, false},
    {"WPdets", "wspicno", "wspicno", "countwpdet", false, false},
    {"wsGApics", "wspicno", "wspicno", "countwpgga", false, true},
    {"wsPlpics", "wspicno", "wspicno", "countwpgpl", false, true},
};

// The records from the first with the photo number that carry it.
int countUses(runtime::Runtime& rt, const Use& use, int picno) {
  const std::string dir = use.currentFolder ? rt.vars().str("pathinuse") : rt.vars().str("fipath");
  // A table that is neither open nor on disk counts as no use, instead of failing on opening.
  if (!rt.data().used(use.table) && !schema::tableExists(dir, use.table)) return 0;
  gaprocs::TableUse t(rt, dir, use.table, use.order);
  int n = 0;
  // Compound keys begin with the number right-aligned in ten characters, so photo 42 is sought as
  // eight blanks and "42". This matches only the start of the key and needs `exact` false, which
  // the caller sets.
  if (!t->seek(use.compoundKey ? Value(str10(picno)) : Value(picno))) return 0;
  // Records of one photo stand together in this order, so the count ends at the first other
  // number.
  for (; !t->eof() && t->get(use.field).asInt() == picno; t->skip()) ++n;
  return n;
}

bool has(runtime::Runtime& rt, const char* table, const char* order, const std::string& key) {
  const std::string dir = rt.vars().str("fipath");
  // As in `countUses`, an absent table means no match. The key may be just the start of the
  // order's key.
  if (!rt.data().used(table) && !schema::tableExists(dir, table)) return false;
  gaprocs::TableUse t(rt, dir, table, order);
  return t->seek(Value(key));
}

std::string trailingBlankReason(const std::string& path, const std::string& ext) {
  return "Filename: " + path + "\rCannot use this file\r\rReason:\rThere is a space at the end of the NAME part of this filename.\r"
         "Look closely. It is just before the ." + ext + " (above)\r\r";
}

// Renames without ever replacing: false with errno EEXIST when `to` exists.
bool renameNoReplace(const std::string& from, const std::string& to) {
  // The check for `to` and the rename are one step in the kernel, so a file created in between
  // cannot be overwritten.
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  // Only these two codes mean the flag is not supported; any other failure keeps its errno for
  // `renameFile` to read.
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without the flag: a hard link fails when `to` exists.
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  // After the link both names lead to the same file; removing the old one completes the rename.
  return ::unlink(from.c_str()) == 0;
}

}  // namespace

void testPHDSusage(runtime::Runtime& rt, int testpicno) {
  xbase::Session& s = rt.data();
  xbase::Session::SettingsGuard keep(s);
  s.deleted = true;
  s.exact = false;
  std::vector<xbase::FieldSpec> fields{{.name = "wfphrecno", .type = 'N', .width = 6}};
  for (const Use& use : kUses) fields.push_back({.name = use.column, .type = 'N', .width = 5});
  fields.push_back({.name = "targetfoun", .type = 'L', .width = 1});
  std::vector<std::pair<std::string, Value>> row{{"wfphrecno", Value(0)}, {"targetfoun", Value(false)}};
  // The counts start at index 2, behind `wfphrecno` and `targetfoun`, hence `i + 2` below:
  // `countpopic` is row[2]. Values are paired with field names, so `targetfoun` may stand last in
  // `fields` but second here.
  for (const Use& use : kUses) row.emplace_back(use.column, Value(0));
  {
    gaprocs::TableUse picheads(rt, rt.vars().str("fipath"), "picheads", "picno");
    // Without a head record for the photo, no table is searched and all counts stay 0.
    if (picheads->seek(Value(testpicno))) {
      row[0].second = Value(picheads->recno());
      for (size_t i = 0; i < std::size(kUses); ++i) row[i + 2].second = Value(countUses(rt, kUses[i], testpicno));
    }
  }
  // Closes the cursor of an earlier call before the name is used again.
  s.close("wfPHDSusage");
  s.createCursor("wfPHDSusage", fields).append(row);
}

bool getLasooed(runtime::Runtime& rt, int papicno, int paplantno) {
  xbase::Session::SettingsGuard keep(rt.data());
  rt.data().deleted = true;
  rt.data().exact = false;
  // Photo 12 and plant 7 give a 20-character key, each number right-aligned in ten. The second
  // table is searched only when the first has the photo.
  return has(rt, "gardpics", "PICXGXAXS", str10(papicno)) &&
         has(rt, "picdets", "picnoxpno", str10(papicno) + str10(paplantno));
}

std::string renameFile(runtime::Runtime& rt, const std::string& papthxnm) {
  const platform::DriveMap map = platform::driveMapOf(rt.vars());
  const platform::LinuxPath file = platform::toLinux(map, papthxnm);
  std::error_code ec;
  if (!file.ok() || !std::filesystem::is_regular_file(file.path, ec)) {
    rt.messages().show("File cannot be located - not Renamed and fixed", "Warning", runtime::MsgIcon::Question);
    return {};
  }
  const size_t sep = papthxnm.find_last_of("\\/");
  const size_t dot = papthxnm.rfind('.');
  // A dot before the last separator belongs to a folder, so "C:\my.pics\rose" has no file type and
  // nothing is renamed.
  if (dot == std::string::npos || (sep != std::string::npos && dot < sep)) return {};
  const std::string folder = papthxnm.substr(0, sep == std::string::npos ? 0 : sep + 1);
  const std::string ext = papthxnm.substr(dot + 1);
  const std::string name = papthxnm.substr(folder.size(), dot - folder.size());
  // "C:\Photos\rose .jpg" splits into "C:\Photos\", "rose " and "jpg" and becomes
  // "C:\Photos\rose.jpg".
  const std::string newPath = folder + alltrim(name) + "." + ext;
  // The folder comes from the file actually found, so the renamed file stays in the same
  // directory; only the last part is taken from the new path.
  const std::string newFile = std::filesystem::path(file.path).parent_path() /
                              std::filesystem::path(platform::toLinux(map, newPath).path).filename();
  const std::string reason = trailingBlankReason(papthxnm, ext);
  const auto taken = [&] {
    rt.messages().show(reason + "Cannot be renamed by Zoppa Varno\rA Disc File with this name WITHOUT THE SPACE already "
                                "exists on your computer\r\rSuggestions\r1.  Use that file instead\r2.  Rename the file "
                                "using Windows tools and try again",
                       "WARNING", runtime::MsgIcon::Question);
    return std::string();
  };
  // Checked before asking, so the user is not offered a rename that cannot be done.
  if (std::filesystem::exists(newFile, ec)) return taken();
  const runtime::MsgAnswer answer = rt.messages().show(
      reason + "Solution\rAllow Zoppa Varno to RENAME and use this file\r\rCurrrent Name= " + papthxnm +
          "\r     New Name= " + newPath + "\r\rRename and use this file?",
      "Confirmation Required", runtime::MsgIcon::Question, runtime::MsgButtons::YesNo, 2);
  if (answer != runtime::MsgAnswer::Yes) return {};
  // The caller gets the new path in the suite's own form, not the Linux path.
  if (renameNoReplace(file.path, newFile)) return newPath;
  // The name may have been taken while the question was open; this gives the same message as the
  // check above.
  if (errno == EEXIST) return taken();
  // Missing permission or a read-only disk is reported as access denied, every other cause as an
  // invalid path.
  const int number = (errno == EACCES || errno == EPERM || errno == EROFS) ? xbase::kAccessDenied : xbase::kInvalidPath;
  const std::string message = "Cannot rename " + papthxnm + ": " + std::strerror(errno);
  // Thrown inside `guard` so that the installed error trap deals with it.
  rt.traps().guard([&] { throw xbase::Error(number, message); });
  return {};
}

}  // namespace g6common
