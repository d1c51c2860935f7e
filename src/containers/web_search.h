// The web browser's search engines: the table `sebits` in the current folder
// (one record per engine: name `serchengin`, the address before the search
// words `sebit1`, the part after them `sebit2`, the default marker `main`),
// the picking list `goog` made from it, and the search address for a plant.
//
//   containers::EngineList engines = containers::readEngines(rt);
//   containers::SearchAddress a = containers::searchAddress(sebit1, plantName, sebit2);
//   if (a.url.isValid()) view->load(a.url); else status(a.problem);
#pragma once

#include <QString>
#include <QUrl>
#include <optional>
#include <string>

#include "runtime/runtime.h"
#include "runtime/variables.h"

namespace containers {

// `goog`: one row per engine (deleted records unseen): 1 the engine name,
// 2 `sebit1`, 3 `sebit2`, 4 the record number, in the order of the names
// (letter case ignored, equal names in record order). Before the table is
// read, and when it holds no record, the one row "None", "None", "None", 1.
struct EngineList {
  bool tableFound = false;  // sebits.dbf exists in the current folder
  runtime::Array goog;
  int defaultRow = 1;       // 1-based row of the last record marked `main`; 1 when none is
};
EngineList readEngines(runtime::Runtime& rt);
// The starting list: the one row "None".
runtime::Array noEngines();
// True when `goog` holds only the row "None" (no table read, or no record in it).
bool noEngineRows(const runtime::Array& goog);

// A search address: `before` (sebit1) and `after` (sebit2) without their
// surrounding blanks around the plant name, which is percent-encoded (UTF-8)
// so that the engine receives it as the search words and it can never change
// the address's host or path. `url` is invalid and `problem` says why when the
// address is not an http or https address with a host (empty or malformed sebit1).
struct SearchAddress {
  QUrl url;
  QString problem;
};
SearchAddress searchAddress(const std::string& before, const QString& plantName, const std::string& after);
// The search used without a `sebits` table: `base` (scheme and host, ending
// in a slash), "search?q=", the plant name, "&ie=UTF-8&oe=UTF-8&hl=en&meta=".
SearchAddress fallbackSearch(const std::string& base, const QString& plantName);
// The session variable holding the fallback search's base, and its default.
inline constexpr const char* kSearchBaseVariable = "pusearchbase";
inline constexpr const char* kSearchBaseDefault = "https://www.google.com/";

// Whether the web browser may go to `url`: only http and https addresses.
bool navigable(const QUrl& url);

// "Set": clears `main` in every record of `sebits` and sets it in record
// `recno`. False (nothing written) when the table is read-only.
bool setDefaultEngine(runtime::Runtime& rt, uint32_t recno);

}  // namespace containers
