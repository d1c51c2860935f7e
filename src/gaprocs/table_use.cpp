// A table used for one operation; see table_use.h.
#include "gaprocs/table_use.h"

#include "schema/tables.h"

namespace gaprocs {

TableUse::TableUse(runtime::Runtime& rt, const std::string& dir, const std::string& table, const std::string& order)
    : s_(rt.data()), alias_(table) {
  if (s_.used(table)) {
    area_ = &s_.area(table);
    order_ = area_->order();
    recno_ = area_->recno();
  } else {
    area_ = &s_.use(schema::tablePath(dir, table), table, xbase::OpenMode::Shared);
    opened_ = true;
  }
  if (!order.empty()) area_->setOrder(order);
}

TableUse::~TableUse() {
  if (opened_) {
    s_.close(alias_);
    return;
  }
  try {
    area_->setOrder(order_);
    if (recno_ >= 1 && recno_ <= area_->reccount()) area_->go(recno_);
  } catch (...) {
    // Putting the place back is a courtesy; it must not hide the caller's work.
  }
}

}  // namespace gaprocs
