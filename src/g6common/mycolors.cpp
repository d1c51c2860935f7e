// Reading colour scheme 1 of mycolors.
#include "g6common/mycolors.h"

#include <algorithm>
#include <string>

#include "gaprocs/table_use.h"

namespace g6common {

// Finds the record with key 1 and builds four colours from its numbered red, green and blue
// fields.
std::optional<ColourScheme> colourScheme(runtime::Runtime& rt) {
  gaprocs::TableUse mycolors(rt, "", "mycolors", "schemeno");
  xbase::WorkArea& area = *mycolors;
  if (!area.seek(xbase::Value(1))) return std::nullopt;
  auto colour = [&](char n) {
    auto part = [&](const char* c) {
      // Letter and digit form the field name, such as `r2`. Clamping turns 300 into 255, keeping
      // the colour valid.
      return std::clamp(static_cast<int>(area.getNumber(std::string(c) + n)), 0, 255);
    };
    return QColor(part("r"), part("g"), part("b"));
  };
  return ColourScheme{colour('1'), colour('2'), colour('3'), colour('4')};
}

}  // namespace g6common
