// Writing a CSV file as RFC 4180 describes it, in UTF-8: fields apart by
// commas, records ended by CR LF, a field holding a comma, a double quote, CR
// or LF put in double quotes with its double quotes doubled. The first record
// is the header row.
//
//   runtime::writeCsv("/tmp/pots.csv", {"Code", "Description"}, {{"1", "Blue pot"}});
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace runtime {

// One field as it stands in the file.
QString csvField(const QString& field);
// Writes (replacing) the file; false when it cannot be written.
bool writeCsv(const QString& path, const QStringList& header, const std::vector<QStringList>& rows);

}  // namespace runtime
