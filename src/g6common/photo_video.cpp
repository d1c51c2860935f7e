// getTNpath, checkIfVideo, playVideo and getVIDpaxnm.
#include "g6common/photo_video.h"

#include <filesystem>

#include "g6common/photo_folders.h"
#include "gaprocs/table_use.h"
#include "platform/drive_map.h"
#include "platform/programs.h"
#include "platform/volumes.h"
#include "runtime/wait_notes.h"
#include "schema/tables.h"
#include "xbase/text_case.h"

namespace g6common {
namespace {

using xbase::Value;

// The file at a suite path exists on this computer.
bool fileThere(runtime::Runtime& rt, const std::string& windowsPath) {
  // A path the drive map cannot place, a folder of that name, or an error from the file system is
  // answered with false; the error code form keeps the test from throwing.
  const platform::LinuxPath file = platform::toLinux(platform::driveMapOf(rt.vars()), windowsPath);
  std::error_code ec;
  return file.ok() && std::filesystem::is_regular_file(file.path, ec);
}

// Replaces the answer of an earlier call, so a caller reading `wfPAxNM` finds one record that
// belongs to the latest search.
void keepAnswer(runtime::Runtime& rt, const std::string& path, bool diffdrive, bool gottit) {
  xbase::Session& s = rt.data();
  s.close("wfPAxNM");
  // A memo has no fixed length, so a long path is kept whole and comes back without padding.
  xbase::FieldSpec memo{.name = "pathxname", .type = 'M', .width = 4};
  xbase::FieldSpec diff{.name = "diffdrive", .type = 'L', .width = 1};
  xbase::FieldSpec got{.name = "gottit", .type = 'L', .width = 1};
  s.createCursor("wfPAxNM", {memo, diff, got})
      .append({{"pathxname", Value(path)}, {"diffdrive", Value(diffdrive)}, {"gottit", Value(gottit)}});
}

}  // namespace

std::string getTNpath(runtime::Runtime& rt) {
  xbase::Session& s = rt.data();
  if (!s.used("wpfoldrs")) s.use(schema::tablePath(rt.vars().str("fipath"), "wpfoldrs"), "wpfoldrs");
  s.select("wpfoldrs");
  xbase::WorkArea& wp = s.area("wpfoldrs");
  wp.setOrder("projno");
  if (!wp.seek(Value(0))) return {};
  // The serial is tested before the kind of folder, so a network folder with an empty serial is
  // answered with an empty path too.
  const std::string serial = alltrim(wp.getString("vserialno"));
  if (serial.empty()) return {};
  if (wp.getString("drvletter") == "\\") return alltrim(wp.getString("folderpath"));
  const std::string rest = alltrim(wp.getString("nodrvpath"));
  if (rest.empty() || !rt.vars().isArray("DRVS")) return {};
  const runtime::Array& drvs = rt.vars().array("DRVS");
  // Column 3 of `DRVS` is compared with the serial and column 1 gives the letter, so the folder is
  // found even when its drive now has another letter: a matching row with letter E and a rest of
  // "\thumbs" gives "E:\thumbs".
  for (int row = 1; row <= drvs.rows(); ++row)
    if (drvs.at(row, 3).asString() == serial) return drvs.at(row, 1).asString() + ":" + rest;
  return {};
}

bool checkIfVideo(runtime::Runtime& rt, const std::string& paftyp) {
  gaprocs::TableUse types(rt, rt.vars().str("fipath"), "phototyp", "phototyp");
  std::string key = xbase::upperText(alltrim(paftyp));
  // The index key has the full width of the field, so "mp4" is sought as "MP4" filled up with
  // blanks; a shorter key could match a longer type that begins the same way.
  key.resize(static_cast<size_t>(types->fields()[types->fieldIndex("phototyp")].width), ' ');
  return types->seek(Value(key)) && types->get("videotype").asLogical();
}

bool playVideo(runtime::Runtime& rt, const std::string& cvideo) {
  std::string player;
  {
    gaprocs::TableUse players(rt, "", "players");
    players->setOrder("");
    for (players->goTop(); !players->eof(); players->skip()) {
      // The first preferred record decides: the `break` below ends the search even when its
      // program is missing, so a second preferred player is not tried.
      if (!players->get("preferred").asLogical()) continue;
      const std::string file = alltrim(players->getString("playerfile"));
      std::error_code ec;
      // `playerfile` is tested as a path of this computer, without the drive map that the video's
      // path goes through below.
      if (std::filesystem::is_regular_file(file, ec)) player = file;
      else
        rt.messages().show("Preferred Media Player not found on this computer\r\rChoose a Video player to play this video",
                           "Warning", runtime::MsgIcon::Question);
      break;
    }
  }
  if (player.empty()) {
    rt.messages().show("Preferred Media Player not found", "Bad news", runtime::MsgIcon::Information);
    return false;
  }
  const platform::LinuxPath video = platform::toLinux(platform::driveMapOf(rt.vars()), alltrim(cvideo));
  if (!video.ok()) {
    rt.messages().show(video.reason, "Warning", runtime::MsgIcon::Exclamation);
    return false;
  }
  return platform::startProgram(player, {video.path});
}

void getVIDpaxnm(runtime::Runtime& rt) {
  // The caller must have `picheads` open on the wanted record and `pths` filled; nothing here
  // opens or positions them.
  xbase::WorkArea& picheads = rt.data().area("picheads");
  const double code = picheads.getNumber("picpathcd");
  const std::string name = xbase::upperText(alltrim(picheads.getString("picfname")));
  const std::string type = alltrim(picheads.getString("picftype"));
  const runtime::Array& pths = rt.vars().array("pths");
  // Rows count from 1, so 0 can stand for "no row yet", and it also ends the loop at the first
  // match.
  int row = 0;
  for (int r = 1; r <= pths.rows() && !row; ++r)
    if (pths.at(r, 2).asNumber(-1) == code) row = r;
  if (!row) return keepAnswer(rt, "", false, false);
  const std::string folder = alltrim(pths.at(row, 1).asString());
  // No separator is put in, so the folder must bring its closing backslash: "C:\pics\" with
  // "rose1" and "mp4" gives "C:\pics\ROSE1.mp4".
  const std::string path = folder + name + "." + type;
  if (fileThere(rt, path)) return keepAnswer(rt, path, false, true);
  if (!folder.empty() && folder[0] == '\\') return keepAnswer(rt, "ZZ-Server", false, false);
  if (rt.vars().isArray("DRVS")) {
    const runtime::Array& drvs = rt.vars().array("DRVS");
    for (int r = 1; r <= drvs.rows(); ++r) {
      if (drvs.at(r, 2).asInt() == platform::kRemovableDisk) continue;
      const std::string letter = drvs.at(r, 1).asString();
      if (letter.empty() || path.empty()) continue;
      std::string there = path;
      // Swapping the first character alone turns "C:\pics\ROSE1.mp4" into "D:\pics\ROSE1.mp4".
      // Network paths must have been answered before this, as they begin with a backslash and not
      // a letter.
      there[0] = letter[0];
      rt.waitNotes().show("Searching for VIDEO on drive= " + letter + ":");
      if (fileThere(rt, there)) return keepAnswer(rt, there, true, true);
    }
  }
  // The expected path goes out with `gottit` false, so the caller can still say which file was
  // looked for.
  keepAnswer(rt, path, false, false);
}

}  // namespace g6common
