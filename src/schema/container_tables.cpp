// Layouts of the container register and the garden tables it reaches through
// the specimen events: pots, potTypes, material, potorigs, spevents, specimen,
// gnareas. Numbers used as keys of compound tags are written as 10-character
// right-aligned numerals (STR(n,10)).
#include "schema/layout_dsl.h"

namespace schema::detail {

using namespace dsl;

void addContainerTables(std::vector<TableDef>& out) {
  const Folder db = Folder::Database;
  out.push_back(table("pots", db,
                      {N("potcd", 5), N("potTypeNo", 6), C("potde", 50), M("potsize"),
                       N("cost", 9, 2), D("buydt"), M("notes"), N("qty", 4), C("frostproof", 1),
                       N("origincd", 6), N("suppliercd", 6), C("colour", 30), N("matlcd", 6),
                       N("picpathcd", 6), C("picfname", 60), C("picftype", 6), C("pic", 80)},
                      {tag("potcd", "potcd"), tag("potde", "potde"),
                       tag("PTYPXPCD", "STR(potTypeNo,10)+STR(potcd,10)")}));
  out.push_back(table("potTypes", db, {N("potTypeNo", 6), C("potTypeDe", 60)},
                      {tag("PotTypeNo", "potTypeNo"), tag("potTypeDe", "UPPER(potTypeDe)")}));
  out.push_back(table("material", db, {N("matlcd", 6), C("material", 30)},
                      {tag("MATLcd", "matlcd"), tag("material", "UPPER(material)")}));
  out.push_back(table("potorigs", db, {N("origincd", 6), C("origin", 30)},
                      {tag("origincd", "origincd"), tag("origin", "UPPER(origin)")}));
  out.push_back(table("spevents", db,
                      {N("eventno", 8), N("plantno", 6), N("specimenno", 6), D("eventdt"),
                       D("outdate"), N("potcd", 5), N("potno", 4), N("fillno", 4),
                       N("multiNo", 6), C("eventde", 50), M("notes"), N("taskno", 8), N("taskdateno", 4),
                       M("remarks")},
                      {tag("potcd", "potcd"), tag("PNOxSNO", "STR(plantno,10)+STR(specimenno,10)"),
                       tag("eventno", "eventno")}));
  out.push_back(table("specimen", db,
                      {N("plantno", 6), N("specimenno", 6), C("specimende", 50), C("gardref", 20),
                       N("grno", 6), N("gnareacd", 6), L("perished"), D("acquired"), M("notes"),
                       N("batchno", 6), N("smnsqty", 4), N("cost", 9, 2), N("costqty", 4),
                       N("sellprice", 9, 2), N("sellqty", 4)},
                      {tag("PNOxSNO", "STR(plantno,10)+STR(specimenno,10)")}));
  out.push_back(table("gnareas", db,
                      {N("grno", 6), N("gnareacd", 6), C("areadesc", 50), N("seq", 4),
                       L("sectioner"), M("areanotes")},
                      {tag("grxacd", "STR(grno,10)+STR(gnareacd,10)"),
                       tag("grxarea", "STR(grno,10)+UPPER(areadesc)"),
                       tag("grxseq", "STR(grno,10)+STR(seq,10)")}));
}

}  // namespace schema::detail
