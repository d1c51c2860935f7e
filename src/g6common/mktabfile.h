// mktabFile: a plain text list whose columns are lined up with runs of spaces
// becomes, in place, a tab-delimited text file a spreadsheet can read: every
// run of three or more spaces is replaced by one tab.
//
//   g6common::mktabFile(rt, "/home/me/pots.txt");   // tells the user the outcome
#pragma once

#include <string>

#include "runtime/runtime.h"

namespace g6common {

// The text with its leading and trailing spaces trimmed and every run of three
// or more spaces replaced by one tab, and the number of runs replaced.
struct TabbedText {
  std::string text;
  int blocks = 0;
};
TabbedText tabbedText(const std::string& text);

// Converts the file `fname` (Windows-1252) and tells the user: the file does
// not exist, cannot be written, or has been converted with the number of
// blocks of white space removed. The new text is written to a temporary file
// in the same folder that then replaces the original, so a failure while
// writing leaves the user's file as it was.
void mktabFile(runtime::Runtime& rt, const std::string& fname);

}  // namespace g6common
