// The container list as shown, for export; see bm_export.h.
#include "containers/bm_export.h"

#include <cmath>
#include <cstdio>

#include "containers/field_text.h"
#include "containers/output28.h"
#include "containers/pick_lists.h"
#include "containers/table_scope.h"
#include "xbase/text_case.h"

namespace containers {

xbase::WorkArea& buildShownOutput28(runtime::Runtime& rt, const runtime::Array& bm, const LotFacts& facts,
                                    const Occupancy& occupancy) {
  xbase::Session& data = rt.data();
  // An earlier build may have left `output28` open, and createCursor below needs the alias free.
  data.close("output28");
  std::vector<xbase::FieldSpec> fields = output28Fields();
  fields.push_back({"inuse", 'C', 12, 0});
  fields.push_back({"free", 'N', 5, 0});
  xbase::WorkArea& out = data.createCursor("output28", fields);

  xbase::WorkArea& pots = data.area("pots");
  // setOrder and each go() below change the order and record of `pots`; this object puts both back
  // on return.
  AreaPlace place(pots);
  RegisterColumns columns(data);
  pots.setOrder("");
  for (int row = 1; row <= bm.rows(); ++row) {
    if (isNoneRow(bm, row)) continue;
    // Column 2 of the list holds the record number in `pots`, which is also the key into `facts`.
    const long long recno = bm.at(row, 2).asInt();
    pots.go(static_cast<uint32_t>(recno));
    auto values = columns.row(pots, "potTypeDe");
    const Lot* lot = facts.of(recno);
    // A record without facts counts as 0 in use. With a quantity of 4 and 3 in use, text() gives
    // "3 / 4" and freeItems() gives 1.
    const LotUse use{lot ? occupancy.inUse(lot->potcd) : 0, std::llround(pots.getNumber("qty"))};
    values.push_back({"inuse", xbase::Value(use.text())});
    values.push_back({"free", xbase::Value(use.freeItems())});
    out.append(values);
  }
  out.goTop();
  return out;
}

// Each record lists its cells in the order of the header, so a column added to one must go at the
// same place in the other. The walk moves the cursor and ends back on its first row.
TextTable shownTable(xbase::WorkArea& shown, xbase::DateFormat format) {
  TextTable table;
  table.header = {"Code", "Description", "Type", "Material", "Quantity", "In use", "Free", "Cost", "Bought",
                  "Frost-proof", "Origin", "Supplier", "Size", "Notes"};
  const auto text = [&](const char* field) { return xbase::trimRight(shown.getString(field)); };
  const auto whole = [&](const char* field) { return std::to_string(std::llround(shown.getNumber(field))); };
  for (shown.goTop(); !shown.eof(); shown.skip()) {
    char cost[32];
    std::snprintf(cost, sizeof cost, "%.2f", shown.getNumber("cost"));
    // A .NULL. date comes back as the empty date and gives an empty cell.
    const xbase::Date bought = dateOf(shown.get("buydt"));
    const std::string inUse = text("inuse");
    // "In use" keeps what stands before the first blank, so "3 / 4" becomes "3"; a text without a
    // blank is kept whole.
    table.rows.push_back({whole("potcd"), text("potde"), text("potTypeDe"), text("material"), whole("qty"),
                          inUse.substr(0, inUse.find(' ')), whole("free"), cost,
                          bought.empty() ? "" : xbase::formatDate(bought, format),
                          text("cfrostproo"), text("origin"), text("suppname"), text("potsize"), text("notes")});
  }
  shown.goTop();
  return table;
}

}  // namespace containers
