// The program's own session variables: declared when the program starts
// (after its first screen has opened `plants` and `grconfig`) and released
// when it ends, so that the next program the host runs starts clean.
#pragma once

#include "runtime/runtime.h"

namespace ga004p01 {

// Declares the program's session variables with their initial values, the
// session arrays, one variable per field of the current `plants` record (memo
// fields included) and of the current `grconfig` record (memo fields declared
// but not loaded), and, for a `grconfig` without `logpots`, the six settings
// `logpots`, `picdupwarn`, `pictaker`, `sebit1`, `sebit2`, `strtfolder`.
// Needs `plants` and `grconfig` open: Error 13 naming the alias otherwise.
void setpubvars(runtime::Runtime& rt);

// Releases the working variables and lists that setpubvars declared (leaving
// `initno`, `initchar`, `callcode`, `dbversion`, `defdir43`, `gso`, `athumbs`
// and the other settings), then the field variables of `plants` and of
// `grconfig`, each only while that table is open.
void relpubvars(runtime::Runtime& rt);

// The empty-choice markers that setpubvars declares.
inline constexpr double kInitno = 999999999;
inline constexpr const char* kInitchar = "x";

}  // namespace ga004p01
