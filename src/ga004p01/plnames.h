// Plant naming: the display name and the index name of a plant, as every
// screen and picking list of the suite shows and sorts plants.
//
// Two levels:
//  - the naming rules themselves, pure functions over a plain record of the
//    plant's fields, what its lookup tables gave and the naming settings
//    (displayName, indexName, xfrmcuname), testable without any table;
//  - the operations the suite calls (getPlname, getPlxname and their master
//    twins), which read the current record of `plants` (or `mplants`), look up
//    the hybrid markers, the rank and the division, and apply the rules.
#pragma once

#include <optional>
#include <string>

namespace runtime {
class Runtime;
}

namespace ga004p01 {

// The fields of a plant record that naming uses. Character fields hold their
// values as stored (blank-padded to the field width); genus, species and
// subspecies must be at their full field widths for indexName.
struct PlantFields {
  double genuscd = 0;
  double speciescd = 0;
  std::string genus;
  std::string species;
  std::string sspcode;
  std::string subspecies;
  std::string cultivar;
  std::string comname;
  std::string colour;
  std::string group;
  std::string oddname;
  std::string collector;
  double divcd = 0;
  bool agm = false;
  std::string aas;
  bool pbr = false;
  bool doublefl = false;
  bool variegated = false;
  bool male = false;
  bool female = false;
  bool fruit = false;
};

// The `ssptypes` record of a plant's rank code, when the table has one.
struct RankType {
  std::string ssptype;      // the rank word, as stored
  bool partofname = false;  // the rank word is written in the name
  bool addadot = false;     // a dot follows the rank word
};

// What the lookup tables gave for one plant. Values as stored (not trimmed).
struct NameLookups {
  std::string hybridg;                // `gendata.hybridg`; empty when not found
  std::string hybridsp;               // `specdata.hybridsp`; empty when not found
  std::optional<RankType> rank;       // empty when the code is blank or unknown
  std::optional<std::string> abrdesc; // `genstru.abrdesc` of exactly (genuscd, divcd)
};

// The seven naming settings of the session.
struct NamingSettings {
  bool pufullname = false;
  std::string tradebit1;  // as stored, not trimmed
  std::string tradebit2;  // as stored, not trimmed
  bool showdiv = false;
  bool showpbr = false;
  bool showagm = false;
  bool showsymbol = false;
};

// The seven arguments of getPlname.
struct NameOptions {
  bool retcolour = false;
  bool retgroup = false;
  bool allowfull = false;
  bool allowdiv = false;
  bool allowpbr = false;
  bool allowagm = false;
  bool allowsymbol = false;
};

// The display name of a plant: hybrid marker, genus, species hybrid marker,
// species, rank word, sub-specific name, cultivar, collector, PBR, division,
// symbols, awards, colour, group; a plant without a genus is named by its
// trimmed common name with the same suffixes (no division).
std::string displayName(const PlantFields& plant, const NameLookups& lookups,
                        const NamingSettings& settings, const NameOptions& options);

// The index name (upper-case sort key) of a plant. `rankFound` tells whether
// `ssptypes` holds the plant's rank code (only the code T matters here).
std::string indexName(const PlantFields& plant, bool rankFound, const NamingSettings& settings);

// A cultivar name stripped for the index name: trailing blanks cut, then every
// blank, single quote and hyphen removed, then capital O with circumflex
// (Windows-1252 code 212) replaced by a small o.
std::string xfrmcuname(const std::string& plcuname);

// The settings as the session holds them (`pufullname`, `tradebit1`, ...);
// a missing variable counts as false or empty.
NamingSettings namingSettings(runtime::Runtime& rt);

// The display name of the current record of `plants`. The caller selects
// `plants` and positions it. Leaves `plants` selected; sets the orders and
// positions of `ssptypes`, `gendata`, `specdata` and `genstru` (each opened from
// the database folder and closed again when it was not open). Copies the
// plant's naming fields into the session's plant-field variables.
std::string getPlname(runtime::Runtime& rt, bool retcolour = false, bool retgroup = false,
                      bool allowfull = false, bool allowdiv = false, bool allowpbr = false,
                      bool allowagm = false, bool allowsymbol = false);

// The index name of the current record of `plants`; leaves `plants` selected.
std::string getPlxname(runtime::Runtime& rt);

// The same for the current record of the master's `mplants`, reading `mssp`,
// `mgendata`, `mspecdata` and (when open) `mgenstru`. Needs the master open.
std::string getMPlname(runtime::Runtime& rt, bool retcolour = false, bool retgroup = false,
                       bool allowfull = false, bool allowdiv = false, bool allowpbr = false,
                       bool allowagm = false, bool allowsymbol = false);
std::string getMPlxname(runtime::Runtime& rt);

}  // namespace ga004p01
