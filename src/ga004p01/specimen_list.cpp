// The specimen list of a garden area; see specimen_list.h.
//
// The `plorder` cursor of this list: plname M, plantno N(6), plixname C(120),
// abrcollect C(20), sprecnum N(6), colour C(35), rectype N(1) (1 plant heading,
// 2 specimen), spelt C(24), gardref C(12), batchref C(18), specimende C(40),
// smnsqty N(4), cvalue C(24); tag disporder on plixname+abrcollect+colour+spelt,
// so a heading (empty spelt) sorts before its specimens.
#include "ga004p01/specimen_list.h"

#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "ga004p01/alltrim.h"
#include "ga004p01/list_namer.h"
#include "ga004p01/plant_list_rows.h"
#include "runtime/runtime.h"
#include "xbase/expr.h"

namespace ga004p01 {
namespace {

using xbase::Value;
using xbase::WorkArea;

constexpr double kNoSpecimens = 999999;

WorkArea& makeCursor(runtime::Runtime& rt) {
  xbase::Session& s = rt.data();
  s.close("plorder");
  WorkArea& c = s.createCursor("plorder", {{"plname", 'M'},
                                           {"plantno", 'N', 6},
                                           {"plixname", 'C', 120},
                                           {"abrcollect", 'C', 20},
                                           {"sprecnum", 'N', 6},
                                           {"colour", 'C', 35},
                                           {"rectype", 'N', 1},
                                           {"spelt", 'C', 24},
                                           {"gardref", 'C', 12},
                                           {"batchref", 'C', 18},
                                           {"specimende", 'C', 40},
                                           {"smnsqty", 'N', 4},
                                           {"cvalue", 'C', 24}});
  c.indexOn({"disporder", "plixname+abrcollect+colour+spelt"});
  return c;
}

std::string twoDecimals(double value) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.2f", value);
  return buf;
}

}  // namespace

double specimenValue(double price, double smnsqty, double priceqty) {
  if (priceqty == 0) return 0;
  return std::round(price * smnsqty / priceqty * 100) / 100;
}

void fillpltsSP(runtime::Runtime& rt, int grindx, int areaindx) {
  runtime::Variables& v = rt.vars();
  const double none = v.num("initno", 999999999);
  v.set("npubvar1", 0);
  v.set("npubvar2", 0);
  v.set("hasdivs", false);
  double grno = 0, gnareacd = 0;
  if (!areaOfLists(rt, grindx, areaindx, grno, gnareacd)) {
    setPlts(rt, {}, none);
    return;
  }
  NamingTables t(rt);
  DatabaseTable gardens(rt, "gardens"), specimen(rt, "specimen"), batches(rt, "batches");
  WorkArea& plorder = makeCursor(rt);
  WorkArea& plants = t.plants.area();
  plants.setOrder("plantno");
  ListNamer namer(rt, plants);
  WorkArea& g = gardens.area();
  g.setOrder("grxacd");
  WorkArea& sp = specimen.area();
  sp.setOrder("PNOxSNO");
  WorkArea& bt = batches.area();
  bt.setOrder("batchno");
  const bool byCost = v.str("costorsell") == "C";
  double total = 0;
  int entries = 0;

  auto plantRow = [&](const std::string& name, const std::string& ixname, double recno, int rectype,
                      const std::string& spelt) -> std::vector<std::pair<std::string, Value>> {
    return {{"plname", Value(name)},
            {"plantno", plants.get("plantno")},
            {"plixname", Value(ixname)},
            {"abrcollect", Value(plants.getString("collector").substr(0, 20))},
            {"colour", plants.get("colour")},
            {"sprecnum", Value(recno)},
            {"rectype", Value(rectype)},
            {"spelt", Value(spelt)}};
  };

  if (g.seek(Value(xbase::formatStr(grno, 10) + xbase::formatStr(gnareacd, 10)))) {
    for (; !g.eof() && g.getNumber("grno") == grno && g.getNumber("gnareacd") == gnareacd; g.skip()) {
      ++entries;
      const double plantno = g.getNumber("plantno");
      if (!plants.seek(Value(plantno))) continue;
      const ListNamer::Names names = namer.names(kAllNameOptions);
      const std::string& name = names.display;
      const std::string& ixname = names.index;
      bool headed = false;
      if (sp.seek(Value(xbase::formatStr(plantno, 10)))) {
        for (; !sp.eof() && sp.getNumber("plantno") == plantno; sp.skip()) {
          if (sp.getNumber("grno") != grno || sp.getNumber("gnareacd") != gnareacd) continue;
          if (!headed) {
            plorder.append(plantRow(name, ixname, 0, 1, ""));
            headed = true;
          }
          const double value = byCost ? specimenValue(sp.getNumber("cost"), sp.getNumber("smnsqty"), sp.getNumber("costqty"))
                                      : specimenValue(sp.getNumber("sellprice"), sp.getNumber("smnsqty"), sp.getNumber("sellqty"));
          total += value;
          std::string batchref, batchText;
          if (sp.getNumber("batchno") > 0 && bt.seek(sp.get("batchno"))) {
            batchref = bt.getString("batchref");
            batchText = "Btch: " + batchref;
          }
          const std::string gardref = alltrim(sp.getString("gardref"));
          const std::string spelt = (alltrim(batchref).empty() ? std::string(5, ' ') : batchref) + gardref;
          auto row = plantRow(name, ixname, sp.recno(), 2, spelt);
          row.emplace_back("gardref", Value(gardref));
          row.emplace_back("batchref", Value(batchText));
          row.emplace_back("specimende", sp.get("specimende"));
          row.emplace_back("smnsqty", sp.get("smnsqty"));
          row.emplace_back("cvalue", Value((byCost ? "Tot.Cost= " : "Tot.Sell= ") + twoDecimals(value)));
          plorder.append(row);
        }
      }
      if (!headed) {
        plorder.append(plantRow(name, ixname, 0, 1, ""));
        plorder.append(plantRow(name, ixname, kNoSpecimens, 2, "xxxxx"));
      }
    }
  }

  std::vector<PickRow> rows;
  plorder.setOrder("disporder");
  for (plorder.goTop(); !plorder.eof(); plorder.skip()) {
    const double plantno = plorder.getNumber("plantno");
    if (plorder.getNumber("rectype") == 1) {
      rows.push_back({alltrim(plorder.getString("plname")), plantno, none});
    } else if (plorder.getNumber("sprecnum") == kNoSpecimens) {
      rows.push_back({"   No specimens defined", plantno, none});
    } else {
      rows.push_back({"   " + plorder.getString("batchref") + " SM: " + plorder.getString("gardref") + " " +
                          plorder.getString("specimende").substr(0, 15) + " Qty= " +
                          alltrim(xbase::formatStr(plorder.getNumber("smnsqty"), 4)) + " " +
                          alltrim(plorder.getString("cvalue")),
                      plantno, plorder.getNumber("sprecnum")});
    }
  }
  v.set("npubvar1", total);
  v.set("npubvar2", entries);
  setPlts(rt, rows, none);
}

}  // namespace ga004p01
