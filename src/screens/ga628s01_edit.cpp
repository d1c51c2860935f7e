// The container browser's way into the pot profile editor: "ADD a new
// Container" opens GA628S02 for adding with the type filter's type, both
// "Edit" buttons open it for changing the selected container; on return the
// container list is rebuilt and the new or edited container shown.
#include "screens/ga628s01.h"
#include "screens/ga628s02.h"

namespace screens {

void GA628S01::onAdd() {
  xbase::WorkArea& pots = rt().data().area("pots");
  const uint32_t before = pots.reccount();
  {
    GA628S02 editor(rt(), true, {}, chosenType());
    if (editor.start()) runChild(editor);
  }
  if (closeForChildFlags()) return;
  refreshLots();
  fillBm();
  const uint32_t last = pots.reccount();
  if (last != before + 1) return;
  // The new container is the last record in record order; the filters may leave it out.
  const runtime::Array& bm = rt().vars().array("BM");
  for (int row = 1; row <= bm.rows(); ++row) {
    if (!containers::isNoneRow(bm, row) && bm.at(row, 2).asInt() == static_cast<long long>(last)) {
      showRow(row);
      return;
    }
  }
}

void GA628S01::onEdit() { editSelected({}); }

void GA628S01::editSelected(const std::function<void(GA628S02&)>& whenOpen) {
  if (!photoGuardAllows()) return;
  const int row = selectedRow();
  const runtime::Array& bm = rt().vars().array("BM");
  if (row < 1 || row > bm.rows() || containers::isNoneRow(bm, row)) return;
  rt().data().area("pots").go(static_cast<uint32_t>(bm.at(row, 2).asInt()));
  {
    GA628S02 editor(rt(), false, shownPicture(), 0);
    if (editor.start()) {
      if (whenOpen) whenOpen(editor);
      runChild(editor);
    }
  }
  if (closeForChildFlags()) return;
  refreshLots();
  fillBm();
  const int shown = selectedRow();
  showRow(shown >= 1 ? shown : 1);
}

}  // namespace screens
