// The web browser's search engines; see web_search.h.
#include "containers/web_search.h"

#include <QDir>
#include <algorithm>
#include <vector>

#include "gaprocs/table_use.h"
#include "runtime/text.h"
#include "schema/tables.h"
#include "xbase/text_case.h"

namespace containers {
// Turns the engine table into a picking list sorted by name, builds web addresses from an engine's
// two address parts and a plant name, and stores which engine is the default. The list starts as a
// single "None" row and keeps it when the table is missing or has no record, so it is never
// without a row. Column 4 carries the record number, which ties a sorted row back to its record
// when the default is changed. Each address built here passes the same http/https check before it
// is handed out.
runtime::Array noEngines() {
  runtime::Array goog(1, 4);
  for (int c = 1; c <= 3; ++c) goog.at(1, c) = xbase::Value("None");
  goog.at(1, 4) = xbase::Value(1);
  return goog;
}

// Two columns are compared, so an engine that is merely named "None" but has an address is not
// taken for the empty list.
bool noEngineRows(const runtime::Array& goog) {
  return goog.rows() == 1 && goog.at(1, 1).asString() == "None" && goog.at(1, 2).asString() == "None";
}

EngineList readEngines(runtime::Runtime& rt) {
  EngineList out;
  out.goog = noEngines();
  out.tableFound = schema::tableExists(QDir::currentPath().toStdString(), "sebits");
  if (!out.tableFound) return out;
  struct Row {
    std::string name, before, after;
    uint32_t recno;
  };
  std::vector<Row> rows;
  // Record numbers start at 1, so 0 matches no row and defaultRow keeps its initial 1 when nothing
  // is marked.
  uint32_t defaultRecno = 0;
  {
    gaprocs::TableUse sebits(rt, "", "sebits");
    sebits->setOrder("");
    for (sebits->goTop(); !sebits->eof(); sebits->skip()) {
      rows.push_back({sebits->getString("serchengin"), sebits->getString("sebit1"), sebits->getString("sebit2"),
                      sebits->recno()});
      if (sebits->get("main").logical()) defaultRecno = sebits->recno();
    }
  }
  if (rows.empty()) return out;
  std::stable_sort(rows.begin(), rows.end(),
                   [](const Row& a, const Row& b) { return xbase::upperText(a.name) < xbase::upperText(b.name); });
  out.goog.resize(static_cast<int>(rows.size()), 4);
  for (int r = 1; r <= static_cast<int>(rows.size()); ++r) {
    const Row& row = rows[static_cast<size_t>(r - 1)];
    out.goog.at(r, 1) = xbase::Value(row.name);
    out.goog.at(r, 2) = xbase::Value(row.before);
    out.goog.at(r, 3) = xbase::Value(row.after);
    out.goog.at(r, 4) = xbase::Value(static_cast<double>(row.recno));
    // The default is remembered by record number because sorting moves the rows: with record 1
    // "beta" marked and record 2 "Alpha", the marked engine ends up in row 2.
    if (row.recno == defaultRecno) out.defaultRow = r;
  }
  return out;
}

bool navigable(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  return url.isValid() && (scheme == "http" || scheme == "https") && !url.host().isEmpty();
}

SearchAddress searchAddress(const std::string& before, const QString& plantName, const std::string& after) {
  SearchAddress out;
  const std::string head = xbase::trimBoth(before);
  if (head.empty()) {
    out.problem = "The search engine has no address (sebit1 is empty)";
    return out;
  }
  // sebit1 and sebit2 are the user's: only their non-ASCII letters are encoded.
  const QByteArray address = QUrl(runtime::toQt(head), QUrl::TolerantMode).toEncoded() +
                             QUrl::toPercentEncoding(plantName.trimmed()) +
                             runtime::toQt(xbase::trimBoth(after)).toUtf8().toPercentEncoding("!#$&'()*+,/:;=?@[]%~");
  // The pieces are already encoded, so they are parsed strictly and a malformed result is refused
  // instead of repaired. A plant name "Rosa & alba" arrives as Rosa%20%26%20alba, so its & cannot
  // begin another query parameter.
  const QUrl url = QUrl::fromEncoded(address, QUrl::StrictMode);
  if (!navigable(url)) {
    out.problem = "The search engine's address is not a web address: " + runtime::toQt(head);
    return out;
  }
  out.url = url;
  return out;
}

// A blank base leaves "search?q=", which is not empty but has no scheme, so searchAddress answers
// with a problem and no url.
SearchAddress fallbackSearch(const std::string& base, const QString& plantName) {
  return searchAddress(xbase::trimBoth(base) + "search?q=", plantName, "&ie=UTF-8&oe=UTF-8&hl=en&meta=");
}

bool setDefaultEngine(runtime::Runtime& rt, uint32_t recno) {
  gaprocs::TableUse sebits(rt, "", "sebits");
  if (sebits->readOnly()) return false;
  sebits->setOrder("");
  // The chosen record is passed over and unmarked ones are not rewritten, so only other records
  // that carry the mark are changed.
  for (sebits->goTop(); !sebits->eof(); sebits->skip())
    if (sebits->recno() != recno && sebits->get("main").logical()) sebits->replace("main", xbase::Value(false));
  // A number outside the table, such as 0, marks nothing; the other marks are gone by then and the
  // result is still true.
  if (recno >= 1 && recno <= sebits->reccount()) {
    sebits->go(recno);
    sebits->replace("main", xbase::Value(true));
  }
  return true;
}

}  // namespace containers
