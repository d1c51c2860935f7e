// Deleting a gardener profile and its dependants; see gardener_delete.h.
#include "containers/gardener_delete.h"

#include <cmath>
#include <functional>

#include "containers/code_names.h"
#include "containers/field_text.h"
#include "containers/table_scope.h"
#include "containers/source_profiles.h"
#include "gaprocs/table_use.h"
#include "schema/tables.h"
#include "xbase/text_case.h"

namespace containers {
namespace {

constexpr size_t kAreaDescWidth = 50;

long long numberOf(const xbase::WorkArea& area, const char* field) { return std::llround(area.getNumber(field)); }

using Test = std::function<bool(const xbase::WorkArea&)>;

// Walks `table` (in folder `dir`) in `order` from `key` on while `matches`
// holds and deletes each record that `take` accepts (every one without it),
// calling `deleted` after each. Nothing when the table is neither open nor in the folder.
void deleteWhile(runtime::Runtime& rt, const std::string& dir, const char* table, const char* order,
                 const std::string& key, const Test& matches, const Test& take = {},
                 const std::function<void(const xbase::WorkArea&)>& deleted = {}) {
  if (!rt.data().used(table) && !schema::tableExists(dir, table)) return;
  gaprocs::TableUse area(rt, dir, table, order);
  if (!area->seek(xbase::Value(key))) return;
  for (; !area->eof() && matches(*area); area->skip()) {
    if (take && !take(*area)) continue;
    area->deleteRecord();
    if (deleted) deleted(*area);
  }
}

// Every record of `table` whose `field` is `grno`, walked by the tag keyed on that number first.
void deleteNumbered(runtime::Runtime& rt, const std::string& dir, const char* table, const char* order,
                    const char* field, long long grno) {
  deleteWhile(rt, dir, table, order, str10(grno),
              [&](const xbase::WorkArea& a) { return numberOf(a, field) == grno; });
}

// The plants to buy from a supplier: its areas under profile 3 (the tag folds
// letter case; the description must be the name exactly), and the garden
// records in the last of them.
void deletePlantsToBuy(runtime::Runtime& rt, const std::string& fipath, const std::string& osuppname) {
  const std::string stored = padTo(osuppname, kAreaDescWidth);
  long long lastArea = -1;
  deleteWhile(
      rt, fipath, "gnareas", "grxarea", str10(kPlantsToBuy) + xbase::upperText(stored),
      [&](const xbase::WorkArea& a) {
        return numberOf(a, "grno") == kPlantsToBuy && xbase::upperText(a.getString("areadesc")) == xbase::upperText(stored);
      },
      [&](const xbase::WorkArea& a) { return a.getString("areadesc") == stored; },
      [&](const xbase::WorkArea& a) { lastArea = numberOf(a, "gnareacd"); });
  if (lastArea < 0) return;
  deleteWhile(rt, fipath, "gardens", "grxaaxpno", str10(kPlantsToBuy) + str10(lastArea),
              [&](const xbase::WorkArea& a) {
                return numberOf(a, "grno") == kPlantsToBuy && numberOf(a, "gnareacd") == lastArea;
              });
}

}  // namespace

std::string deleteQuestion(const std::string& profilecd) {
  const std::string code = xbase::trimRight(profilecd);
  const std::string intro = "If you continue with this delete operation:-\r";
  if (code == "G")
    return intro +
           "All Garden Area details etc will also be deleted\r"
           "You will lose all references to plants in this garden\r"
           "Do you wish to delete this record?";
  if (code == "P")
    return intro + "Any references to Plants to Buy from this Supplier will be lost\r\rDo you wish to delete this Supplier?";
  return intro + "Any Reviews by this Profile will be lost\r\rDo you wish to delete this record?";
}

bool deleteGardener(runtime::Runtime& rt, long long grno, const std::string& profilecd,
                    const std::string& osuppname) {
  const std::string fipath = rt.vars().str("fipath");
  const std::string code = xbase::trimRight(profilecd);
  DeletedSetting shown(rt.data(), false);   // records deleted before are walked and marked again
  if (code == "G") {
    deleteNumbered(rt, fipath, "gardens", "grxacd", "grno", grno);
    deleteNumbered(rt, fipath, "gnareas", "grxacd", "grno", grno);
  } else if (code == "P") {
    deletePlantsToBuy(rt, fipath, osuppname);
    deleteNumbered(rt, fipath, "catalogs", "snoxpno", "suppno", grno);
  }
  if (rt.vars().num("dbversion") > 2) {
    deleteNumbered(rt, fipath, "reviews", "rrxrcdxpno", "revuer", grno);
    deleteNumbered(rt, fipath, "revucds", "rrxrcd", "revuer", grno);
  }
  const std::string pathinuse = rt.vars().str("pathinuse");
  if (rt.data().used("wsGApics") || schema::tableExists(pathinuse, "wsGApics")) {
    deleteNumbered(rt, pathinuse, "wsGApics", "RXRXPXSEQ", "revuer", grno);
    deleteNumbered(rt, pathinuse, "wsPlpics", "RXRXPXSEQ", "revuer", grno);
    deleteNumbered(rt, pathinuse, "wsurls", "RRXRCDXPNO", "revuer", grno);
  }
  // The profile last: with DELETED off the seek could land on a deleted twin.
  TableUse gardener(rt, "gardener");
  AreaPlace place(*gardener);
  DeletedSetting hidden(rt.data(), true);
  gardener->setOrder("grno");
  if (!gardener->seek(xbase::Value(grno))) return false;
  gardener->deleteRecord();
  return true;
}

}  // namespace containers
