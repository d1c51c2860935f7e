// The container browser's exports: "Export…" (cmdExport) beside "Print"
// writes the container list as it is shown, with today's occupancy, and
// "Export…" under the history panel (cmdExportHST) writes the history list;
// each to a CSV or PDF file chosen in the save-file dialog (list_export.h).
// The PDF of the container list is the register report over the rows shown.
#include <QBoxLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QListView>
#include <QPushButton>

#include "containers/bm_export.h"
#include "reports/ga628r01.h"
#include "runtime/report_output.h"
#include "runtime/report_source.h"
#include "screens/controls.h"
#include "screens/ga628s01_finder.h"
#include "screens/list_export.h"
#include "xbase/text_case.h"

namespace screens {

void GA628S01::buildExport(QHBoxLayout* foot, QGridLayout* lists) {
  auto* print = findChild<QPushButton*>("PrintList");
  auto* exportList = button(this, "cmdExport", "E&xport\u2026", "Export the list shown to a CSV or PDF file");
  foot->insertWidget(foot->indexOf(print) + 1, exportList);
  setTabOrder(print, exportList);
  auto* exportHistory = button(this, "cmdExportHST", "Expo&rt\u2026", "Export the container history to a CSV or PDF file");
  // Right under the history, above the photo panel that shares its column.
  if (auto* column = qobject_cast<QBoxLayout*>(lists->itemAtPosition(2, 1) ? lists->itemAtPosition(2, 1)->layout() : nullptr))
    column->insertWidget(0, exportHistory, 0, Qt::AlignRight);
  else
    lists->addWidget(exportHistory, 2, 1, Qt::AlignRight);
  setTabOrder(hstList_, exportHistory);
  setTabOrder(exportHistory, findPhoto_);
  connect(exportList, &QPushButton::clicked, this, [this] { guarded([&] { onExport(); }); });
  connect(exportHistory, &QPushButton::clicked, this, [this] { guarded([&] { onExportHistory(); }); });
}

void GA628S01::onExport() {
  runtime::Runtime& r = rt();
  xbase::WorkArea& shown = containers::buildShownOutput28(r, r.vars().array("BM"), finder_->facts, finder_->occupancy);
  const containers::TextTable table = containers::shownTable(shown, r.data().dateFormat);
  exportList(r, "Export the container list", "containers", table, [&](const QString& path) {
    runtime::report::RenderOptions options;
    options.dateFormat = r.data().dateFormat;
    runtime::report::ReportOutput output(r.screens(), options);
    runtime::report::WorkAreaSource source(shown);
    return output.writePdf(reports::ga628r01Shown(), source, path);
  });
  r.data().close("output28");
}

void GA628S01::onExportHistory() {
  const std::string potde = xbase::trimRight(rt().data().area("pots").getString("potde"));
  exportLines(rt(), "Export the container history", "history", "Container History", rt().vars().array("HST"),
              "GA628S01", "Container History: " + potde);
}

}  // namespace screens
