// The naming rules of plants, over plain records: the display name, the index
// name and the cultivar transform. No tables are read here.
#include <string>
#include <string_view>

#include "ga004p01/plnames.h"
#include "xbase/text_case.h"

namespace ga004p01 {
namespace {

using xbase::trimBoth;
using xbase::trimRight;
using xbase::upperText;

bool isBlank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

bool isCode(std::string_view code, char letter) {
  const std::string_view c = trimBoth(code);
  return c.size() == 1 && c[0] == letter;
}

constexpr size_t kColourShown = 40;

// The sub-specific and cultivar parts after the rank rules: rank code T moves
// the sub-specific name into the cultivar part (the cultivar between the trade
// bits in the full name), rank code G puts the sub-specific name in brackets
// when a cultivar follows.
struct Parts {
  std::string subspecific;
  std::string cultivar;
};

Parts rankedParts(const PlantFields& p, const NameLookups& lk, const NamingSettings& s,
                  bool full, std::string& rankWord) {
  Parts parts{p.subspecies, isBlank(p.cultivar) ? std::string() : "'" + trimBoth(p.cultivar) + "'"};
  rankWord.clear();
  if (isBlank(p.sspcode) || !lk.rank) return parts;
  if (lk.rank->partofname) rankWord = " " + trimBoth(lk.rank->ssptype) + (lk.rank->addadot ? "." : "");
  if (isCode(p.sspcode, 'T') && !isBlank(p.subspecies)) {
    parts.subspecific.clear();
    parts.cultivar = full ? trimRight(p.subspecies) + s.tradebit1 + trimBoth(p.cultivar) + s.tradebit2
                          : p.subspecies;
  }
  if (isCode(p.sspcode, 'G') && !isBlank(parts.subspecific) && !isBlank(parts.cultivar))
    parts.subspecific = "(" + trimBoth(parts.subspecific) + ")";
  return parts;
}

std::string botanicalBase(const PlantFields& p, const NameLookups& lk, const NamingSettings& s,
                          bool full) {
  std::string genusMarker = isBlank(lk.hybridg) ? std::string() : lk.hybridg;
  if (!isBlank(p.oddname)) {
    std::string odd = trimRight(p.oddname);
    size_t stars = odd.find("***");
    std::string longForm = stars == std::string::npos ? odd : odd.substr(0, stars);
    std::string shortForm = stars == std::string::npos ? odd : odd.substr(stars + 3);
    return genusMarker + trimBoth(p.genus) + " " + trimBoth(full ? longForm : shortForm);
  }
  std::string speciesMarker = isBlank(lk.hybridsp) ? std::string() : " " + lk.hybridsp;
  std::string rankWord;
  Parts parts = rankedParts(p, lk, s, full, rankWord);
  std::string name = genusMarker + trimBoth(p.genus) + speciesMarker;
  if (!isBlank(p.species)) name += " " + trimBoth(p.species);
  name += rankWord;
  if (!isBlank(parts.subspecific)) name += " " + trimBoth(parts.subspecific);
  if (!isBlank(parts.cultivar)) name += " " + trimBoth(parts.cultivar);
  if (!isBlank(p.collector)) name += " " + trimBoth(p.collector);
  return name;
}

std::string symbolGroup(const PlantFields& p) {
  const std::pair<bool, char> flags[] = {{p.doublefl, 'd'}, {p.variegated, 'v'}, {p.male, 'm'},
                                         {p.female, 'f'},   {p.fruit, 'F'}};
  std::string letters;
  for (auto [on, letter] : flags) {
    if (!on) continue;
    if (!letters.empty()) letters += '/';
    letters += letter;
  }
  return letters.empty() ? std::string() : " (" + letters + ")";
}

}  // namespace

std::string displayName(const PlantFields& p, const NameLookups& lk, const NamingSettings& s,
                        const NameOptions& o) {
  const bool hasGenus = !isBlank(p.genus);
  const bool full = s.pufullname && o.allowfull;
  std::string name = hasGenus ? botanicalBase(p, lk, s, full) : trimBoth(p.comname);

  std::string division;
  if (hasGenus && p.divcd != 0 && o.allowdiv && s.showdiv && lk.abrdesc)
    division = " <" + trimBoth(*lk.abrdesc) + ">";

  if (p.pbr && s.showpbr && o.allowpbr) name += " PBR";
  name += division;
  if (s.showsymbol && o.allowsymbol) name += symbolGroup(p);
  if (s.showagm && o.allowagm) {
    if (p.agm) name += " AGM";
    if (isCode(p.aas, 'A')) name += " AAS";
    if (isCode(p.aas, 'G')) name += " AAS Gold Medal";
  }
  if (o.retcolour) {
    std::string colour = trimBoth(p.colour);
    if (colour.size() > kColourShown) colour = colour.substr(0, kColourShown) + "...";
    if (!colour.empty()) name += " (" + colour + ")";
  }
  if (o.retgroup && !isBlank(p.group)) name += " [" + trimBoth(p.group) + "]";
  return name;
}

std::string indexName(const PlantFields& p, bool rankFound, const NamingSettings& s) {
  if (isBlank(p.genus)) return upperText(p.comname);
  std::string subspecific = p.subspecies;
  std::string cultivar = isBlank(p.cultivar) ? p.cultivar : "'" + trimBoth(p.cultivar) + "'";
  if (!isBlank(p.sspcode) && rankFound && isCode(p.sspcode, 'T') && !isBlank(p.subspecies)) {
    subspecific.clear();
    if (s.pufullname) {
      cultivar = trimRight(p.subspecies) + s.tradebit1 + trimBoth(p.cultivar) + s.tradebit2;
      if (p.pbr && s.showpbr) cultivar += "PBR";
    } else {
      cultivar = p.subspecies;
    }
  }
  cultivar = xfrmcuname(cultivar);

  std::string key = upperText(p.genus);
  if (!isBlank(p.species)) key += upperText(p.species);
  if (!isBlank(subspecific)) key += upperText(subspecific);
  if (!isBlank(cultivar)) key += upperText(cultivar);
  return key;
}

std::string xfrmcuname(const std::string& plcuname) {
  std::string out;
  for (char c : trimRight(plcuname)) {
    if (c == ' ' || c == '\'' || c == '-') continue;
    out += static_cast<unsigned char>(c) == 212 ? 'o' : c;
  }
  return out;
}

}  // namespace ga004p01
