// Names looked up by code in a lookup table (type, material, origin,
// supplier), found by seek in the table's code order and remembered, so that
// building a list over every container reads each lookup record at most once;
// and a supplier's name as the `gardener` record holds it.
//
//   CodeNames mats(rt.data().area("material"), "MATLcd", [](auto& a) { return a.getString("material"); });
//   std::string name = mats.name(pots.getNumber("matlcd"));   // "" for 0 or a missing code
#pragma once

#include <functional>
#include <string>
#include <unordered_map>

#include "containers/table_scope.h"
#include "xbase/session.h"

namespace containers {

class CodeNames {
 public:
  using NameOf = std::function<std::string(const xbase::WorkArea&)>;
  // Sets `order` on `area` for the lookups; the area's order and record
  // pointer are put back when this object goes away.
  CodeNames(xbase::WorkArea& area, const std::string& order, NameOf nameOf);
  ~CodeNames();
  CodeNames(const CodeNames&) = delete;
  CodeNames& operator=(const CodeNames&) = delete;

  // The name for `code`: empty for code 0 and for a code without a record.
  const std::string& name(long long code);

 private:
  AreaPlace place_;
  xbase::WorkArea& area_;
  NameOf nameOf_;
  std::unordered_map<long long, std::string> names_;
};

// A supplier's name from the `gardener` record `area` stands on: the first
// name as stored (trailing blanks kept) then the surname, each left out when blank.
std::string gardenerName(const xbase::WorkArea& area);

}  // namespace containers
