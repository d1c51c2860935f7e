// The layout of report SURFBORD; see surfbord.h.
#include "reports/surfbord.h"

#include "xbase/error.h"
#include "xbase/session.h"
#include "xbase/text_case.h"

namespace reports {
namespace {

using namespace runtime::report;

// Prints one memo as a run of text lines. The row source splits the memo once, in its constructor,
// and the layout's single detail item then asks for each piece through the field `line`. The
// layout is built on first use and shared by later calls.
Layout build() {
  Layout l;
  l.name = "SURFBORD";
  l.title.height = 12;
  l.title.items.push_back(textItem("Surf Board", 0, 0, 120, 8, Font{"DejaVu Sans", 14, true}));
  l.title.items.push_back(dateItem(130, 1, 50, Align::Right));
  Item line = fieldItem("line", 0, 0, 180, 4.5, Font{"DejaVu Sans", 9});
  line.wrap = line.stretch = true;
  l.detail.height = 4.5;
  l.detail.items.push_back(line);
  l.pageFooter.height = 7;
  l.pageFooter.items.push_back(textItem("SURFBORD", 0, 2, 40, 4, Font{"DejaVu Sans", 7}));
  l.pageFooter.items.push_back(pageNumberItem(130, 2, 50));
  return l;
}

}  // namespace

const Layout& surfbord() {
  static const Layout layout = build();
  return layout;
}

SurfboardLines::SurfboardLines(xbase::WorkArea& prtsurf) {
  prtsurf.goTop();
  // This is a copy, so moving the cursor after construction does not change the rows.
  const std::string text = prtsurf.getString("surfdata");
  std::string line;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '\r' && c != '\n') {
      line += c;
      continue;
    }
    lines_.push_back(line);
    line.clear();
    // Takes CR LF as one line end: without the skip, "a\r\nb" would give an extra empty line
    // between "a" and "b".
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
  }
  // Runs even with nothing collected, so "a\n" gives "a" and an empty line.
  lines_.push_back(line);
}

xbase::Value SurfboardLines::value(const std::string& field) const {
  if (xbase::upperAscii(field) != "LINE") throw xbase::Error(xbase::kVariableNotFound, "Variable '" + field + "' is not found");
  return xbase::Value(atEnd() ? std::string() : lines_[pos_]);
}

}  // namespace reports
