// Cached code-to-name lookups by seek; see code_names.h.
#include "containers/code_names.h"

#include "containers/field_text.h"

namespace containers {

// `place_` is declared first, so it notes the area's order and record before the body sets the
// lookup order.
CodeNames::CodeNames(xbase::WorkArea& area, const std::string& order, NameOf nameOf)
    : place_(area), area_(area), nameOf_(std::move(nameOf)) {
  area_.setOrder(order);
}

CodeNames::~CodeNames() = default;

const std::string& CodeNames::name(long long code) {
  static const std::string kNone;
  if (code == 0) return kNone;
  auto it = names_.find(code);
  if (it != names_.end()) return it->second;
  std::string found;
  if (area_.seek(xbase::Value(static_cast<double>(code)))) found = nameOf_(area_);
  // A code without a record is remembered with an empty name, so it is not sought again. The
  // returned reference survives later insertions, as unordered_map does not move its elements.
  return names_.emplace(code, std::move(found)).first->second;
}

std::string gardenerName(const xbase::WorkArea& area) {
  const std::string first = area.getString("firstname"), sur = area.getString("surname");
  std::string name;
  // The stored trailing blanks are what separates the two names.
  if (!xbase::trimRight(first).empty()) name += first;
  if (!xbase::trimRight(sur).empty()) name += sur;
  return name;
}

}  // namespace containers
