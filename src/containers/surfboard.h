// The surfboard table `surfbord` in the current folder: one free text, kept in
// the memo `surfdata` of the table's first record, lines separated by
// carriage returns, the newest address the web browser added standing first.
//
//   containers::addToSurfboard(rt, "https://example.org/rosa");   // "+" of the web browser
//   std::string kept = containers::mergeSurfboard(opened, storedNow, edited);
#pragma once

#include <string>

#include "runtime/runtime.h"

namespace containers {

// Puts the `surfbord` area (open, alias "surfbord") on its first record,
// appending an empty record when the table holds none.
void goFirstSurfboardRecord(xbase::WorkArea& surfbord);

// The web browser's "+": opens `surfbord` shared when it is not open, puts
// `address`, a carriage return and the text that was there in the first
// record (creating it when the table has none), and closes the table again
// when it opened it. The record is locked for the read and the write.
void addToSurfboard(runtime::Runtime& rt, const std::string& address);

// The text to keep when the surfboard screen closes: `edited` (the user's
// text) when the stored text is still `opened` (what the screen showed at
// first); otherwise the lines of `storedNow` that `opened` did not hold
// (added meanwhile by the web browser or another workstation), in their
// order, each followed by a carriage return, then `edited`. A line the user
// typed in too (more copies of it in `edited` than in `opened`) is not put in twice.
std::string mergeSurfboard(const std::string& opened, const std::string& storedNow, const std::string& edited);

}  // namespace containers
