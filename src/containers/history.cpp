// The container history list HST; see history.h.
#include "containers/history.h"

#include <algorithm>
#include <vector>

#include "containers/table_scope.h"
#include "containers/field_text.h"
#include "containers/pick_lists.h"
#include "ga004p01/plnames.h"

namespace containers {
namespace {

struct HstRow {
  std::string text;
  uint32_t recno;
  std::string key;
};

// SET RELATION TO on `specimen` however the walk ends.
class RelationOff {
 public:
  explicit RelationOff(xbase::WorkArea& area) : area_(area) {}
  ~RelationOff() {
    try {
      area_.clearRelations();
    } catch (...) {
    }
  }
  RelationOff(const RelationOff&) = delete;
  RelationOff& operator=(const RelationOff&) = delete;

 private:
  xbase::WorkArea& area_;
};

}  // namespace

runtime::Array noHistory() {
  runtime::Array hst(1, 3);
  hst.at(1, 1) = xbase::Value(kNoHistory);
  hst.at(1, 2) = xbase::Value(kInitNo);
  hst.at(1, 3) = xbase::Value("");
  return hst;
}

std::string historyDateLine(xbase::Date eventdt, xbase::Date outdate, xbase::DateFormat format) {
  return "From " + xbase::formatDate(eventdt, format) + " to " +
         (outdate.empty() ? std::string("NOW") : xbase::formatDate(outdate, format));
}

runtime::Array fillHistory(runtime::Runtime& rt) {
  xbase::Session& data = rt.data();
  const xbase::DateFormat format = data.dateFormat;
  DeletedSetting hidden(data, true);
  xbase::WorkArea& pots = data.area("pots");
  xbase::WorkArea& events = data.area("spevents");
  xbase::WorkArea& specimen = data.area("specimen");
  xbase::WorkArea& plants = data.area("plants");

  events.setOrder("potcd");
  specimen.setOrder("PNOxSNO");
  plants.setOrder("plantno");
  specimen.setRelation("plantno", plants);
  RelationOff relationOff(specimen);
  if (pots.eof()) return noHistory();   // no container to show
  const long long potcd = pots.get("potcd").asInt();

  const int fPotcd = events.fieldIndex("potcd"), fPlant = events.fieldIndex("plantno");
  const int fSpecimen = events.fieldIndex("specimenno"), fEventdt = events.fieldIndex("eventdt");
  const int fOutdate = events.fieldIndex("outdate");
  const std::string separator(60, '-');

  std::vector<HstRow> rows;
  long long counter = 0;
  if (events.seek(xbase::Value(potcd))) {
    for (; !events.eof() && events.get(fPotcd).asInt() == potcd; events.skip()) {
      // The event's own values, kept apart from the plant-field variables getPlname writes.
      const uint32_t recno = events.recno();
      const long long plantno = events.get(fPlant).asInt();
      const long long specimenno = events.get(fSpecimen).asInt();
      const xbase::Date eventdt = dateOf(events.get(fEventdt));
      const xbase::Date outdate = dateOf(events.get(fOutdate));
      const std::string keyHead = str10(++counter) + eventdt.dtos();

      std::string specimende, gardref, plantName;
      if (specimen.seek(xbase::Value(str10(plantno) + str10(specimenno)))) {
        specimende = specimen.getString("specimende");
        gardref = specimen.getString("gardref");
        if (plants.eof()) {
          plantName = kNoPlant;
        } else {
          data.select("plants");
          plantName = ga004p01::getPlname(rt, false, false, false, false, false, false, false);
        }
      } else {
        plantName = kNoSpecimen;
      }

      rows.push_back({historyDateLine(eventdt, outdate, format), recno, keyHead + "1"});
      rows.push_back({plantName, recno, keyHead + "2"});
      if (!rtrim(specimende).empty() || !rtrim(gardref).empty())
        rows.push_back({"  " + rtrim(specimende) + " : " + gardref, recno, keyHead + "3"});
      rows.push_back({separator, recno, keyHead + "4"});
    }
  }
  if (rows.empty()) return noHistory();

  std::stable_sort(rows.begin(), rows.end(), [](const HstRow& a, const HstRow& b) { return a.key < b.key; });
  runtime::Array hst(static_cast<int>(rows.size()), 3);
  for (size_t i = 0; i < rows.size(); ++i) {
    const int r = static_cast<int>(i) + 1;
    hst.at(r, 1) = xbase::Value(std::move(rows[i].text));
    hst.at(r, 2) = xbase::Value(rows[i].recno);
    hst.at(r, 3) = xbase::Value(std::move(rows[i].key));
  }
  return hst;
}

}  // namespace containers
