// The container browser's history panel and its way into the container types
// editor: the `HST` list (HSTx) rebuilt on every selection of a container row,
// the edit-type and add-type picture buttons opening GA628S05, and the type
// list rebuilt (or the browser closed) when the editor returns.
#include <QComboBox>
#include <QListView>

#include "containers/history.h"
#include "screens/ga628s01.h"
#include "screens/ga628s05.h"

namespace screens {

using runtime::MsgButtons;
using runtime::MsgIcon;

void GA628S01::showHistory(bool noneRow) {
  runtime::Array hst = noneRow ? containers::noHistory() : containers::fillHistory(rt());
  const int rows = hst.rows();
  hstModel_->setList(nullptr);
  rt().vars().setArray("HST", std::move(hst));
  hstModel_->setList(&rt().vars().array("HST"));
  hstList_->setCurrentIndex(hstModel_->index(rows - 1));   // the last row
}

void GA628S01::onEditType() {
  const int row = typeList_->currentIndex() + 1;
  if (row <= 1 || row > potTypes_.rows()) {
    rt().messages().show("Select a Container Type for editing", "Information", MsgIcon::Question, MsgButtons::Ok, 1,
                         500);
    return;
  }
  // Every container of the type counts, whatever the material filter.
  const int count = containers::countOfType(rt(), potTypes_.at(row, 2).asInt());
  rt().data().area("potTypes").go(static_cast<uint32_t>(potTypes_.at(row, 3).asInt()));
  {
    GA628S05 editor(rt(), false, count);
    if (editor.start()) runChild(editor);
  }
  afterTypeEditor();
}

void GA628S01::onAddType() {
  {
    GA628S05 editor(rt(), true);
    if (editor.start()) runChild(editor);
  }
  afterTypeEditor();
}

void GA628S01::afterTypeEditor() {
  if (closeForChildFlags()) return;
  refreshLots();   // a type's new name is searched for
  fillTypes();   // a row beyond the end of the new list becomes row 1, "All"
}

}  // namespace screens
