// Draws a list row as usual, then the model's side text (PickListModel::
// kSideTextRole) right-aligned at the right edge of the view's visible part
// (the view must repaint when it scrolls sideways), in the warning colour when the
// model says so (kSideWarnRole). The container list's occupancy column.
#pragma once

#include <QStyledItemDelegate>

namespace screens {

class SideTextDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  // The colour of a side text that warns.
  static QColor warningColour();
};

}  // namespace screens
