// Table state held for the length of one operation of the container
// register's logic: a table opened for it (TableUse), an area's order and
// record pointer put back after it (AreaPlace), and SET DELETED for it
// (DeletedSetting). Each puts things back when it goes out of scope.
//
//   TableUse pots(rt, "pots");            // opened shared from fipath when not open
//   AreaPlace place(*pots);               // order and pointer put back at the end
//   DeletedSetting hidden(rt.data(), true);
#pragma once

#include <cstdint>
#include <string>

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

}  // namespace containers
