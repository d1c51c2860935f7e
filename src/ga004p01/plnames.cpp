// The plant-naming operations of the suite: getPlname and getPlxname on the
// user's `plants`, getMPlname and getMPlxname on the master's `mplants`. They
// read the current plant record, look its hybrid markers, rank and division up
// in the lookup tables and hand the fields to the rules of plnames_rules.cpp.
//
// Lookup orders: ssptypes `sspcode`, gendata `genuscd`, specdata `gcxsc`
// (genus code, species code), genstru `gcxsonxde` (genus code, son code).
#include "ga004p01/plnames.h"

#include <memory>
#include <optional>

#include "ga004p01/plnames_seek.h"
#include "runtime/runtime.h"

namespace ga004p01 {
namespace {

using xbase::Value;
using xbase::WorkArea;

// The tables one naming operation reads: the user's database or the master's.
struct NameTables {
  const char* plants;
  const char* ssptypes;
  const char* gendata;
  const char* specdata;
  const char* genstru;
  bool master;
};
constexpr NameTables kUserTables{"plants", "ssptypes", "gendata", "specdata", "genstru", false};
constexpr NameTables kMasterTables{"mplants", "mssp", "mgendata", "mspecdata", "mgenstru", true};

// The plants fields that a display name copies into the session variables of
// the same names (all the naming fields but `plantno`).
constexpr const char* kPlantFieldVariables[] = {
    "genuscd", "speciescd", "genus",      "species", "sspcode", "subspecies", "cultivar",
    "comname", "colour",    "group",      "oddname", "collector", "divcd",    "agm",
    "aas",     "pbr",       "doublefl",   "variegated", "male",  "female",    "fruit"};

// A lookup table of the operation: for the user's database opened from the
// database folder when closed (and closed again), for the master the open area
// or none.
class LookupTable {
 public:
  LookupTable(runtime::Runtime& rt, const char* alias, bool master) {
    if (!master) {
      owned_ = std::make_unique<DatabaseTable>(rt, alias);
      area_ = &owned_->area();
    } else {
      area_ = &rt.data().area(alias);  // Error 13: the master is not open
    }
  }
  WorkArea& area() { return *area_; }

 private:
  std::unique_ptr<DatabaseTable> owned_;
  WorkArea* area_ = nullptr;
};

// A character field as stored, at its full width; empty when the table lacks it.
std::string text(const WorkArea& area, const char* name) {
  int index = area.fieldIndex(name);
  if (index < 0) return {};
  std::string value = area.get(index).asString();
  const xbase::FieldInfo& info = area.fields()[index];
  if (info.type == 'C' && static_cast<int>(value.size()) < info.width) value.resize(info.width, ' ');
  return value;
}
double number(const WorkArea& area, const char* name) {
  return area.hasField(name) ? area.get(name).asNumber() : 0;
}
bool logical(const WorkArea& area, const char* name) {
  return area.hasField(name) && area.get(name).asLogical();
}

PlantFields readPlant(const WorkArea& a) {
  PlantFields p;
  p.genuscd = number(a, "genuscd");
  p.speciescd = number(a, "speciescd");
  p.genus = text(a, "genus");
  p.species = text(a, "species");
  p.sspcode = text(a, "sspcode");
  p.subspecies = text(a, "subspecies");
  p.cultivar = text(a, "cultivar");
  p.comname = text(a, "comname");
  p.colour = text(a, "colour");
  p.group = text(a, "group");
  p.oddname = text(a, "oddname");
  p.collector = text(a, "collector");
  p.divcd = number(a, "divcd");
  p.agm = logical(a, "agm");
  p.aas = text(a, "aas");
  p.pbr = logical(a, "pbr");
  p.doublefl = logical(a, "doublefl");
  p.variegated = logical(a, "variegated");
  p.male = logical(a, "male");
  p.female = logical(a, "female");
  p.fruit = logical(a, "fruit");
  return p;
}

void copyToVariables(runtime::Runtime& rt, const WorkArea& plants) {
  for (const char* name : kPlantFieldVariables)
    if (plants.hasField(name)) rt.vars().set(name, plants.get(name));
}

bool blank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

std::optional<RankType> lookUpRank(runtime::Runtime& rt, const NameTables& t, const PlantFields& p) {
  if (blank(p.sspcode)) return std::nullopt;
  LookupTable ssp(rt, t.ssptypes, t.master);
  WorkArea& a = ssp.area();
  if (!seekFields(a, "sspcode", {{"sspcode", Value(p.sspcode)}})) return std::nullopt;
  return RankType{text(a, "ssptype"), logical(a, "partofname"), logical(a, "addadot")};
}

NameLookups lookUp(runtime::Runtime& rt, const NameTables& t, const PlantFields& p,
                   const NamingSettings& s, const NameOptions& o) {
  NameLookups lk;
  if (blank(p.genus)) return lk;
  {
    LookupTable gendata(rt, t.gendata, t.master);
    WorkArea& a = gendata.area();
    if (seekFields(a, "genuscd", {{"genuscd", Value(p.genuscd)}})) lk.hybridg = text(a, "hybridg");
  }
  {
    LookupTable specdata(rt, t.specdata, t.master);
    WorkArea& a = specdata.area();
    if (seekFields(a, "gcxsc", {{"genuscd", Value(p.genuscd)}, {"speciescd", Value(p.speciescd)}}))
      lk.hybridsp = text(a, "hybridsp");
  }
  lk.rank = lookUpRank(rt, t, p);
  if (p.divcd != 0 && o.allowdiv && s.showdiv) {
    // The master's genus structure is not part of an opened master: without it, no division.
    std::optional<LookupTable> genstru;
    if (!t.master || rt.data().used(t.genstru)) genstru.emplace(rt, t.genstru, t.master);
    if (genstru) {
      WorkArea& a = genstru->area();
      seekFields(a, "gcxsonxde", {{"genuscd", Value(p.genuscd)}, {"soncd", Value(p.divcd)}});
      if (!a.eof() && number(a, "genuscd") == p.genuscd && number(a, "soncd") == p.divcd)
        lk.abrdesc = text(a, "abrdesc");
    }
  }
  return lk;
}

std::string nameOf(runtime::Runtime& rt, const NameTables& t, const NameOptions& o) {
  WorkArea& plants = rt.data().area(t.plants);
  PlantFields p = readPlant(plants);
  copyToVariables(rt, plants);
  NamingSettings s = namingSettings(rt);
  NameLookups lk = lookUp(rt, t, p, s, o);
  rt.data().select(t.plants);
  return displayName(p, lk, s, o);
}

std::string indexNameOf(runtime::Runtime& rt, const NameTables& t) {
  PlantFields p = readPlant(rt.data().area(t.plants));
  bool rankFound = !blank(p.genus) && lookUpRank(rt, t, p).has_value();
  rt.data().select(t.plants);
  return indexName(p, rankFound, namingSettings(rt));
}

}  // namespace

NamingSettings namingSettings(runtime::Runtime& rt) {
  const runtime::Variables& v = rt.vars();
  NamingSettings s;
  s.pufullname = v.flag("pufullname");
  s.tradebit1 = v.str("tradebit1");
  s.tradebit2 = v.str("tradebit2");
  s.showdiv = v.flag("showdiv");
  s.showpbr = v.flag("showpbr");
  s.showagm = v.flag("showagm");
  s.showsymbol = v.flag("showsymbol");
  return s;
}

std::string getPlname(runtime::Runtime& rt, bool retcolour, bool retgroup, bool allowfull,
                      bool allowdiv, bool allowpbr, bool allowagm, bool allowsymbol) {
  return nameOf(rt, kUserTables,
                {retcolour, retgroup, allowfull, allowdiv, allowpbr, allowagm, allowsymbol});
}

std::string getPlxname(runtime::Runtime& rt) { return indexNameOf(rt, kUserTables); }

std::string getMPlname(runtime::Runtime& rt, bool retcolour, bool retgroup, bool allowfull,
                       bool allowdiv, bool allowpbr, bool allowagm, bool allowsymbol) {
  return nameOf(rt, kMasterTables,
                {retcolour, retgroup, allowfull, allowdiv, allowpbr, allowagm, allowsymbol});
}

std::string getMPlxname(runtime::Runtime& rt) { return indexNameOf(rt, kMasterTables); }

}  // namespace ga004p01
