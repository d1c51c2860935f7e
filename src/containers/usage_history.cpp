// The container usage history list; see usage_history.h.
#include "containers/usage_history.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "containers/field_text.h"
#include "containers/table_scope.h"
#include "containers/history.h"
#include "containers/hst_rows.h"
#include "containers/pick_lists.h"
#include "ga004p01/plnames.h"
#include "xbase/text_case.h"

namespace containers {
namespace {

// The relations on `specimen` go however the walk ends.
struct RelationsOff {
  xbase::WorkArea& area;
  ~RelationsOff() {
    // A destructor must not let an exception out, because that would end the program, so a failure
    // to clear the relations is dropped here.
    try {
      area.clearRelations();
    } catch (...) {
    }
  }
};

// Gives the single row that stands for an empty list, in the same three columns as a real row, so
// a reader of the array needs no special case for its shape.
runtime::Array placeholder() {
  runtime::Array hst(1, 3);
  hst.at(1, 1) = xbase::Value(kNoUsageHistory);
  hst.at(1, 2) = xbase::Value(kInitNo);
  hst.at(1, 3) = xbase::Value("");
  return hst;
}

}  // namespace

// Walks the spevents records of one container in potcd order, turns each event that passes the
// filter into up to five rows with a sort key, and copies the rows into the array at the end. The
// specimen record is looked up per event, and its relations bring the plant and the area along.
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
  // With these relations a seek in specimen also positions plants and areas, which is why the loop
  // below tests plants.eof() and areas.eof() without seeking in them. The orders set above are the
  // ones the relation expressions are matched against.
  specimen.setRelation("plantno", plants);
  specimen.setRelation("STR(grno,10)+STR(gnareacd,10)", areas);
  // Declared after the TableUse objects and therefore destroyed before them, so the relations are
  // cleared while specimen is still at hand.
  RelationsOff relationsOff{specimen};

  const int fPotcd = events.fieldIndex("potcd"), fPlant = events.fieldIndex("plantno");
  const int fSpecimen = events.fieldIndex("specimenno"), fEventdt = events.fieldIndex("eventdt");
  const int fOutdate = events.fieldIndex("outdate"), fPotno = events.fieldIndex("potno");
  const int fFillno = events.fieldIndex("fillno"), fMulti = events.fieldIndex("multiNo");
  const int fSpecimende = specimen.fieldIndex("specimende"), fGardref = specimen.fieldIndex("gardref");
  const int fGrno = specimen.fieldIndex("grno"), fPerished = specimen.fieldIndex("perished");
  const int fAreadesc = areas.fieldIndex("areadesc");
  const std::string separator(60, '-');
  // Numeric fields are read as floating point; rounding gives whole numbers that can be compared
  // exactly with potcd and itemnum.
  auto whole = [&events](int field) { return std::llround(events.number(field)); };

  std::vector<HstRow> rows;
  long long counter = 0;
  if (events.seek(xbase::Value(potcd))) {
    for (; !events.eof() && whole(fPotcd) == potcd; events.skip()) {
      const xbase::Date outdate = dateOf(events.get(fOutdate));
      const long long potno = whole(fPotno);
      // A skipped event still moves on, since continue runs events.skip(), but it does not raise
      // the counter, so the count covers listed events alone.
      if (filter.nowOnly && !outdate.empty()) continue;
      if (filter.oneItem && potno != filter.itemnum) continue;
      const uint32_t recno = events.recno();
      const long long plantno = whole(fPlant);
      const long long specimenno = whole(fSpecimen);
      const xbase::Date eventdt = dateOf(events.get(fEventdt));
      const long long multiNo = whole(fMulti);
      const long long fillno = whole(fFillno);
      // The fixed widths make text order equal number order: item 3, first listed event, 1 May
      // 2024 gives "         3", "         1", "20240501" and then the line number. The counter
      // differs for each event, so the date never decides the order.
      const std::string keyHead = str10(potno).append(str10(++counter)).append(eventdt.dtos());
      auto key = [&keyHead](char line) { return std::string(keyHead).append(1, line); };

      std::string dateLine = historyDateLine(eventdt, outdate, format);
      if (multiNo > 0)
        dateLine.append(" in Multiple pots");
      else
        dateLine.append(" in Container Item#: ").append(std::to_string(potno)).append(" Fill No: ").append(std::to_string(fillno));
      rows.push_back({std::move(dateLine), recno, key('1')});
      if (filter.datesOnly) continue;

      // Built before getPlname runs: the texts are views of the specimen and area records.
      std::string specimenLine, locationLine, plantName;
      // The search key must be built like the PNOxSNO order, two numbers of ten characters each,
      // plant first.
      if (specimen.seek(xbase::Value(str10(plantno).append(str10(specimenno))))) {
        const std::string_view specimende = xbase::trimRight(specimen.text(fSpecimende));
        const std::string_view gardref = xbase::trimRight(specimen.text(fGardref));
        if (!specimende.empty() || !gardref.empty()) {
          specimenLine.append("  ").append(specimende).append(" : ").append(gardref);
          if (specimen.get(fPerished).asLogical()) specimenLine.append(" (DEAD)");
        }
        // When no area matches, the label is still shown with nothing after it.
        if (std::llround(specimen.number(fGrno)) > 0)
          locationLine.append(kCurrentLocation).append(areas.eof() ? std::string_view() : xbase::trimRight(areas.text(fAreadesc)));
        if (plants.eof()) {
          plantName = kUsageNoPlant;
        } else {
          // getPlname is given no plant, so plants, already placed on the right record by the
          // relation, is made the current work area first.
          data.select("plants");
          plantName = ga004p01::getPlname(rt, false, false, false, false, false, false, false);
        }
      } else {
        plantName = kUsageNoSpecimen;
      }

      rows.push_back({std::move(plantName), recno, key('2')});
      if (!specimenLine.empty()) rows.push_back({std::move(specimenLine), recno, key('3')});
      if (!locationLine.empty()) rows.push_back({std::move(locationLine), recno, key('4')});
      rows.push_back({separator, recno, key('5')});
    }
  }
  // An event that is counted adds at least its date line, so empty rows also mean a counter of 0
  // next to the placeholder.
  UsageHistory out{placeholder(), counter};
  if (rows.empty()) return out;

  // Already in key order when the events of one item were listed.
  auto byKey = [](const HstRow& a, const HstRow& b) { return a.key < b.key; };
  // Events recorded for items 2, 1, 2 get counters 1, 2, 3 and are sorted to item 1 (counter 2),
  // then item 2 (counters 1 and 3).
  if (!std::is_sorted(rows.begin(), rows.end(), byKey)) std::stable_sort(rows.begin(), rows.end(), byKey);
  out.hst = hstArray(rows);
  return out;
}

}  // namespace containers
