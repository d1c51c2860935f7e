// The close flags of a screen's "Close" button: a right click on it closes the
// screen with `getoutprog` set (every screen of the program closes), a turn of
// the mouse wheel over it with `goscreen1` set (back to the first screen).
#pragma once

#include <QAbstractButton>

#include "runtime/runtime.h"

namespace screens {

// Watches `close` (owned by its screen); the screen `screen` is closed after
// the flag is set.
void watchCloseFlags(QAbstractButton& close, QWidget& screen, runtime::Runtime& rt);

// True when a screen opened from here was left with either close flag set.
inline bool closeFlagSet(runtime::Runtime& rt) {
  return rt.vars().flag("getoutprog", false) || rt.vars().flag("goscreen1", false);
}

}  // namespace screens
