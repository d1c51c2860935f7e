// Reading colour scheme 1 of mycolors.
#include "g6common/mycolors.h"

#include <algorithm>
#include <string>

#include "schema/tables.h"
#include "xbase/session.h"

namespace g6common {

std::optional<ColourScheme> colourScheme(runtime::Runtime& rt) {
  xbase::Session& s = rt.data();
  const bool wasOpen = s.used("mycolors");
  xbase::WorkArea& area = wasOpen ? s.area("mycolors")
                                  : s.use(schema::tablePath("", "mycolors"), "mycolors", xbase::OpenMode::Shared);
  struct Close {
    xbase::Session& s;
    bool close;
    ~Close() {
      if (close) s.close("mycolors");
    }
  } closer{s, !wasOpen};
  area.setOrder("schemeno");
  if (!area.seek(xbase::Value(1))) return std::nullopt;
  auto colour = [&](char n) {
    auto part = [&](const char* c) {
      return std::clamp(static_cast<int>(area.getNumber(std::string(c) + n)), 0, 255);
    };
    return QColor(part("r"), part("g"), part("b"));
  };
  return ColourScheme{colour('1'), colour('2'), colour('3'), colour('4')};
}

}  // namespace g6common
