// A report layout written in code: page, bands and the items in them, in
// millimetres from the band's top left corner. Concrete layouts (GA628R01, ...)
// live in src/reports/ and build one of these.
//
//   Layout l;
//   l.name = "GA628R01";
//   l.orientation = Orientation::Landscape;
//   l.pageHeader = tableHeader({{"Code", 15}, {"Description", 60}}, 6);
//   l.detail = tableRow({{"potcd", 15, Align::Right}, {"potde", 60}}, 5);
//   l.pageFooter.height = 8;
//   l.pageFooter.items.push_back(pageNumberItem(0, 2, 40));
//
// Text is Windows-1252 (std::string), as everywhere in the program.
// Bands print in this order: title (top of the first page, or a page of its
// own), page header (every page), group headers, detail (one per row), group
// footers, summary (after the last row), page footer (bottom of every page).
// A detail band whose stretching items grow taller than the room left on the
// page moves whole to the next page.
#pragma once

#include <QPageLayout>
#include <QPageSize>
#include <functional>
#include <string>
#include <vector>

#include "xbase/date.h"
#include "xbase/value.h"

namespace runtime::report {

class ReportSource;

enum class Orientation { Portrait, Landscape };
enum class Align { Left, Center, Right };

struct Font {
  Font(std::string family = "DejaVu Sans", double pointSize = 9, bool bold = false, bool italic = false,
       bool underline = false)
      : family(std::move(family)), pointSize(pointSize), bold(bold), italic(italic), underline(underline) {}
  std::string family;
  double pointSize;
  bool bold;
  bool italic;
  bool underline;
};

// What an expression may read besides the row: the page and the print date.
struct PageContext {
  int page = 1;          // 1-based
  int pageCount = 1;     // pages of the whole report
  xbase::Date date;      // the print date
  xbase::DateFormat dateFormat = xbase::DateFormat::British;
};

// Computes an item's text (Windows-1252) from the current row and the page.
using Expression = std::function<std::string(const ReportSource& row, const PageContext& page)>;

struct Item {
  enum class Kind { Text, Image, Line, Box };
  Kind kind = Kind::Text;
  double x = 0, y = 0, width = 0, height = 0;   // mm inside the band; a Line goes from (x,y) to (x+width, y+height)

  // Text items: the first of `expression`, `field`, `text` that is set gives the text.
  std::string text;           // literal text
  std::string field;          // field of the source: its value as text (below)
  Expression expression;
  Font font;
  Align align = Align::Left;   // text starts at the item's top edge
  bool wrap = false;          // break long text into lines inside the width
  bool stretch = false;       // with wrap: grow downward to hold all lines (memo fields); the band grows too
  int decimals = -1;          // numbers: decimals shown; -1 = the field's own (or as needed)
  bool blankZero = false;     // numbers: print nothing for 0
  // Image items: `field` or `expression` gives a file path; the picture is
  // scaled into the rectangle keeping its proportions. A missing file draws nothing.
  double penWidth = 0.2;      // Line and Box, mm
};

struct Band {
  double height = 0;          // mm; 0 = the band is absent
  std::vector<Item> items;
  bool empty() const { return height <= 0 && items.empty(); }
};

// Rows are grouped while the key stays the same; a group header prints before
// the first row of a group and the footer after its last row.
struct Group {
  Expression key;             // or:
  std::string keyField;
  Band header;
  Band footer;
  bool newPage = false;       // each group starts on a new page
};

struct Layout {
  std::string name;                                       // "GA628R01"
  QPageSize::PageSizeId pageSize = QPageSize::A4;
  Orientation orientation = Orientation::Portrait;
  double marginLeft = 15, marginTop = 12, marginRight = 15, marginBottom = 12;  // mm
  Band title;
  Band pageHeader;
  std::vector<Group> groups;  // outermost first
  Band detail;
  Band summary;
  Band pageFooter;
  bool titleOnOwnPage = false;
};

inline Font boldFont() { return Font("DejaVu Sans", 9, true); }

// Helpers for the common tabular shape.
struct Column {
  Column(std::string source = {}, double width = 20, Align align = Align::Left, bool stretch = false,
         int decimals = -1)
      : source(std::move(source)), width(width), align(align), stretch(stretch), decimals(decimals) {}
  std::string source;         // a field name (detail) or a caption (header)
  double width;               // mm
  Align align;
  bool stretch;               // detail: wrap and grow (memo fields)
  int decimals;               // detail: numbers' decimals; -1 = the field's own
  Expression expression;      // detail: overrides `source` when set
};
// A row of captions, left to right from x = 0, bold, with a rule under them.
Band tableHeader(const std::vector<Column>& columns, double height, Font font = boldFont());
// A row of fields, left to right from x = 0, with 1 mm between columns.
Band tableRow(const std::vector<Column>& columns, double height, Font font = {});
// "Page N of M" (or "Page N" when `ofPages` is false).
Item pageNumberItem(double x, double y, double width, bool ofPages = true, Align align = Align::Right);
// The print date in the session's date format.
Item dateItem(double x, double y, double width, Align align = Align::Left);
Item textItem(std::string text, double x, double y, double width, double height, Font font = {});
Item fieldItem(std::string field, double x, double y, double width, double height, Font font = {});

// The text of a value as a report prints it: characters with trailing blanks
// cut; numbers with `decimals` decimals (-1: as few as the value needs, up to 6);
// dates and date-times in `format` (blank when empty); logicals ".T." / ".F.";
// Null as "";  Memo text keeps its line breaks.
std::string valueText(const xbase::Value& value, int decimals, xbase::DateFormat format);

}  // namespace runtime::report
