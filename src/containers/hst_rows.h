// The rows of a history list (the browser's history panel and the usage
// history screen) as the builders collect them, and the picking list they
// become: column 1 the text shown, 2 the event's record number, 3 the sort key.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "runtime/variables.h"

namespace containers {

struct HstRow {
  std::string text;
  uint32_t recno;
  std::string key;
};

// The picking list of `rows` (a vector or deque of HstRow) in their order;
// the rows' strings are moved into it.
template <class Rows>
runtime::Array hstArray(Rows& rows) {
  runtime::Array hst(static_cast<int>(rows.size()), 3);
  int r = 0;
  for (HstRow& row : rows) {
    ++r;
    hst.at(r, 1) = xbase::Value(std::move(row.text));
    hst.at(r, 2) = xbase::Value(row.recno);
    hst.at(r, 3) = xbase::Value(std::move(row.key));
  }
  return hst;
}

}  // namespace containers
