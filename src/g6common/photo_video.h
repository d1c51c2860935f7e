// Thumbnails and video: the thumbnail folder of the web-page projects
// (`wpfoldrs`, project 0, a volume-located folder), whether a file type is a
// video (`phototyp`), playing a video with the preferred player (`players` in
// the current folder) and finding the file of a `picheads` record on another
// drive (the one-record cursor `wfPAxNM`).
#pragma once

#include <string>

#include "runtime/runtime.h"

namespace g6common {

// The thumbnail folder: for a network folder its `folderpath` trimmed; for a
// lettered one the letter of the first drive of `DRVS` with the recorded
// serial, a colon and `nodrvpath` trimmed; empty when project 0 is missing, its
// serial is empty or no drive carries it. Leaves `wpfoldrs` open and selected.
std::string getTNpath(runtime::Runtime& rt);

// True when `phototyp` marks the file type (any letter case) as a video.
bool checkIfVideo(runtime::Runtime& rt, const std::string& paftyp);

// Starts the first preferred player of `players` on the video at the suite's
// full path `cvideo`, the Linux path handed to the player as one argument
// (no shell). A preferred player whose program is missing: "Preferred Media
// Player not found on this computer" (Warning), then, as with no preferred
// player, "Preferred Media Player not found" (Bad news) and false. A video
// path that the drive map cannot place: its reason (Warning) and false.
bool playVideo(runtime::Runtime& rt, const std::string& cvideo);

// Locates the file of the current `picheads` record through `pths` and
// `DRVS` and leaves the answer in the cursor `wfPAxNM` (pathxname, diffdrive,
// gottit): the full path when the file is there; "ZZ-Server" for a missing
// file in a network folder; else the first drive (removable drives left out)
// that holds the same path, with diffdrive true; an empty path without a
// `pths` row for the folder.
void getVIDpaxnm(runtime::Runtime& rt);

}  // namespace g6common
