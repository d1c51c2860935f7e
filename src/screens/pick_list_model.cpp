// The list model over a picking-list array; see pick_list_model.h.
#include "screens/pick_list_model.h"

#include "runtime/text.h"

namespace screens {

// Serves array rows to a view on demand, turning the model's 0-based rows into the array's 1-based
// ones. The array and the side-text function are each swapped inside a model reset, so the view
// discards what it has read.
void PickListModel::setList(const runtime::Array* list) {
  beginResetModel();
  list_ = list;
  endResetModel();
}

void PickListModel::setSideText(SideFn side) {
  beginResetModel();
  side_ = std::move(side);
  endResetModel();
}

int PickListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() || !list_ ? 0 : list_->rows();
}

QVariant PickListModel::data(const QModelIndex& index, int role) const {
  // Checked against the array's present size, which may have shrunk since the index was made.
  if (!list_ || !index.isValid() || index.row() >= list_->rows()) return {};
  if ((role == kSideTextRole || role == kSideWarnRole) && side_) {
    SideText side = side_(index.row() + 1);
    return role == kSideTextRole ? QVariant(side.text) : QVariant(side.warn);
  }
  if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) return {};
  return runtime::toQt(list_->at(index.row() + 1, 1).asString());
}

}  // namespace screens
