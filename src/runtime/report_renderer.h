// Renders a report layout over a row source to a paged device: a QPrinter
// (printer, preview) or a QPdfWriter. Text is drawn as text, so a PDF holds
// real, searchable text.
//
// Two passes: the first lays every band out on pages (stretching items measured
// with the device's metrics) and counts the pages; the second paints them, so
// that "Page N of M" knows M.
#pragma once

#include <QPagedPaintDevice>
#include <string>

#include "runtime/report_layout.h"
#include "runtime/report_source.h"

namespace runtime::report {

struct RenderOptions {
  xbase::DateFormat dateFormat = xbase::DateFormat::British;
  xbase::Date date = xbase::Date::today();    // the print date
  int fromPage = 0, toPage = 0;               // 1-based page range to paint; 0 = all
};

class ReportRenderer {
 public:
  // Sets the device's page layout from the layout, walks the source from its
  // first row and paints every page. Returns the number of pages of the report,
  // or 0 when the device cannot be painted on (a PDF path that cannot be
  // written, a printer that is not ready). An empty source still gives one
  // page with the title, headers and footers.
  static int render(const Layout& layout, ReportSource& source, QPagedPaintDevice& device,
                    const RenderOptions& options = {});

  // The page layout (size, orientation, margins) that `layout` asks for.
  static QPageLayout pageLayout(const Layout& layout);
};

}  // namespace runtime::report
