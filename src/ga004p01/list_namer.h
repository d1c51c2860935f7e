// Plant names for the picking lists, which name thousands of plants in one
// go: the same display and index names as getPlname and getPlxname give, from
// the same lookups in `gendata`, `specdata`, `ssptypes` and `genstru`, but with
// the plant's fields found once per list and each lookup made once per genus,
// species, rank code or division. The lookup tables must be open for the
// namer's lifetime (the lists hold them open) and must not change meanwhile.
// Unlike getPlname it leaves the session's plant-field variables alone.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ga004p01/plnames.h"
#include "xbase/session.h"

namespace runtime {
class Runtime;
}

namespace ga004p01 {

class ListNamer {
 public:
  // `plants` is the table whose records are named.
  ListNamer(runtime::Runtime& rt, const xbase::WorkArea& plants);

  struct Names {
    std::string display;
    std::string index;
  };
  // The names of the current record of `plants`.
  Names names(const NameOptions& options);
  // The display name alone of the current record of `plants` ...
  std::string display(const NameOptions& options);
  // ... or of `record`, a record of the file of `plants`
  // read in bulk (read as the current record is).
  std::string display(const NameOptions& options, std::string_view record);
  // The naming fields of the record last named (texts at their full widths).
  const PlantFields& plant() const { return plant_; }

 private:
  template <class Fields>
  void read(const Fields& from);  // into plant_, reusing its texts' buffers
  NameLookups lookUp(const PlantFields& p, const NameOptions& o);
  const std::optional<RankType>& rank(const std::string& sspcode);

  runtime::Runtime& rt_;
  const xbase::WorkArea& plants_;
  NamingSettings settings_;
  std::vector<int> fields_;  // index of each naming field in `plants`, -1 when absent
  PlantFields plant_;
  std::map<double, std::string> hybridg_;
  std::map<std::pair<double, double>, std::string> hybridsp_;
  std::map<std::string, std::optional<RankType>> ranks_;
  std::map<std::pair<double, double>, std::optional<std::string>> divisions_;
};

}  // namespace ga004p01
