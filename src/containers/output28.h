// The print cursor `output28` of the container register: one row per
// container that is not deleted, whatever the browser's filters, in the order
// of the `pots` index `potcd`. Columns, in this order:
//   potTypeDe C(40)  type description ("" when none or not found)
//   potcd     N(5)   container code
//   potde     C(50)  description
//   potsize   M      size
//   notes     M      notes
//   buydt     D      buy date
//   cost      N(10,2) total cost (wide enough for the 999999.99 the editor accepts)
//   cfrostproo C(20) (the frost-proof text; field names hold 10 characters) "Yes" for "Y", "No" for "N", "Dont Know" otherwise
//   qty       N(4)   quantity
//   origin    C(30)  origin name
//   material  C(30)  material name
//   suppname  C(50)  first name as stored (trailing blanks kept) then surname, each left out when empty
// Names are looked up by seek in potTypes/PotTypeNo, potorigs/origincd,
// material/MATLcd and gardener/grno, each code once.
#pragma once

#include <string>
#include <vector>

#include "containers/code_names.h"
#include "runtime/runtime.h"
#include "xbase/structure.h"

namespace containers {

// The cursor's fields, in column order.
const std::vector<xbase::FieldSpec>& output28Fields();

// The frost-proof text of a stored `frostproof` value.
std::string frostText(const std::string& frostproof);

// The looked-up columns of the register, shared with the profile cursor
// `outfile`: the four lookup tables of rt.data() in their code orders, each
// code seeked once; their orders and record pointers are put back when this
// object goes away.
class RegisterColumns {
 public:
  explicit RegisterColumns(xbase::Session& data);

  // The twelve columns above for the `pots` record `pots` stands on; the first
  // column is named `typeColumn`.
  std::vector<std::pair<std::string, xbase::Value>> row(const xbase::WorkArea& pots, const std::string& typeColumn);

 private:
  CodeNames types_, origins_, mats_, suppliers_;
};

// Creates `output28` afresh in rt.data() (closing an old one) and fills it.
// Returns the cursor, positioned on its first row.
xbase::WorkArea& buildOutput28(runtime::Runtime& rt);

}  // namespace containers
