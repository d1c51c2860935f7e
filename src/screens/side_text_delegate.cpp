// The list delegate that draws a right-aligned side text; see side_text_delegate.h.
#include "screens/side_text_delegate.h"

#include <QAbstractItemView>
#include <QPainter>
#include <algorithm>

#include "screens/pick_list_model.h"

namespace screens {

QColor SideTextDelegate::warningColour() { return QColor(0xC0, 0x00, 0x00); }

void SideTextDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyledItemDelegate::paint(painter, option, index);
  const QString side = index.data(PickListModel::kSideTextRole).toString();
  if (side.isEmpty()) return;
  painter->save();
  const bool selected = option.state & QStyle::State_Selected;
  const QPalette::ColorRole text = selected ? QPalette::HighlightedText : QPalette::Text;
  painter->setPen(index.data(PickListModel::kSideWarnRole).toBool() ? warningColour() : option.palette.color(text));
  if (index.data(PickListModel::kSideWarnRole).toBool()) {
    QFont bold = option.font;
    bold.setBold(true);
    painter->setFont(bold);
  } else {
    painter->setFont(option.font);
  }
  // At the right edge of what the view shows (a row text may run on beyond
  // it), over a backdrop so that the row text does not run under the numbers.
  QRect area = option.rect.adjusted(0, 0, -4, 0);
  if (auto* view = qobject_cast<const QAbstractItemView*>(option.widget))
    area.setRight(std::min(area.right(), view->viewport()->width() - 5));
  const int width = painter->fontMetrics().horizontalAdvance(side) + 8;
  const QRect box(area.right() - width + 1, area.top(), width, area.height());
  painter->fillRect(box, selected ? option.palette.highlight() : option.palette.base());
  painter->drawText(area, Qt::AlignRight | Qt::AlignVCenter, side);
  painter->restore();
}

}  // namespace screens
