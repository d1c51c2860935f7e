// The container usage history list; see usage_history.h.
#include "containers/usage_history.h"

#include <algorithm>
#include <vector>

#include "containers/field_text.h"
#include "containers/table_scope.h"
#include "containers/history.h"
#include "containers/pick_lists.h"
#include "ga004p01/plnames.h"
#include "xbase/text_case.h"

namespace containers {
namespace {

struct HstRow {
  std::string text;
  uint32_t recno;
  std::string key;
};

// The relations on `specimen` go however the walk ends.
struct RelationsOff {
  xbase::WorkArea& area;
  ~RelationsOff() {
    try {
      area.clearRelations();
    } catch (...) {
    }
  }
};

runtime::Array placeholder() {
  runtime::Array hst(1, 3);
  hst.at(1, 1) = xbase::Value(kNoUsageHistory);
  hst.at(1, 2) = xbase::Value(kInitNo);
  hst.at(1, 3) = xbase::Value("");
  return hst;
}

std::string whole(long long n) { return std::to_string(n); }

}  // namespace

UsageHistory fillhst(runtime::Runtime& rt, long long potcd, const UsageFilter& filter) {
  xbase::Session& data = rt.data();
  const xbase::DateFormat format = data.dateFormat;
  DeletedSetting hidden(data, true);
  TableUse eventsUse(rt, "spevents"), specimenUse(rt, "specimen"), plantsUse(rt, "plants"), areasUse(rt, "gnareas");
  xbase::WorkArea& events = *eventsUse;
  xbase::WorkArea& specimen = *specimenUse;
  xbase::WorkArea& plants = *plantsUse;
  xbase::WorkArea& areas = *areasUse;

  areas.setOrder("grxacd");
  plants.setOrder("plantno");
  specimen.setOrder("PNOxSNO");
  events.setOrder("potcd");
  specimen.setRelation("plantno", plants);
  specimen.setRelation("STR(grno,10)+STR(gnareacd,10)", areas);
  RelationsOff relationsOff{specimen};

  const int fPotcd = events.fieldIndex("potcd"), fPlant = events.fieldIndex("plantno");
  const int fSpecimen = events.fieldIndex("specimenno"), fEventdt = events.fieldIndex("eventdt");
  const int fOutdate = events.fieldIndex("outdate"), fPotno = events.fieldIndex("potno");
  const int fFillno = events.fieldIndex("fillno"), fMulti = events.fieldIndex("multiNo");
  const std::string separator(60, '-');

  std::vector<HstRow> rows;
  long long counter = 0;
  if (events.seek(xbase::Value(potcd))) {
    for (; !events.eof() && events.get(fPotcd).asInt() == potcd; events.skip()) {
      const xbase::Date outdate = dateOf(events.get(fOutdate));
      const long long potno = events.get(fPotno).asInt();
      if (filter.nowOnly && !outdate.empty()) continue;
      if (filter.oneItem && potno != filter.itemnum) continue;
      const uint32_t recno = events.recno();
      const long long plantno = events.get(fPlant).asInt();
      const long long specimenno = events.get(fSpecimen).asInt();
      const xbase::Date eventdt = dateOf(events.get(fEventdt));
      const long long multiNo = events.get(fMulti).asInt();
      const long long fillno = events.get(fFillno).asInt();
      const std::string keyHead = str10(potno) + str10(++counter) + eventdt.dtos();

      std::string dateLine = historyDateLine(eventdt, outdate, format);
      dateLine += multiNo > 0 ? std::string(" in Multiple pots")
                              : " in Container Item#: " + whole(potno) + " Fill No: " + whole(fillno);
      rows.push_back({std::move(dateLine), recno, keyHead + "1"});
      if (filter.datesOnly) continue;

      std::string specimende, gardref, plantName, areadesc;
      long long grno = 0;
      bool perished = false;
      if (specimen.seek(xbase::Value(str10(plantno) + str10(specimenno)))) {
        specimende = specimen.getString("specimende");
        gardref = specimen.getString("gardref");
        grno = specimen.get("grno").asInt();
        perished = specimen.get("perished").asLogical();
        areadesc = areas.eof() ? std::string() : areas.getString("areadesc");
        if (plants.eof()) {
          plantName = kUsageNoPlant;
        } else {
          data.select("plants");
          plantName = ga004p01::getPlname(rt, false, false, false, false, false, false, false);
        }
      } else {
        plantName = kUsageNoSpecimen;
      }

      rows.push_back({plantName, recno, keyHead + "2"});
      if (!xbase::trimRight(specimende).empty() || !xbase::trimRight(gardref).empty())
        rows.push_back({"  " + xbase::trimRight(specimende) + " : " + xbase::trimRight(gardref) + (perished ? " (DEAD)" : ""), recno,
                        keyHead + "3"});
      if (grno > 0) rows.push_back({kCurrentLocation + xbase::trimRight(areadesc), recno, keyHead + "4"});
      rows.push_back({separator, recno, keyHead + "5"});
    }
  }
  UsageHistory out{placeholder(), counter};
  if (rows.empty()) return out;

  std::stable_sort(rows.begin(), rows.end(), [](const HstRow& a, const HstRow& b) { return a.key < b.key; });
  out.hst = runtime::Array(static_cast<int>(rows.size()), 3);
  for (size_t i = 0; i < rows.size(); ++i) {
    const int r = static_cast<int>(i) + 1;
    out.hst.at(r, 1) = xbase::Value(std::move(rows[i].text));
    out.hst.at(r, 2) = xbase::Value(rows[i].recno);
    out.hst.at(r, 3) = xbase::Value(std::move(rows[i].key));
  }
  return out;
}

}  // namespace containers
