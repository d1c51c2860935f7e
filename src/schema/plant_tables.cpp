// Layouts of the plant table and its naming lookup tables: plants, ssptypes,
// gendata, specdata, genstru. The text widths of plants fix the column
// positions inside a plant's index name: genus 25 + species 25 + subspecies 25
// + cultivar 40 stay within the 120 characters of `plixname`.
#include "schema/layout_dsl.h"

namespace schema::detail {

using namespace dsl;

void addPlantTables(std::vector<TableDef>& out) {
  const Folder db = Folder::Database;
  out.push_back(table(
      "plants", db,
      {N("plantno", 6), C("familycd", 4), N("genuscd", 6), N("speciescd", 6), C("genus", 25),
       C("species", 25), C("sspcode", 1), C("subspecies", 25), C("cultivar", 40),
       C("comname", 40), C("colour", 60), C("group", 9), C("oddname", 60), C("collector", 30),
       N("divcd", 4), L("agm"), C("aas", 1), L("pbr"), L("doublefl"), L("variegated"), L("male"),
       L("female"), L("fruit"), C("heighttxt", 20), C("spreadtxt", 20), C("flowertxt", 40),
       C("coauflag", 1), M("notes")},
      {tag("plantno", "plantno"), tag("name", "UPPER(genus+species+subspecies+cultivar)"),
       tag("gcxsc", "STR(genuscd,10)+STR(speciescd,10)"),
       tag("gcxcult", "STR(genuscd,10)+UPPER(cultivar)"),
       tag("subspecies", "UPPER(subspecies)")}));
  out.push_back(table("ssptypes", db,
                      {C("sspcode", 1), C("ssptype", 20), L("partofname"), L("addadot")},
                      {tag("sspcode", "sspcode")}));
  out.push_back(table("gendata", db,
                      {N("genuscd", 6), C("genus", 25), C("familycd", 4), C("hybridg", 2),
                       C("comname", 40), M("genusrem"), M("culture"), M("proponotes"),
                       M("pestdiseas")},
                      {tag("genuscd", "genuscd")}));
  out.push_back(table("specdata", db,
                      {N("genuscd", 6), N("speciescd", 6), C("species", 25), C("hybridsp", 2),
                       M("spknowledg")},
                      {tag("gcxsc", "STR(genuscd,10)+STR(speciescd,10)")}));
  out.push_back(table("genstru", db,
                      {N("genuscd", 6), N("soncd", 4), C("abrdesc", 20), N("seq", 4)},
                      {tag("gcxsonxde", "STR(genuscd,10)+STR(soncd,10)")}));
}

}  // namespace schema::detail
