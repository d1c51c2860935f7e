// Plant names for the picking lists; see list_namer.h. The lookups follow the
// naming operations of plnames.cpp: gendata by genus code, specdata by genus
// and species code, ssptypes by a non-blank rank code, genstru by exactly
// (genus code, division) when divisions are shown.
#include "ga004p01/list_namer.h"

#include "ga004p01/plnames_seek.h"
#include "runtime/runtime.h"
#include "xbase/table_file.h"

namespace ga004p01 {
namespace {

using xbase::Value;
using xbase::WorkArea;

enum Field { kGenuscd, kSpeciescd, kGenus, kSpecies, kSspcode, kSubspecies, kCultivar, kComname, kColour,
             kGroup, kOddname, kCollector, kDivcd, kAgm, kAas, kPbr, kDoublefl, kVariegated, kMale, kFemale,
             kFruit, kFieldCount };
constexpr const char* kFieldNames[kFieldCount] = {
    "genuscd", "speciescd", "genus",     "species", "sspcode",  "subspecies", "cultivar",
    "comname", "colour",    "group",     "oddname", "collector", "divcd",     "agm",
    "aas",     "pbr",       "doublefl",  "variegated", "male",   "female",     "fruit"};

bool blank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

// The fields of the current record of a work area ...
struct AreaFields {
  const WorkArea& area;
  std::string_view text(int index) const { return area.text(index); }
  double number(int index) const { return area.number(index); }
  Value get(int index) const { return area.get(index); }
};
// ... or of a record of its file read in bulk: the same reads of the same bytes.
struct RecordFields {
  const xbase::TableFile& file;
  std::string_view record;
  std::string_view text(int index) const { return file.textOf(record, index); }
  double number(int index) const { return file.numberOf(record, index); }
  Value get(int index) const { return file.decode(record, index, xbase::TableFile::MemoRead::Ahead); }
};

// A character field as stored, at its full width, into `out`; empty when the table lacks it.
template <class Fields>
void readText(const WorkArea& a, const Fields& from, int index, std::string& out) {
  out.clear();
  if (index < 0) return;
  const xbase::FieldInfo& info = a.fields()[index];
  if (info.type == 'C' || info.type == 'V' || info.type == 'Q') out.assign(from.text(index));
  else out = from.get(index).asString();
  if (info.type == 'C' && static_cast<int>(out.size()) < info.width) out.resize(info.width, ' ');
}
std::string text(const WorkArea& a, const char* name) {
  std::string out;
  readText(a, AreaFields{a}, a.fieldIndex(name), out);
  return out;
}
template <class Fields>
double number(const WorkArea& a, const Fields& from, int index) {
  if (index < 0) return 0;
  const char type = a.fields()[index].type;
  return type == 'N' || type == 'F' || type == 'I' || type == 'B' || type == 'Y' ? from.number(index)
                                                                               : from.get(index).asNumber();
}
template <class Fields>
bool logical(const Fields& from, int index) { return index >= 0 && from.get(index).asLogical(); }
bool logical(const WorkArea& a, int index) { return logical(AreaFields{a}, index); }

}  // namespace

ListNamer::ListNamer(runtime::Runtime& rt, const WorkArea& plants)
    : rt_(rt), plants_(plants), settings_(namingSettings(rt)) {
  for (const char* name : kFieldNames) fields_.push_back(plants.fieldIndex(name));
}

template <class Fields>
void ListNamer::read(const Fields& from) {
  const WorkArea& a = plants_;
  auto t = [&](Field f, std::string& out) { readText(a, from, fields_[f], out); };
  auto n = [&](Field f) { return number(a, from, fields_[f]); };
  auto l = [&](Field f) { return logical(from, fields_[f]); };
  PlantFields& p = plant_;
  p.genuscd = n(kGenuscd);
  p.speciescd = n(kSpeciescd);
  t(kGenus, p.genus);
  t(kSpecies, p.species);
  t(kSspcode, p.sspcode);
  t(kSubspecies, p.subspecies);
  t(kCultivar, p.cultivar);
  t(kComname, p.comname);
  t(kColour, p.colour);
  t(kGroup, p.group);
  t(kOddname, p.oddname);
  t(kCollector, p.collector);
  p.divcd = n(kDivcd);
  p.agm = l(kAgm);
  t(kAas, p.aas);
  p.pbr = l(kPbr);
  p.doublefl = l(kDoublefl);
  p.variegated = l(kVariegated);
  p.male = l(kMale);
  p.female = l(kFemale);
  p.fruit = l(kFruit);
}

const std::optional<RankType>& ListNamer::rank(const std::string& sspcode) {
  auto it = ranks_.find(sspcode);
  if (it != ranks_.end()) return it->second;
  std::optional<RankType> found;
  WorkArea& a = rt_.data().area("ssptypes");
  if (seekFields(a, "sspcode", {{"sspcode", Value(sspcode)}}))
    found = RankType{text(a, "ssptype"), logical(a, a.fieldIndex("partofname")), logical(a, a.fieldIndex("addadot"))};
  return ranks_.emplace(sspcode, found).first->second;
}

NameLookups ListNamer::lookUp(const PlantFields& p, const NameOptions& o) {
  NameLookups lk;
  if (blank(p.genus)) return lk;
  xbase::Session& s = rt_.data();
  auto g = hybridg_.find(p.genuscd);
  if (g == hybridg_.end()) {
    WorkArea& a = s.area("gendata");
    g = hybridg_.emplace(p.genuscd, seekFields(a, "genuscd", {{"genuscd", Value(p.genuscd)}}) ? text(a, "hybridg") : "")
            .first;
  }
  lk.hybridg = g->second;
  const std::pair<double, double> species{p.genuscd, p.speciescd};
  auto sp = hybridsp_.find(species);
  if (sp == hybridsp_.end()) {
    WorkArea& a = s.area("specdata");
    const bool found = seekFields(a, "gcxsc", {{"genuscd", Value(p.genuscd)}, {"speciescd", Value(p.speciescd)}});
    sp = hybridsp_.emplace(species, found ? text(a, "hybridsp") : "").first;
  }
  lk.hybridsp = sp->second;
  if (!blank(p.sspcode)) lk.rank = rank(p.sspcode);
  if (p.divcd != 0 && o.allowdiv && settings_.showdiv) {
    const std::pair<double, double> division{p.genuscd, p.divcd};
    auto d = divisions_.find(division);
    if (d == divisions_.end()) {
      WorkArea& a = s.area("genstru");
      seekFields(a, "gcxsonxde", {{"genuscd", Value(p.genuscd)}, {"soncd", Value(p.divcd)}});
      std::optional<std::string> abrdesc;
      if (!a.eof() && a.getNumber("genuscd") == p.genuscd && a.getNumber("soncd") == p.divcd)
        abrdesc = text(a, "abrdesc");
      d = divisions_.emplace(division, abrdesc).first;
    }
    lk.abrdesc = d->second;
  }
  return lk;
}

ListNamer::Names ListNamer::names(const NameOptions& options) {
  std::string shown = display(options);
  const PlantFields& p = plant_;
  const bool rankFound = !blank(p.genus) && !blank(p.sspcode) && rank(p.sspcode).has_value();
  return {std::move(shown), indexName(p, rankFound, settings_)};
}

std::string ListNamer::display(const NameOptions& options) {
  read(AreaFields{plants_});
  return displayName(plant_, lookUp(plant_, options), settings_, options);
}

std::string ListNamer::display(const NameOptions& options, std::string_view record) {
  read(RecordFields{plants_.file(), record});
  return displayName(plant_, lookUp(plant_, options), settings_, options);
}

}  // namespace ga004p01
