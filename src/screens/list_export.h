// "Export…" on the screens that show lists: the standard save-file dialog
// (through the run-time's dialog service) offering a CSV file or a PDF file,
// then the list written to the file chosen: CSV in UTF-8 with a header row
// (runtime/csv_file.h), or PDF through the screen's report. A file that
// cannot be written is told in a message box.
//
//   exportList(rt(), "Export the container list", "containers", table,
//              [&](const QString& pdf) { return output.writePdf(layout, source, pdf); });
#pragma once

#include <QString>
#include <functional>

#include "containers/bm_export.h"
#include "runtime/runtime.h"
#include "runtime/variables.h"

namespace screens {

inline constexpr const char* kCsvFilter = "CSV files (*.csv)";
inline constexpr const char* kPdfFilter = "PDF files (*.pdf)";

// Returns the path written; empty when the user cancelled or the file could
// not be written. `writePdf` returns the pages written, 0 when it failed.
QString exportList(runtime::Runtime& rt, const QString& title, const QString& fileName,
                   const containers::TextTable& table, const std::function<int(const QString& path)>& writePdf);

// A list of text rows (column 1 of `list`, as a picking list holds them) as
// a one-column table under `header`, written as CSV or as the plain list
// report (reports/list_report.h) under `reportTitle`.
QString exportLines(runtime::Runtime& rt, const QString& title, const QString& fileName, const std::string& header,
                    const runtime::Array& list, const std::string& reportName, const std::string& reportTitle);

}  // namespace screens
