// Layouts of the database tables that copying a plant from a master database
// needs beside the plant tables: `families` (family names and their codes; a
// plant's or genus's `familycd` is `ucode` followed by `famno` right-aligned
// in three characters) and `plantgrp` (the user's plant groups).
#include "schema/layout_dsl.h"

namespace schema::detail {

using namespace dsl;

void addMasterTables(std::vector<TableDef>& out) {
  const Folder db = Folder::Database;
  out.push_back(table("families", db, {C("family", 40), N("famno", 3), C("ucode", 1)},
                      {tag("family", "UPPER(family)"), tag("famno", "famno")}));
  out.push_back(table("plantgrp", db, {C("group", 9), C("groupdesc", 40)}, {tag("group", "group")}));
}

}  // namespace schema::detail
