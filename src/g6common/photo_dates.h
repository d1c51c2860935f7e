// The date a photo was taken, from the photo file's own DateTime tag.
#pragma once

#include <string>

#include "runtime/runtime.h"
#include "xbase/date.h"

namespace g6common {

// The date of the first DateTime item (tag 0x0132) of the photo at the
// suite's full path `papathxfname` when its text starts "YYYY:MM:DD"; the
// walk over the items stops at a DateTime item that is not text. The empty
// date for anything else: no such item, a malformed one, a file that is no
// image or cannot be found. While the file is read, errors go to the silent
// trap etrapPicDate; the trap installed before is in force again on every
// way out.
xbase::Date getPicDate(runtime::Runtime& rt, const std::string& papathxfname);

}  // namespace g6common
