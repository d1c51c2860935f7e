// The containers program's entry: opens the container browser GA628S01 and
// returns; the host's event loop runs it from then on. The browser deletes
// itself when it closes.
#include "screens/ga628_entry.h"

#include <memory>

#include "screens/ga628s01.h"

namespace screens {

void ga628Entry(runtime::Runtime& rt) {
  auto browser = std::make_unique<GA628S01>(rt);
  browser->setAttribute(Qt::WA_DeleteOnClose);
  if (!browser->start()) return;   // Load failed: the trap has told the user; the run is over
  browser->show();
  browser.release();   // owned by Qt from here: deleted when it closes
}

}  // namespace screens
