// A picking list as plain rows for comparing in tests: every cell as text,
// numbers as whole numbers, logicals as T and F.
#pragma once

#include <string>
#include <vector>

#include "runtime/variables.h"

namespace testsupport {

using Rows = std::vector<std::vector<std::string>>;

inline Rows rowsOf(const runtime::Array& a) {
  Rows out;
  for (int r = 1; r <= a.rows(); ++r) {
    std::vector<std::string> row;
    for (int c = 1; c <= a.cols(); ++c) {
      const xbase::Value& v = a.at(r, c);
      if (v.type() == xbase::ValueType::Number) row.push_back(std::to_string(v.asInt()));
      else if (v.type() == xbase::ValueType::Logical) row.push_back(v.logical() ? "T" : "F");
      else row.push_back(v.asString());
    }
    out.push_back(row);
  }
  return out;
}

}  // namespace testsupport
