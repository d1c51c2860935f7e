// Preview, print and PDF output of a report.
#include "runtime/report_output.h"

#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>

#include "runtime/screen_runner.h"
#include "runtime/text.h"
#include "xbase/error.h"

namespace runtime::report {

namespace {

constexpr int kPrinterNotReady = 125;  // the run-time's "Printer is not ready"

void prepare(QPrinter& printer, const Layout& layout) {
  printer.setPageLayout(ReportRenderer::pageLayout(layout));
  printer.setDocName(toQt(layout.name));
  printer.setCreator("Zoppa Varno");
}

// The options with the page range the user chose in the print or preview dialog.
RenderOptions withPageRange(RenderOptions options, const QPrinter& printer) {
  if (printer.printRange() == QPrinter::PageRange) {
    options.fromPage = printer.fromPage();
    options.toPage = printer.toPage();
  }
  return options;
}

}  // namespace

void ReportOutput::preview(const Layout& layout, ReportSource& source) {
  QPrinter printer(QPrinter::HighResolution);
  prepare(printer, layout);
  QPrintPreviewDialog dialog(&printer);
  dialog.setObjectName("preview" + toQt(layout.name));
  dialog.setWindowTitle("Print Preview - " + toQt(layout.name));
  dialog.resize(1000, 760);
  if (auto* widget = dialog.findChild<QPrintPreviewWidget*>()) widget->setObjectName("previewWidget");
  QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter* p) {
    lastPages_ = ReportRenderer::render(layout, source, *p, withPageRange(options_, *p));
  });
  screens_.runModal(dialog);
}

bool ReportOutput::print(const Layout& layout, ReportSource& source) {
  QPrinter printer(QPrinter::HighResolution);
  prepare(printer, layout);
  QPrintDialog dialog(&printer);
  dialog.setObjectName("printDialog");
  dialog.setWindowTitle("Print - " + toQt(layout.name));
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
  if (screens_.runModal(dialog) != QDialog::Accepted) return false;
  lastPages_ = ReportRenderer::render(layout, source, printer, withPageRange(options_, printer));
  if (lastPages_ == 0) throw xbase::Error(kPrinterNotReady, "Printer is not ready");
  return true;
}

int ReportOutput::writePdf(const Layout& layout, ReportSource& source, const QString& path) {
  QPdfWriter writer(path);
  writer.setResolution(600);
  writer.setTitle(toQt(layout.name));
  writer.setCreator("Zoppa Varno");
  lastPages_ = ReportRenderer::render(layout, source, writer, options_);
  return lastPages_;
}

}  // namespace runtime::report
