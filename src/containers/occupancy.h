// Occupancy of the container lots: a profile in `pots` stands for `qty`
// identical containers, and each specimen event in `spevents` that is in use
// on a day holds one of them. An event is in use on day D when its `eventdt`
// is on or before D (an empty one counts as before) and its `outdate` is empty
// or after D. An event counts once whatever its `multiNo` says (multiple
// placements share one container); deleted events never count.
//
//   containers::Occupancy now = containers::occupancyOn(rt, xbase::Date::today());
//   now.inUse(potcd);                          // events in use today
//   containers::LotUse use{now.inUse(potcd), qty};   // "3 / 4", free items, over-used
#pragma once

#include <string>
#include <vector>

#include "runtime/runtime.h"
#include "xbase/date.h"

namespace containers {

// The in-use count of every container code on one day.
class Occupancy {
 public:
  Occupancy() = default;
  int inUse(long long potcd) const {
    return potcd >= 0 && potcd < static_cast<long long>(counts_.size()) ? counts_[potcd] : 0;
  }
  xbase::Date day() const { return day_; }

 private:
  friend Occupancy occupancyOn(runtime::Runtime& rt, xbase::Date day);
  std::vector<int> counts_;   // by container code (codes are at most five digits)
  xbase::Date day_;
};

// One pass over `spevents` through its `potcd` order (deleted records hidden):
// the events in use on `day`, by container code. Opens `spevents` shared from
// `fipath` when it is not open; its order and record pointer are put back.
Occupancy occupancyOn(runtime::Runtime& rt, xbase::Date day);

// The use of one lot: items in use against its quantity.
struct LotUse {
  int inUse = 0;
  long long quantity = 0;
  // Items free, never below 0 (more in use than the lot has is `overUsed`).
  long long freeItems() const { return inUse < quantity ? quantity - inUse : 0; }
  bool overUsed() const { return inUse > quantity; }
  // "in use / quantity", e.g. "3 / 4".
  std::string text() const;
};

}  // namespace containers
