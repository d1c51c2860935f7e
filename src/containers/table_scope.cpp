// Table state held for one operation; see table_scope.h.
#include "containers/table_scope.h"

#include "schema/tables.h"

namespace containers {

TableUse::TableUse(runtime::Runtime& rt, const char* table) : data_(rt.data()) {
  if (!data_.used(table)) {
    data_.use(schema::tablePath(rt.vars().str("fipath"), table), table, xbase::OpenMode::Shared);
    opened_ = table;
  }
  area_ = &data_.area(table);
}

TableUse::~TableUse() {
  if (!opened_.empty()) data_.close(opened_);
}

AreaPlace::AreaPlace(xbase::WorkArea& area)
    : area_(area), order_(area.order()), eof_(area.eof()), recno_(area.recno()) {}

AreaPlace::~AreaPlace() {
  try {
    area_.setOrder(order_);
    if (!eof_ && recno_ >= 1 && recno_ <= area_.reccount()) {
      area_.go(recno_);
    } else {
      area_.goBottom();
      if (!area_.eof()) area_.skip(1);
    }
  } catch (...) {
    // Putting the pointer back is a courtesy; a failure here must not mask the caller's work.
  }
}

}  // namespace containers
