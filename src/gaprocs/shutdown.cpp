// MYshutdown (gaprocs' copy) and the saved main-window size.
#include "gaprocs/shutdown.h"

#include <QWidget>

#include "runtime/session_end.h"

namespace gaprocs {

// Saves the main window's place before the session ends and hands it back at the next start, with
// puusercd and kMenuSizeName as the key both times.
void MYshutdown(runtime::Runtime& rt) {
  runtime::Variables& v = rt.vars();
  if (!v.flag("pudoshutcode", false)) return;
  if (v.flag("pucanusefiles", false)) {
    if (auto* mainForm = qobject_cast<QWidget*>(v.object("objmainform")))
      storeFormPlace(rt, v.integer("puusercd"), kMenuSizeName, placeOf(*mainForm));
  }
  rt.sessionEnd().end(0);
}

std::optional<FormPlace> savedMenuSize(runtime::Runtime& rt) {
  const std::optional<FormRecord> r = findFormRecord(rt, rt.vars().integer("puusercd"), kMenuSizeName);
  // A width of 0 can be stored, since placeFields clamps to 0, so it is filtered here.
  if (!r || r->place.width <= 0 || r->place.height <= 0) return std::nullopt;
  return r->place;
}

}  // namespace gaprocs
