// The records of `formposn`, the per-computer table of saved screen places:
// one record per user code and screen name (index order UCDxFNM, the user
// code as STR(usercd,10) followed by the screen name), holding top, left,
// width and height in pixels, the help-balloon and prediction flags and the
// screen's own font. The host's main window is saved under "MENUSIZE".
//
// Each operation opens `formposn` shared from the current folder and closes it
// again (a `formposn` already open stays open, its order and place kept).
#pragma once

#include <optional>
#include <string>

#include "runtime/runtime.h"

class QWidget;

namespace gaprocs {

// A screen's top, left, width and height in pixels.
struct FormPlace {
  int top = 0;
  int left = 0;
  int width = 0;
  int height = 0;
  bool operator==(const FormPlace&) const = default;
};

// A window's place: its frame's top-left corner and its inner size, as move()
// and resize() take them back.
FormPlace placeOf(const QWidget& window);

struct FormRecord {
  FormPlace place;
  bool balloons = false;
  bool usepredict = false;
  std::string userfont;     // trimmed; empty = the session's font
  double userfontsz = 0;
  bool userfontbo = false;
};

// The name a screen is saved under: "GA100S30" for every name that begins with
// it, otherwise the name itself; in upper case (names compare without regard to case).
std::string formposnName(const std::string& formname);

// The record of user `usercd` for screen `formname`; nullopt when there is none.
std::optional<FormRecord> findFormRecord(runtime::Runtime& rt, long long usercd, const std::string& formname);

// Stores the place and the two flags into the user's record for the screen, or
// appends a record with the user code, the name and these values (its font left
// blank). A negative top or left is stored as 0; numbers are kept within the
// fields' four digits.
void storeFormRecord(runtime::Runtime& rt, long long usercd, const std::string& formname, const FormPlace& place,
                     bool balloons, bool usepredict);
// The same for the place only ("MENUSIZE"): the flags of a record found stay as they are.
void storeFormPlace(runtime::Runtime& rt, long long usercd, const std::string& formname, const FormPlace& place);

// The form name of the host's main window in `formposn`.
inline constexpr const char* kMenuSizeName = "MENUSIZE";

}  // namespace gaprocs
