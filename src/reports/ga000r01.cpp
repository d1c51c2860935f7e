// The printed help text; see ga000r01.h.
#include "reports/ga000r01.h"

namespace reports {
namespace {

using namespace runtime::report;

Layout build() {
  Layout l;
  l.name = "GA000R01";
  l.orientation = Orientation::Portrait;
  // In millimetres, A4's 210 less two margins of 18 leaves 174, the width of the heading, rule and
  // text; change them together.
  l.marginLeft = l.marginRight = 18;
  l.marginTop = l.marginBottom = 15;

  l.detail.height = 20;
  Item topic = fieldItem("helptopic", 0, 0, 174, 8, Font{"DejaVu Sans", 13, true});
  l.detail.items.push_back(topic);
  Item rule;
  rule.kind = Item::Kind::Line;
  rule.y = 10;
  rule.width = 174;
  l.detail.items.push_back(rule);
  Item text = fieldItem("helpdets", 0, 13, 174, 6, Font{"DejaVu Sans", 10});
  // The 6 mm are only a starting height; the text grows from there, so it stays the lowest item of
  // the band.
  text.wrap = text.stretch = true;
  l.detail.items.push_back(text);

  l.pageFooter.height = 7;
  l.pageFooter.items.push_back(textItem("GA000R01", 0, 2, 40, 4, Font{"DejaVu Sans", 7}));
  l.pageFooter.items.push_back(dateItem(60, 2, 54, Align::Center));
  l.pageFooter.items.push_back(pageNumberItem(124, 2, 50));
  return l;
}

}  // namespace

const Layout& ga000r01() {
  // Built on the first call and kept, so the returned reference stays valid.
  static const Layout layout = build();
  return layout;
}

}  // namespace reports
