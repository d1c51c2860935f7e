// The pot profile editor's picking lists; see pot_profile_lists.h.
#include "containers/pot_profile_lists.h"

#include <cmath>
#include <utility>
#include <vector>

#include "containers/table_scope.h"

namespace containers {
namespace {

struct ListSource {
  const char* table;
  const char* order;
  const char* nameField;
  const char* codeField;
  const char* placeholder;   // the row of an empty table, or nullptr for an empty list
};

// Rows are gathered in a vector first because the array needs its row count when it is created,
// and that is known only after the walk. The inner block ends the table use before the array is
// built.
runtime::Array readList(runtime::Runtime& rt, const ListSource& s) {
  xbase::Session& data = rt.data();
  DeletedSetting hidden(data, true);
  std::vector<std::pair<std::string, long long>> rows;
  {
    TableUse table(rt, s.table);
    xbase::WorkArea& area = *table;
    AreaPlace place(area);
    area.setOrder(s.order);
    for (area.goTop(); !area.eof(); area.skip())
      rows.emplace_back(area.getString(s.nameField), std::llround(area.getNumber(s.codeField)));
  }
  // The placeholder carries code 0, the value a profile uses for "none", so choosing it stores no
  // real code.
  if (rows.empty() && s.placeholder) rows.emplace_back(s.placeholder, 0);
  runtime::Array list(static_cast<int>(rows.size()), 2);
  for (size_t i = 0; i < rows.size(); ++i) {
    list.at(static_cast<int>(i) + 1, 1) = xbase::Value(rows[i].first);
    list.at(static_cast<int>(i) + 1, 2) = xbase::Value(rows[i].second);
  }
  return list;
}

}  // namespace

runtime::Array editorOrigins(runtime::Runtime& rt) {
  return readList(rt, {"potorigs", "origin", "origin", "origincd", "Use the program Setup>GA646 to add Origins"});
}

// Walks the `MATLcd` order, by code, whereas fillMats lists the same table by name.
runtime::Array editorMaterials(runtime::Runtime& rt) {
  return readList(rt, {"material", "MATLcd", "material", "matlcd", "Use the program Setup>GA645 to add Materials"});
}

// Without a placeholder, an empty table gives a list of zero rows. There is no "All" row either,
// since a profile needs one actual type and checkProfile refuses 0.
runtime::Array editorTypes(runtime::Runtime& rt) {
  return readList(rt, {"potTypes", "potTypeDe", "potTypeDe", "potTypeNo", nullptr});
}

}  // namespace containers
