// The plain list report; see list_report.h.
#include "reports/list_report.h"

namespace reports {

using namespace runtime::report;

// Builds a fresh layout on each call, 180 wide throughout: the title text takes 0 to 130 and the
// right-aligned date 130 to 180, while the single detail column `line` spans the full width.
Layout listReport(const std::string& name, const std::string& title) {
  Layout l;
  l.name = name;
  l.title.height = 12;
  l.title.items.push_back(textItem(title, 0, 0, 130, 8, Font{"DejaVu Sans", 13, true}));
  l.title.items.push_back(dateItem(130, 1, 50, Align::Right));
  l.detail = tableRow({{"line", 180}}, 4.5, Font{"DejaVu Sans Mono", 8});
  l.pageFooter.height = 7;
  l.pageFooter.items.push_back(textItem(name, 0, 2, 40, 4, Font{"DejaVu Sans", 7}));
  l.pageFooter.items.push_back(pageNumberItem(130, 2, 50));
  return l;
}

}  // namespace reports
