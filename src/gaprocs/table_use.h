// A table used for one operation, as the suite's library operations use their
// tables: a table already open under its alias is used as it is and left open
// (its order and record pointer put back afterwards); a closed one is opened
// shared and closed again when this object goes away.
//
//   gaprocs::TableUse formposn(rt, "", "formposn", "UCDxFNM");   // "" = the current folder
//   if (formposn->seek(key)) ...
#pragma once

#include <string>

#include "runtime/runtime.h"
#include "xbase/session.h"

namespace gaprocs {

class TableUse {
 public:
  // `dir` is the folder of the table's file ("" for the current folder); the
  // area is set to `order` when one is given. Engine errors pass through.
  TableUse(runtime::Runtime& rt, const std::string& dir, const std::string& table, const std::string& order = {});
  ~TableUse();
  TableUse(const TableUse&) = delete;
  TableUse& operator=(const TableUse&) = delete;

  xbase::WorkArea& operator*() { return *area_; }
  xbase::WorkArea* operator->() { return area_; }

 private:
  xbase::Session& s_;
  xbase::WorkArea* area_ = nullptr;
  std::string alias_;
  bool opened_ = false;
  std::string order_;
  uint32_t recno_ = 0;
};

}  // namespace gaprocs
