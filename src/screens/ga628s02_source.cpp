// The pot profile editor's source buttons: "Get" opens the supplier and
// gardener chooser GA628S03 and shows the newly chosen source; "+" puts the
// source's name and address into `ftext` and shows them in the memo editor
// GA100S54.
#include "containers/source_profiles.h"
#include "runtime/text.h"
#include "screens/ga100s54.h"
#include "screens/ga628s02.h"
#include "screens/ga628s03.h"

namespace screens {

void GA628S02::onGetSupplier() {
  const long long before = rt().vars().integer("supplierCD", 0);
  {
    GA628S03 chooser(rt());
    if (chooser.start()) runChild(chooser);
  }
  // Closed from a profile editor with a right click or a wheel turn on its "Close".
  if (closeForChildFlags()) return;
  if (rt().vars().integer("supplierCD", 0) != before) showSupplier();
}

void GA628S02::onSupplierAddress() {
  const long long supplierCD = rt().vars().integer("supplierCD", 0);
  if (supplierCD == 0) return;
  const std::optional<std::string> text = containers::supplierAddress(rt(), supplierCD);
  if (!text) {
    rt().messages().show("ERROR: Not found in GARDENER", "Warning", runtime::MsgIcon::Question,
                         runtime::MsgButtons::Ok);
    return;
  }
  rt().vars().set("ftext", xbase::Value(*text));
  showSupplierDetails(*this, rt());
  closeForChildFlags();
}

}  // namespace screens
