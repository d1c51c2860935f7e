// The master database: a second, complete plant database kept beside the
// user's, opened read-only under fixed aliases (`mplants`, `mgendata`,
// `mspecdata`, `mssp`, `mfams`, `mplantgrp`) so that the suite can name its
// plants and copy one into the user's database (master_plants.h). The known
// databases are the per-computer table `DBlist` (current folder); a master is
// found by the volume serial of its disk through the drive table `DRVS`, and
// its folder text through the drive map. Nothing is ever written to a master.
#pragma once

#include <QWidget>
#include <string>

#include "runtime/runtime.h"

namespace g6common {

// The six tables of a master database: file name and the alias it is opened under.
struct MasterTable {
  const char* table;
  const char* alias;
};
inline constexpr MasterTable kMasterTables[] = {{"plants", "mplants"},     {"gendata", "mgendata"},
                                                {"specdata", "mspecdata"}, {"ssptypes", "mssp"},
                                                {"families", "mfams"},     {"plantgrp", "mplantgrp"}};

// Opens a master: with an empty `parmvsno` the main master of `DBlist`,
// otherwise the first master whose serial is `parmvsno` and whose name begins
// with `parmshort` (trimmed, any letter case); only that one record is tried.
// Records on drive C are first brought up to the serial of drive C. Sets the
// session flag `pumasteropen` and the one-record cursor `wfMASTER` (`usemy`
// false with the master's serial and name when it opened), and leaves
// `wfMASTER` selected. A master that is the user's own database (`fipath`),
// on a disk that is not mounted, with a folder text that the drive map cannot
// place, or with one of its six tables missing or unreadable is not opened;
// with `parmshowmsg` the reason is shown ("Warning").
void openMaster(runtime::Runtime& rt, const std::string& parmvsno, const std::string& parmshort, bool parmshowmsg);
// Closes whichever master tables are open; `pumasteropen` becomes false.
void closeMaster(runtime::Runtime& rt);

// Fills the session array `mdbs`: trimmed name, serial and main-master flag of
// each master in `DBlist`, in record order; with none the single row
// "No Master databases defined on this computer", "", false.
void fillMDBS(runtime::Runtime& rt);
// Shows the master choice on a form with the option group `ogmaster` (a group
// box of radio buttons: 1 my database, 2 a master), the list `mdbsx` over
// `mdbs` (a combo box or list widget) and its label `lblmdbsx`.
void setmaster(runtime::Runtime& rt, QWidget& form);

}  // namespace g6common
