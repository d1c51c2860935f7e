// Exporting a screen's list to CSV or PDF; see list_export.h.
#include "screens/list_export.h"

#include <QDir>
#include <QFileInfo>

#include "reports/list_report.h"
#include "runtime/csv_file.h"
#include "runtime/dialog_service.h"
#include "runtime/report_output.h"
#include "runtime/report_source.h"
#include "runtime/text.h"
#include "xbase/text_case.h"

namespace screens {

// Asks the user where to save, writes the table as CSV or hands the path to the caller's
// `writePdf`, and shows a message box when either one fails. exportLines goes the same way: it
// turns column 1 of an array into a one-column table and supplies a PDF writer that copies the
// rows into a temporary cursor for the report. Cancelling and failing both give an empty string,
// but a failed write has already been told to the user by then.
QString exportList(runtime::Runtime& rt, const QString& title, const QString& fileName,
                   const containers::TextTable& table, const std::function<int(const QString& path)>& writePdf) {
  const auto choice = rt.dialogs().chooseSaveFile(title, QDir::home().filePath(fileName + ".csv"),
                                                  {kCsvFilter, kPdfFilter});
  if (!choice) return {};
  // A typed suffix counts as well as the filter: "stock.PDF" under the CSV filter gives a PDF.
  const bool pdf = choice->filter == kPdfFilter || QFileInfo(choice->path).suffix().compare("pdf", Qt::CaseInsensitive) == 0;
  QString path = choice->path;
  // A bare name gets the suffix of the chosen kind, so "stock" becomes "stock.csv".
  if (QFileInfo(path).suffix().isEmpty()) path += pdf ? ".pdf" : ".csv";
  bool written;
  if (pdf) {
    written = writePdf(path) > 0;
  } else {
    const auto qt = [](const std::vector<std::string>& fields) {
      QStringList out;
      for (const std::string& f : fields) out << runtime::toQt(f);
      return out;
    };
    std::vector<QStringList> rows;
    rows.reserve(table.rows.size());
    for (const auto& r : table.rows) rows.push_back(qt(r));
    written = runtime::writeCsv(path, qt(table.header), rows);
  }
  if (!written) {
    rt.messages().show("The file could not be written:\r" + runtime::fromQt(QDir::toNativeSeparators(path)).value_or(""),
                       "Export", runtime::MsgIcon::Exclamation, runtime::MsgButtons::Ok);
    return {};
  }
  return path;
}

QString exportLines(runtime::Runtime& rt, const QString& title, const QString& fileName, const std::string& header,
                    const runtime::Array& list, const std::string& reportName, const std::string& reportTitle) {
  containers::TextTable table;
  table.header = {header};
  for (int r = 1; r <= list.rows(); ++r) table.rows.push_back({xbase::trimRight(list.at(r, 1).asString())});
  // Capturing by reference works because exportList calls this before it returns, while `table`
  // and the names still exist.
  return exportList(rt, title, fileName, table, [&](const QString& path) {
    xbase::Session& data = rt.data();
    // Drops a cursor left over from an export that broke off before its own close below.
    data.close("listout");
    xbase::WorkArea& out = data.createCursor("listout", {{"line", 'C', 254, 0}});
    for (const auto& row : table.rows) out.append({{"line", xbase::Value(row[0])}});
    out.goTop();
    runtime::report::RenderOptions options;
    options.dateFormat = data.dateFormat;
    runtime::report::ReportOutput output(rt.screens(), options);
    runtime::report::WorkAreaSource source(out);
    const int pages = output.writePdf(reports::listReport(reportName, reportTitle), source, path);
    data.close("listout");
    return pages;
  });
}

}  // namespace screens
