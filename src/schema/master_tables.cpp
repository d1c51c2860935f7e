// Layout of the `families` table that copying a plant from a master database
// needs beside the plant tables: family names and their codes (a plant's or
// genus's `familycd` is `ucode` followed by `famno` right-aligned in three
// characters).
#include "schema/layout_dsl.h"

namespace schema::detail {

using namespace dsl;

void addMasterTables(std::vector<TableDef>& out) {
  const Folder db = Folder::Database;
  out.push_back(table("families", db, {C("family", 40), N("famno", 3), C("ucode", 1)},
                      {tag("family", "UPPER(family)"), tag("famno", "famno")}));
}

}  // namespace schema::detail
