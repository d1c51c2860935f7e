// Occupancy of the container lots; see occupancy.h.
#include "containers/occupancy.h"

#include <cmath>

#include "containers/field_text.h"
#include "containers/table_scope.h"
#include "xbase/table_file.h"

namespace containers {

Occupancy occupancyOn(runtime::Runtime& rt, xbase::Date day) {
  TableUse events(rt, "spevents");
  xbase::TableFile& file = events->file();
  const int fCode = events->fieldIndex("potcd"), fIn = events->fieldIndex("eventdt"),
            fOut = events->fieldIndex("outdate");
  Occupancy out;
  out.day_ = day;
  // One pass over the records in file order, read in bulk: every event counts
  // once towards its code whatever order the events were written in, and a
  // deleted event not at all. (A walk in the potcd order reads the records
  // one by one in index order, many times slower on a large table.)
  file.forEachRecord([&](uint32_t, const std::string& record) {
    if (xbase::TableFile::isDeleted(record)) return true;
    const long long code = std::llround(file.numberOf(record, fCode));
    if (code < 0) return true;
    const xbase::Date in = dateOf(file.decode(record, fIn));
    const xbase::Date until = dateOf(file.decode(record, fOut));
    if (!(in <= day && (until.empty() || until > day))) return true;
    if (code >= static_cast<long long>(out.counts_.size())) out.counts_.resize(static_cast<size_t>(code) + 1, 0);
    ++out.counts_[static_cast<size_t>(code)];
    return true;
  });
  return out;
}

std::string LotUse::text() const { return std::to_string(inUse) + " / " + std::to_string(quantity); }

}  // namespace containers
