// The small helpers the container register's logic shares: a table opened for
// one operation (TableUse), an area's place kept (AreaPlace), SET DELETED for
// one operation (DeletedSetting), and names looked up by code in a lookup
// table (type, material, origin, supplier), found by seek in the table's code
// order and remembered, so that building a list over every container reads
// each lookup record at most once (CodeNames).
//
//   CodeNames mats(rt.data().area("material"), "MATLcd", [](auto& a) { return a.getString("material"); });
//   std::string name = mats.name(pots.getNumber("matlcd"));   // "" for 0 or a missing code
#pragma once

#include <functional>
#include <string>
#include <unordered_map>

#include "runtime/runtime.h"
#include "xbase/session.h"

namespace containers {

// The work area of `table`, opened shared from `fipath` when it is not open
// and closed again when this object goes away.
class TableUse {
 public:
  TableUse(runtime::Runtime& rt, const char* table);
  ~TableUse();
  TableUse(const TableUse&) = delete;
  TableUse& operator=(const TableUse&) = delete;
  xbase::WorkArea& operator*() { return *area_; }
  xbase::WorkArea* operator->() { return area_; }

 private:
  xbase::Session& data_;
  xbase::WorkArea* area_ = nullptr;
  std::string opened_;
};

// Puts an area's order and record pointer back when it goes out of scope.
class AreaPlace {
 public:
  explicit AreaPlace(xbase::WorkArea& area);
  ~AreaPlace();
  AreaPlace(const AreaPlace&) = delete;
  AreaPlace& operator=(const AreaPlace&) = delete;

 private:
  xbase::WorkArea& area_;
  std::string order_;
  bool eof_;
  uint32_t recno_;
};

// SET DELETED ON (`hidden`) or OFF for the length of one operation; the
// session's settings are put back when this object goes away.
class DeletedSetting {
 public:
  DeletedSetting(xbase::Session& session, bool hidden) : guard_(session) { session.deleted = hidden; }

 private:
  xbase::Session::SettingsGuard guard_;
};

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
// A date field's value; the empty date for anything else (.NULL.).
xbase::Date dateOf(const xbase::Value& value);
// STR(n,10): a 10-character right-aligned whole number, as the index keys hold it.
std::string str10(long long n);
// Pads or cuts `text` to `width` characters (the stored form of a C field).
std::string padTo(std::string text, size_t width);
// The stored width of a character field of `area`; `fallback` when absent.
size_t fieldWidth(const xbase::WorkArea& area, const std::string& field, size_t fallback);

}  // namespace containers
