// Layouts of the garden database's shared tables outside the container and
// plant groups: grconfig (garden configuration), gardener (profiles), paths
// (photo folders), dbflog (the file log that dates a database's version) and
// predicts (prediction switches).
#include "schema/layout_dsl.h"

namespace schema::detail {

using namespace dsl;

void addGardenTables(std::vector<TableDef>& out) {
  const Folder db = Folder::Database;
  out.push_back(table("grconfig", db,
                      {C("opmode", 10), L("main"), C("gardenname", 40), L("logpots"),
                       L("picdupwarn"), C("pictaker", 30), C("sebit1", 120), C("sebit2", 60),
                       C("strtfolder", 120), L("pufullname"), L("showagm"), L("showdiv"),
                       L("showpbr"), L("showsymbol"), C("tradebit1", 10), C("tradebit2", 10),
                       C("uomsystem", 1), C("hemisphere", 1), M("confnotes")},
                      {tag("opmode", "opmode")}));
  out.push_back(table("gardener", db,
                      {N("grno", 6), C("profilecd", 1), C("firstname", 40), C("surname", 25),
                       C("addr1", 20), C("addr2", 20), C("addr3", 20), C("addr4", 20),
                       C("postcode", 20), C("country", 30), C("phone", 20), C("faxno", 20),
                       C("email", 50), C("webaddr", 50), M("website"), C("grcodename", 10),
                       L("maingr"), D("springdate"), L("sysitem")},
                      {tag("grno", "grno"), tag("name", "UPPER(firstname+surname)")}));
  out.push_back(table("paths", db,
                      {N("pathcd", 6), C("picpath", 120), L("pathP"), L("pathD"), L("mainpathP"),
                       L("mainpathD"), T("lastdttime"), N("picowner", 6), N("locationno", 6)},
                      {tag("pathcd", "pathcd")}));
  out.push_back(table("dbflog", db,
                      {C("dbfname", 12), C("tagname", 10), C("v3dbfname", 12), L("ugskip"),
                       D("logdate")}));
  out.push_back(inFile("Predicts.dbf", madeOnUse(table("predicts", db,
                                                      {C("predictcd", 10), M("predictde"), L("usepredict")},
                                                      {tag("predictcd", "predictcd")}))));
}

}  // namespace schema::detail
