// The print cursor `outfile` of one container profile, made from the stored
// `pots` record (never from the screen). Columns, in this order:
//   pottypede  C(40)   type description ("" when none or not found)
//   potcd      N(5)    container code
//   potde      C(50)   description
//   potsize    M       size
//   notes      M       notes
//   buydt      D       buy date
//   cost       N(10,2) total cost (wide enough for the 999999.99 the editor accepts)
//   cfrostproo C(20)   (field names hold 10 characters) "Yes" for "Y", "No" for "N", "Dont Know" otherwise
//   qty        N(4)    quantity
//   origin     C(30)   origin name
//   material   C(30)   material name
//   suppname   C(50)   first name as stored then surname, each left out when empty
//   photoloc   M       the picture path the browser showed
//   filename   M       with the photo: trimmed picfname, ".", trimmed picftype
//   MemoBin    M       with the photo: the picture file's bytes (binary, no code-page translation)
// The first twelve columns are those of `output28` (containers/output28.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/runtime.h"
#include "xbase/structure.h"

namespace containers {

const std::vector<xbase::FieldSpec>& outfileFields();

// Creates `outfile` afresh in rt.data() (closing an old one) with the one row
// of `pots` record `recnum`; `potpicture` (the picture path in the program's
// text, Windows-1252) goes into `photoloc`. With
// `withPhoto`, `filename` and `MemoBin` are filled (MemoBin stays empty when
// the picture file cannot be read). Returns the cursor on its row.
xbase::WorkArea& buildOutfile(runtime::Runtime& rt, uint32_t recnum, const std::string& potpicture,
                              bool withPhoto);

}  // namespace containers
