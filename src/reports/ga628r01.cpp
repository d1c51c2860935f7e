// The layout of report GA628R01; see ga628r01.h.
#include "reports/ga628r01.h"

#include "runtime/report_source.h"

namespace reports {
namespace {

using namespace runtime::report;

// A stored text with its trailing blanks cut and runs of blanks made one
// (the supplier name holds the first name with its padding before the surname).
std::string squeezed(const xbase::Value& value) {
  std::string in = value.asString(), out;
  for (char c : in) {
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += c;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::string labelled(const char* label, const xbase::Value& value) {
  std::string text = value.asString();
  while (!text.empty() && (text.back() == ' ' || text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text.empty() ? std::string() : std::string(label) + text;
}

// `shown`: the list as the browser shows it, the quantity column giving the
// items in use today against the quantity ("3 / 4").
Layout build(bool shown) {
  Layout l;
  l.name = "GA628R01";
  l.orientation = Orientation::Landscape;
  l.marginLeft = l.marginRight = 12;
  l.marginTop = l.marginBottom = 10;

  l.title.height = 12;
  l.title.items.push_back(textItem(shown ? "Container Register (as listed)" : "Container Register", 0, 0, 150, 8,
                                   Font{"DejaVu Sans", 14, true}));
  Item printed = dateItem(200, 1, 73, Align::Right);
  l.title.items.push_back(printed);

  // Widths in mm fill the 273 mm between the margins (1 mm between columns).
  const double deWidth = shown ? 44 : 52, qtyWidth = shown ? 18 : 10;
  const std::vector<Column> captions = {
      {"Code", 12, Align::Right}, {"Description", deWidth}, {"Type", 32},    {"Material", 26},
      {shown ? "In use/Qty" : "Qty", qtyWidth, Align::Right},  {"Cost", 18, Align::Right}, {"Bought", 21, Align::Center},
      {"Frost-proof", 19},        {"Origin", 30},      {"Supplier", 44},
  };
  const Font headFont{"DejaVu Sans", 8, true}, rowFont{"DejaVu Sans", 8};
  l.pageHeader = tableHeader(captions, 6, headFont);

  std::vector<Column> row = {
      {"potcd", 12, Align::Right}, {"potde", deWidth},  {"potTypeDe", 32}, {"material", 26},
      {shown ? "inuse" : "qty", qtyWidth, Align::Right},   {"cost", 18, Align::Right, false, 2}, {"buydt", 21, Align::Center},
      {"cfrostproo", 19},          {"origin", 30}, {"suppname", 44},
  };
  row.back().expression = [](const ReportSource& r, const PageContext&) { return squeezed(r.value("suppname")); };
  l.detail = tableRow(row, 5, rowFont);
  l.detail.height = 10;

  Item size;
  size.x = 13, size.y = 5, size.width = 90, size.height = 4.5;
  size.font.pointSize = 7;
  size.wrap = size.stretch = true;
  size.expression = [](const ReportSource& r, const PageContext&) { return labelled("Size: ", r.value("potsize")); };
  l.detail.items.push_back(size);
  Item notes = size;
  notes.x = 105, notes.width = 168;
  notes.expression = [](const ReportSource& r, const PageContext&) { return labelled("Notes: ", r.value("notes")); };
  l.detail.items.push_back(notes);

  l.pageFooter.height = 7;
  l.pageFooter.items.push_back(textItem("GA628R01", 0, 2, 40, 4, Font{"DejaVu Sans", 7}));
  l.pageFooter.items.push_back(pageNumberItem(200, 2, 73));
  return l;
}

}  // namespace

const Layout& ga628r01() {
  static const Layout layout = build(false);
  return layout;
}

const Layout& ga628r01Shown() {
  static const Layout layout = build(true);
  return layout;
}

}  // namespace reports
