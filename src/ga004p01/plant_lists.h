// The plant picking lists of the suite's plant screens, in the session array
// `plts`: 1 text shown, 2 plantno, 3 0 (the specimen list: the specimen's
// record number or the empty-choice number). Every list starts as the single
// row "None", m.initno, 0, which stays only when nothing is listed. Plants are
// named by getPlname/getPlxname and put in botanical order through `plorder`.
#pragma once

#include <string>

namespace runtime {
class Runtime;
}

namespace ga004p01 {

// The colour suffix " (colour)" and the group suffix " [group]"; empty for an
// empty colour or group. Both trimmed.
std::string colourSuffix(const std::string& colour);
std::string groupSuffix(const std::string& group);
// "(Has Photos)" when `plantpic` holds a photo of the plant, else empty.
std::string photoMarker(runtime::Runtime& rt, double plantno);
// Whether `genstru` has a record of the genus (the genus has divisions).
bool genusHasDivisions(runtime::Runtime& rt, double genuscd);

// Plants whose genus begins with `genus` (upper case, left-trimmed), in
// botanical order; m.hasdivs for the genus of the last plant read.
void fillplts(runtime::Runtime& rt, const std::string& genus);
// The named forms (cultivars, trade names) of a genus, sorted on their text;
// m.hasdivs for the genus.
void fillpltsCult(runtime::Runtime& rt, double genuscd);
// The common names of a genus in species-code order; m.hasdivs false.
void fillpltsco(runtime::Runtime& rt, double genuscd);
// The plants of one garden area: row `grindx` of `gr` and row `areaindx` of
// `area` (either 0: the "None" list), with their photo markers; m.hasdivs false.
void fillplts2(runtime::Runtime& rt, int grindx, int areaindx);

}  // namespace ga004p01
