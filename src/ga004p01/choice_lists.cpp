// The smaller picking lists; see choice_lists.h.
#include "ga004p01/choice_lists.h"

#include <algorithm>
#include <vector>

#include "ga004p01/alltrim.h"
#include "ga004p01/plant_list_rows.h"
#include "ga004p01/plnames_seek.h"
#include "runtime/runtime.h"
#include "xbase/expr.h"

namespace ga004p01 {
namespace {

using xbase::Value;
using xbase::WorkArea;

// Copies zero-based rows into the one-based run-time array. Each row must hold at least `cols`
// values; the callers add a placeholder row first, so `rows` is not empty.
runtime::Array arrayOf(const std::vector<std::vector<Value>>& rows, int cols) {
  runtime::Array out(static_cast<int>(rows.size()), cols);
  for (int r = 0; r < static_cast<int>(rows.size()); ++r)
    for (int c = 0; c < cols; ++c) out.at(r + 1, c + 1) = rows[r][c];
  return out;
}

double initno(runtime::Runtime& rt) { return rt.vars().num("initno", 999999999); }

}  // namespace

// The walk relies on the order keeping a genus's species together: it starts at the first match
// and stops at the first record of another genus.
void fillspcy(runtime::Runtime& rt) {
  runtime::Variables& v = rt.vars();
  const double genuscd = v.num("genuscd");
  DatabaseTable specdata(rt, "specdata");
  WorkArea& s = specdata.area();
  s.setOrder("gcxsc");
  std::vector<std::vector<Value>> rows{{Value("N/A"), Value(1)}};
  double last = 1;
  if (s.seek(Value(xbase::formatStr(genuscd, 10))))
    for (; !s.eof() && s.getNumber("genuscd") == genuscd; s.skip()) {
      // Taken before the test, so code 1 counts as read though it adds no row: codes 1, 4, 7 give
      // rows N/A, 4, 7 and last 7.
      last = s.getNumber("speciescd");
      if (last != 1) rows.push_back({s.get("species"), Value(last)});
    }
  // "N/A" is sorted with the rest, by character code: it comes after "Alba" but before "alba".
  // Equal texts keep the table's order, and `last` still refers to that order, not to the sorted
  // one.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const auto& a, const auto& b) { return a[0].asString() < b[0].asString(); });
  v.setArray("spcy", arrayOf(rows, 2));
  v.set("lspeciescd", last);
}

// Both variables are set on every path, so an invalid row or a missing plant gives false and 0
// instead of leaving the previous answer.
void testin(runtime::Runtime& rt, int grindx, int areaindx, double plantno) {
  runtime::Variables& v = rt.vars();
  bool in = false;
  double qty = 0;
  double grno = 0, gnareacd = 0;
  if (areaOfLists(rt, grindx, areaindx, grno, gnareacd)) {
    DatabaseTable gardens(rt, "gardens");
    WorkArea& g = gardens.area();
    g.setOrder("grxaaxpno");
    // The key is three numbers, each formatted ten wide, in the order gardener, area, plant;
    // widths and sequence must match the index tag.
    if (g.seek(Value(xbase::formatStr(grno, 10) + xbase::formatStr(gnareacd, 10) + xbase::formatStr(plantno, 10)))) {
      in = true;
      qty = g.getNumber("qty");
    }
  }
  v.set("in1", in);
  v.set("qty", qty);
}

void fillsupp(runtime::Runtime& rt) {
  DatabaseTable supplier(rt, "supplier");
  WorkArea& s = supplier.area();
  s.setOrder("suppname");
  std::vector<std::vector<Value>> rows;
  // Empty parts keep their commas, so a supplier without a town reads "name, , country".
  for (s.goTop(); !s.eof(); s.skip())
    rows.push_back({Value(alltrim(s.getString("suppname")) + ", " + alltrim(s.getString("town")) + ", " +
                          alltrim(s.getString("country"))),
                    s.get("suppno"), s.get("suppcd"), Value(!alltrim(s.getString("website")).empty())});
  if (rows.empty()) rows.push_back({Value("No suppliers defined"), Value(initno(rt)), Value(std::string()), Value(false)});
  rt.vars().setArray("supp", arrayOf(rows, 4));
}

// Fills the same `supp` array as fillsupp, so the later call replaces the earlier list. Column 3
// holds `sysitem` here, which is why its placeholder is false and not an empty text.
void fillsupp04(runtime::Runtime& rt) {
  DatabaseTable gardener(rt, "gardener");
  WorkArea& g = gardener.area();
  g.setOrder("name");
  std::vector<std::vector<Value>> rows;
  for (g.goTop(); !g.eof(); g.skip()) {
    const std::string profile = g.getString("profilecd");
    if (profile != "B" && profile != "P") continue;
    rows.push_back({Value(alltrim(g.getString("firstname"))), g.get("grno"), g.get("sysitem"),
                    Value(!alltrim(g.getString("webaddr")).empty())});
  }
  if (rows.empty()) rows.push_back({Value(std::string()), Value(initno(rt)), Value(false), Value(false)});
  rt.vars().setArray("supp", arrayOf(rows, 4));
}

}  // namespace ga004p01
