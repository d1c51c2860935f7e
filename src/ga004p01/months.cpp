// Months for garden screens; see months.h.
#include "ga004p01/months.h"

#include <utility>
#include <vector>

#include "ga004p01/alltrim.h"
#include "runtime/runtime.h"
#include "schema/tables.h"
#include "xbase/date.h"
#include "xbase/session.h"

namespace ga004p01 {
namespace {

constexpr int kMonthEnd[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr const char* kFlowerField[] = {"flowerjan", "flowerfeb", "flowermar", "flowerapr",
                                        "flowermay", "flowerjun", "flowerjul", "floweraug",
                                        "flowersep", "floweroct", "flowernov", "flowerdec"};
constexpr int kFirstMonthCode = 134;  // January's number in "KW421S0134"

std::string hemisphere(runtime::Runtime& rt) { return rt.vars().str("hemisphere"); }

xbase::Date monthEnd(int month) {
  return xbase::Date::fromYmd(xbase::Date::today().year(), month, monthEndDay(month));
}

}  // namespace

int monthEndDay(int month) { return kMonthEnd[(month - 1) % 12]; }

int shiftMonth(int month, const std::string& hemisphere) {
  if (hemisphere == "N") return month;
  const int shifted = month + 6;
  return shifted > 12 ? shifted - 12 : shifted;
}

std::string monthNameCode(int month) {
  return "KW421S0" + std::to_string(kFirstMonthCode + month - 1);
}

void makeMONTHS(runtime::Runtime& rt) {
  using xbase::Value;
  xbase::Session& s = rt.data();
  s.close("wfMonths");
  xbase::WorkArea& months = s.createCursor(
      "wfMonths", {{"monthno", 'N', 2, 0}, {"monthname", 'C', 14, 0}, {"medate", 'D', 8, 0}});
  months.indexOn({"monthno", "monthno"});
  months.indexOn({"monthname", "monthname"});
  months.setOrder("monthno");

  xbase::WorkArea& messages = s.use(schema::tablePath("", "messages"), "messages");
  messages.setOrder("callcode");
  const std::string field = rt.vars().flag("pa_altlang") ? "omesage" : "mesage";
  std::vector<std::pair<std::string, Value>> row;
  if (!messages.seek(Value(monthNameCode(1)))) {
    months.append({{"monthno", Value(1)}, {"monthname", Value("")}, {"medate", Value(monthEnd(1))}});
  } else {
    for (int m = 1; m <= 12; ++m) {
      if (!messages.seek(Value(monthNameCode(m)))) continue;
      months.append({{"monthno", Value(m)},
                     {"monthname", Value(alltrim(messages.getString(field)).substr(0, 14))},
                     {"medate", Value(monthEnd(m))}});
    }
  }
  s.close("messages");
  s.select("wfMonths");
}

std::string mthsntoc(runtime::Runtime& rt, int monthno) {
  return rt.vars().array("mths").at(shiftMonth(monthno, hemisphere(rt))).asString();
}

int mthscton(runtime::Runtime& rt, int monthno) { return shiftMonth(monthno, hemisphere(rt)); }

void mthscvFlMo(runtime::Runtime& rt) {
  if (hemisphere(rt) == "N") return;
  xbase::WorkArea& flowers = rt.data().area("wfflowers");
  std::vector<std::pair<std::string, xbase::Value>> swapped;
  for (int m = 0; m < 12; ++m)
    swapped.emplace_back(kFlowerField[m], flowers.get(kFlowerField[(m + 6) % 12]));
  flowers.replace(swapped);
}

}  // namespace ga004p01
