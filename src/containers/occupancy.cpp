// Occupancy of the container lots; see occupancy.h.
#include "containers/occupancy.h"

#include <cmath>

#include "containers/field_text.h"
#include "containers/table_scope.h"

namespace containers {

Occupancy occupancyOn(runtime::Runtime& rt, xbase::Date day) {
  TableUse events(rt, "spevents");
  AreaPlace place(*events);
  DeletedSetting hidden(rt.data(), true);
  const int fCode = events->fieldIndex("potcd"), fIn = events->fieldIndex("eventdt"),
            fOut = events->fieldIndex("outdate");
  Occupancy out;
  out.day_ = day;
  // The walk meets each code's events together; the counts vector grows to
  // the highest code seen, which the order gives last.
  events->setOrder("potcd");
  long long code = -1;
  int run = 0;
  const auto flush = [&] {
    if (code < 0 || run == 0) return;
    if (code >= static_cast<long long>(out.counts_.size())) out.counts_.resize(static_cast<size_t>(code) + 1, 0);
    out.counts_[static_cast<size_t>(code)] += run;
  };
  for (events->goTop(); !events->eof(); events->skip()) {
    const long long potcd = std::llround(events->number(fCode));
    if (potcd != code) {
      flush();
      code = potcd;
      run = 0;
    }
    const xbase::Date in = dateOf(events->get(fIn));
    const xbase::Date until = dateOf(events->get(fOut));
    if (in <= day && (until.empty() || until > day)) ++run;
  }
  flush();
  return out;
}

std::string LotUse::text() const { return std::to_string(inUse) + " / " + std::to_string(quantity); }

}  // namespace containers
