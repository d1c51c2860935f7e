// Two pieces of bookkeeping beside the register of open forms: the table
// `formlist` of screens whose changes are showing (in the current folder,
// index tag `formname`), and record locks taken with a list of the locked
// record numbers (`wflocklist`, a table the caller provides with a field
// `recnum`).
#pragma once

#include <cstdint>
#include <string>

#include "runtime/runtime.h"

namespace g6common {

// Closes `formlist` when open; makes it in the current folder when it has
// none (with the note "Creating table formlist" for 2 seconds); opens it
// shared for "SH", otherwise for this session alone.
void openformlist(runtime::Runtime& rt, const std::string& exorsh);
// Deletes the row of screen `fnm` when `formlist` is open.
void closformlist(runtime::Runtime& rt, const std::string& fnm);

// Goes to record `parmrecnum` of the selected table and tries to lock it;
// when locked, appends a row with that `recnum` to the open `wflocklist`.
// True when locked; the lock stays until the caller releases it.
bool translock(runtime::Runtime& rt, uint32_t parmrecnum);

}  // namespace g6common
