// The three ways out for a report: preview on the screen, print after the
// printer dialog, and a PDF file. Preview and the printer dialog run through
// the ScreenRunner, so a test can drive them or give a canned answer:
//
//   ReportOutput out(rt.screens());
//   out.preview(ga628r01(), source);                 // a print preview window ("GA628R01")
//   if (!out.print(ga628r01(), source)) ...          // false: the dialog was cancelled
//   out.writePdf(ga628r01(), source, "/tmp/pots.pdf");
//
// The preview window is a QDialog with objectName "preview" + layout name
// holding a QPrintPreviewWidget named "previewWidget"; the printer dialog is a
// QPrintDialog named "printDialog" whose printer() a test may point at a PDF file.
#pragma once

#include <QString>
#include <memory>

#include "runtime/report_renderer.h"

class QPrinter;

namespace runtime {

class ScreenRunner;

namespace report {

class ReportOutput {
 public:
  explicit ReportOutput(ScreenRunner& screens, RenderOptions options = {})
      : screens_(screens), options_(options) {}

  // Shows the report in a modal print preview window (with its own print
  // button) and returns when the window closes.
  void preview(const Layout& layout, ReportSource& source);
  // Shows the printer dialog; when accepted, prints the report to the chosen
  // printer and returns true. Cancelled: nothing is printed, false. A chosen
  // printer that cannot be printed on is the run-time's error 125 "Printer is
  // not ready" (an xbase::Error, for the error trap).
  bool print(const Layout& layout, ReportSource& source);
  // Writes the report as a PDF file (replacing it); returns the page count,
  // or 0 when the file cannot be written.
  int writePdf(const Layout& layout, ReportSource& source, const QString& path);

  // Pages painted by the last preview, print or PDF (for callers and tests).
  int lastPageCount() const { return lastPages_; }

 private:
  ScreenRunner& screens_;
  RenderOptions options_;
  int lastPages_ = 0;
};

}  // namespace report
}  // namespace runtime
