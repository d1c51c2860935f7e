// The notes of a genus (`getgendata`) and the knowledge text of a species
// (`getspecdata`), gathered for a plant screen from `gendata` and `specdata`.
#pragma once

#include <optional>
#include <string>

namespace runtime {
class Runtime;
}

namespace ga004p01 {

// The memo texts of one `gendata` record; pestdiseas is empty in a table
// without that field (older databases).
struct GenusNotes {
  std::string genusrem, culture, proponotes;
  std::optional<std::string> pestdiseas;
};

// The notes as one text: a block per non-empty memo (heading, two line
// breaks, the trimmed text), `linesep` between two blocks; without the
// pestdiseas field the last heading always follows, with the notice that the
// field is missing and the support site to contact. Line breaks are CR.
std::string genusNotesText(const GenusNotes& notes, const std::string& linesep, const std::string& supportSite);

// The notes of genus m.genuscd (support site from `pusupportsite`), also left in m.genusdata; m.familycd takes the
// genus's family. Empty (and m.familycd unchanged) when the genus has no record.
std::string getgendata(runtime::Runtime& rt);
// The `spknowledg` text of species m.genuscd, m.speciescd (empty when none),
// also left in m.spknowledg.
std::string getspecdata(runtime::Runtime& rt);

}  // namespace ga004p01
