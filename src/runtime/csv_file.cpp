// The CSV writer; see csv_file.h.
#include "runtime/csv_file.h"

#include <QSaveFile>

namespace runtime {

// Turns rows of fields into comma-joined records and puts them in place of the target file in one
// step at the end.
QString csvField(const QString& field) {
  if (!field.contains(QLatin1Char(',')) && !field.contains(QLatin1Char('"')) && !field.contains(QLatin1Char('\r')) &&
      !field.contains(QLatin1Char('\n')))
    return field;
  QString quoted = field;
  // Doubling comes before the outer quotes are added, or those would be doubled too: a"b becomes
  // "a""b".
  quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
  return QLatin1Char('"') + quoted + QLatin1Char('"');
}

bool writeCsv(const QString& path, const QStringList& header, const std::vector<QStringList>& rows) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  const auto record = [&](const QStringList& fields) {
    QStringList out;
    for (const QString& f : fields) out << csvField(f);
    file.write((out.join(QLatin1Char(',')) + QLatin1String("\r\n")).toUtf8());
  };
  record(header);
  for (const QStringList& row : rows) record(row);
  // QSaveFile replaces the target only here; an earlier failed write makes this return false and
  // leaves the old file as it was.
  return file.commit();
}

}  // namespace runtime
