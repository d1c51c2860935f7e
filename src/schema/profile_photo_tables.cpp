// Layouts of the tables that hang off a gardener or supplier profile (garden
// records, catalogues, reviews and the web-site picture and address tables)
// and of the photo tables: file types, photo headers, photographers,
// locations, where photos are used, the plants marked on photos and
// web-page project folders. Numbers in compound keys are
// 10-character right-aligned numerals, the profile's number first (the
// photo's number in the tables of photo use).
#include "schema/layout_dsl.h"

namespace schema::detail {

using namespace dsl;

void addProfileAndPhotoTables(std::vector<TableDef>& out) {
  const Folder db = Folder::Database;
  const Folder cur = Folder::Current;
  out.push_back(table("gardens", db,
                      {N("grno", 6), N("gnareacd", 6), N("plantno", 6), N("specimenno", 6),
                       N("qty", 6), D("planted"), M("notes")},
                      {tag("grxacd", "STR(grno,10)+STR(gnareacd,10)"),
                       tag("grxaaxpno", "STR(grno,10)+STR(gnareacd,10)+STR(plantno,10)")}));
  out.push_back(table("catalogs", db,
                      {N("suppno", 6), N("plantno", 6), C("catref", 20), N("price", 9, 2)},
                      {tag("snoxpno", "STR(suppno,10)+STR(plantno,10)")}));
  out.push_back(table("reviews", db,
                      {N("revuer", 6), N("revucd", 6), N("plantno", 6), D("revudate"), M("review")},
                      {tag("rrxrcdxpno", "STR(revuer,10)+STR(revucd,10)+STR(plantno,10)")}));
  out.push_back(table("revucds", db, {N("revuer", 6), N("revucd", 6), C("revude", 50)},
                      {tag("rrxrcd", "STR(revuer,10)+STR(revucd,10)")}));
  // The web-site tables live in the folder `pathinuse` (the current folder here).
  for (const char* name : {"wsGApics", "wsPlpics"})
    out.push_back(optional(table(name, cur,
                                 {N("revuer", 6), N("plantno", 6), N("seq", 4), N("wspicno", 8)},
                                 {tag("RXRXPXSEQ", "STR(revuer,10)+STR(plantno,10)+STR(seq,10)"),
                                  tag("wspicno", "wspicno")})));
  out.push_back(optional(table("wsurls", cur,
                               {N("revuer", 6), N("revucd", 6), N("plantno", 6), C("url", 120)},
                               {tag("RRXRCDXPNO", "STR(revuer,10)+STR(revucd,10)+STR(plantno,10)")})));

  out.push_back(table("phototyp", db, {C("phototyp", 6), L("maintyp"), L("videotype")},
                      {tag("phototyp", "UPPER(phototyp)")}));
  out.push_back(table("picheads", db,
                      {N("picno", 8), N("picpathcd", 6), C("picfname", 60), C("picftype", 6),
                       C("photodesc", 100), C("phototitle", 60), N("photosetno", 6), L("oleflag"),
                       M("strpic")},
                      {tag("picno", "picno")}));
  out.push_back(table("photogrs", db, {N("picowner", 6), C("picownerna", 40)},
                      {tag("picowner", "picowner")}));
  out.push_back(table("locatns", db, {N("locationno", 6), C("locationna", 40)},
                      {tag("locationno", "locationno")}));
  // Where a photo is used, each table found by photo number first (the usage
  // count before a photo may be deleted), and the plants marked on a photo.
  out.push_back(table("potPICS", db, {N("picno", 8), N("potcd", 5), N("seq", 4)},
                      {tag("PICNOxPPP", "STR(picno,10)+STR(potcd,10)+STR(seq,10)"),
                       tag("potxseq", "STR(potcd,10)+STR(seq,10)")}));
  out.push_back(table("plantpic", db, {N("picno", 8), N("plantno", 6), N("seq", 4)},
                      {tag("PICNOxPLNO", "STR(picno,10)+STR(plantno,10)"), tag("plantno", "plantno"),
                       tag("picno", "picno")}));
  out.push_back(table("gardpics", db,
                      {N("grno", 6), N("gnareacd", 6), N("seq", 4), N("picno", 8)},
                      {tag("PICXGXAXS", "STR(picno,10)+STR(grno,10)+STR(gnareacd,10)+STR(seq,10)"),
                       tag("gxaxseq", "STR(grno,10)+STR(gnareacd,10)+STR(seq,10)")}));
  out.push_back(table("WPdets", db,
                      {N("wpno", 6), N("seq", 4), N("wspicno", 8), N("plantno", 6), M("wptext")},
                      {tag("wspicno", "wspicno"), tag("wpxseq", "STR(wpno,10)+STR(seq,10)")}));
  out.push_back(table("picdets", db, {N("picno", 8), N("plantno", 6), N("specimenno", 6)},
                      {tag("picnoxpno", "STR(picno,10)+STR(plantno,10)"), tag("picno", "picno"),
                       tag("plantno", "plantno")}));
  out.push_back(table("wpfoldrs", db,
                      {N("projno", 6), C("vserialno", 8), C("drvletter", 1), C("folderpath", 120),
                       C("nodrvpath", 120)},
                      {tag("projno", "projno")}));
}

}  // namespace schema::detail
