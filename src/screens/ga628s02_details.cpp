// The pot profile editor's "+" of the source: the supplier's name and address
// shown in the memo editor GA100S54, read only in effect (nothing typed there
// is kept).
#include "containers/table_scope.h"
#include "screens/ga100s54.h"
#include "screens/ga628s02.h"
#include "xbase/text_case.h"

namespace screens {

void GA628S02::onSupplierDetails() {
  const long long supplierCD = rt().vars().integer("supplierCD", 0);
  if (supplierCD == 0) return;
  containers::TableUse gardener(rt(), "gardener");
  containers::AreaPlace place(*gardener);
  gardener->setOrder("grno");
  if (!gardener->seek(xbase::Value(static_cast<double>(supplierCD)))) {
    rt().messages().show("ERROR: Not found in GARDENER", "Warning", runtime::MsgIcon::Question,
                         runtime::MsgButtons::Ok);
    return;
  }
  const auto field = [&](const char* name) { return gardener->getString(name); };
  const auto filled = [](const std::string& s) { return !xbase::trimRight(s).empty(); };
  std::string text;
  for (const char* name : {"firstname", "surname"})
    if (filled(field(name))) text += field(name);
  for (const char* name : {"addr1", "addr2", "addr3", "addr4"})
    if (filled(field(name))) text += "\r" + field(name);
  if (filled(field("postcode"))) text += "\rPostcode/Zipcode: " + field("postcode");
  if (filled(field("country"))) text += "\r" + field("country");
  if (filled(field("phone"))) text += "\rPhone: " + field("phone");
  rt().vars().set("ftext", xbase::Value(text));
  showSupplierDetails(*this, rt());
}

}  // namespace screens
