// Layouts of the suite's other shared tables: those the suite's common table
// opening opens for the programs that work on the whole garden database
// (families, batches, photo sets, web pages, conditions, cultures and tasks,
// articles, reviews, labels) and the supplier table of the picking lists.
// Each carries the fields and index orders the garden data library reads;
// numbers in compound keys are 10-character right-aligned numerals.
#include "schema/layout_dsl.h"

namespace schema::detail {

using namespace dsl;

namespace {

// Plant, photo and web-page tables.
void addPlantSideTables(std::vector<TableDef>& out) {
  const Folder db = Folder::Database;
  out.push_back(table("synonyms", db, {N("plantno", 6), C("synonym", 120)}, {tag("plantno", "plantno")}));
  out.push_back(table("batches", db,
                      {N("batchno", 6), N("plantno", 6), C("batchref", 18), D("batchdate"), M("notes")},
                      {tag("batchno", "batchno")}));
  out.push_back(table("specstyl", db, {N("plantno", 6), N("specimenno", 6), N("styleno", 4)},
                      {tag("PNOxSNO", "STR(plantno,10)+STR(specimenno,10)")}));
  out.push_back(table("spechist", db,
                      {N("plantno", 6), N("specimenno", 6), D("histdate"), M("history")},
                      {tag("PNOxSNO", "STR(plantno,10)+STR(specimenno,10)")}));
  out.push_back(table("origins", db, {N("origincd", 6), C("originde", 40)},
                      {tag("origincd", "origincd"), tag("originde", "UPPER(originde)")}));
  out.push_back(table("photoset", db,
                      {N("photosetno", 6), C("photosetid", 30), C("settype", 1), M("setnotes")},
                      {tag("photosetno", "photosetno"), tag("photosetID", "UPPER(photosetid)")}));
  out.push_back(table("WPheds", db, {N("wpno", 6), C("wptitle", 60), N("projno", 6)}, {tag("wpno", "wpno")}));
  out.push_back(table("WPagDets", db, {N("wpno", 6), N("seq", 4), N("picno", 8)},
                      {tag("wpxseq", "STR(wpno,10)+STR(seq,10)")}));
  out.push_back(table("WPurls", db, {N("wpno", 6), C("url", 120)}, {tag("wpno", "wpno")}));
  out.push_back(table("styles", db, {N("styleno", 4), C("stylede", 40)}, {tag("styleno", "styleno")}));
  out.push_back(table("plantgrp", db, {C("group", 9), C("groupname", 40)},
                      {tag("group", "UPPER(group)"), tag("groupname", "UPPER(groupname)")}));
  out.push_back(table("supplier", db,
                      {N("suppno", 6), C("suppcd", 10), C("suppname", 50), C("town", 30),
                       C("country", 30), M("website")},
                      {tag("suppno", "suppno"), tag("suppname", "UPPER(suppname)")}));
  out.push_back(table("labldata", db, {N("labelcd", 4), N("plantno", 6), N("qty", 4)},
                      {tag("labelcd", "labelcd")}));
  out.push_back(table("labelcds", db, {N("labelcd", 4), C("labelde", 40)}, {tag("labelcd", "labelcd")}));
}

// Growing conditions, preferences, cultures (care events), care plans and tasks.
void addCareTables(std::vector<TableDef>& out) {
  const Folder db = Folder::Database;
  out.push_back(table("conds", db, {N("condcd", 4), N("condclass", 4), C("condde", 40), N("seq", 4)},
                      {tag("condcd", "condcd")}));
  out.push_back(table("multipot", db,
                      {N("multiNo", 6), N("potcd", 5), N("plantno", 6), N("specimenno", 6)},
                      {tag("multiNo", "multiNo")}));
  out.push_back(table("condclas", db, {N("condclass", 4), C("classde", 40)}, {tag("condclass", "condclass")}));
  out.push_back(table("prefs", db, {N("prefcd", 4), C("prefde", 40)}, {tag("prefcd", "prefcd")}));
  out.push_back(table("plprefs", db, {N("plantno", 6), N("prefcd", 4)},
                      {tag("pnoxpref", "STR(plantno,10)+STR(prefcd,10)")}));
  out.push_back(table("cultures", db, {C("culturecd", 1), C("culturede", 40)}, {tag("culturecd", "culturecd")}));
  out.push_back(table("careplan", db, {N("plantno", 6), C("culturecd", 1), N("fmonth", 2), N("tmonth", 2)},
                      {tag("plantno", "plantno")}));
  out.push_back(table("cultdata", db, {N("genuscd", 6), C("culturecd", 1), M("cultnotes")},
                      {tag("gcxcult", "STR(genuscd,10)+culturecd")}));
  out.push_back(table("conddata", db, {N("plantno", 6), N("condcd", 4)},
                      {tag("pnoxcond", "STR(plantno,10)+STR(condcd,10)")}));
  out.push_back(table("tasks", db, {N("taskno", 8), C("culturecd", 1), C("taskde", 60)}, {tag("taskno", "taskno")}));
  out.push_back(table("taskheds", db, {N("taskno", 8), C("flag", 1), D("created")}, {tag("taskno", "taskno")}));
  out.push_back(table("taskdats", db, {N("taskno", 8), N("taskdateno", 4), D("taskdt"), C("flag", 1)},
                      {tag("TNOxDTNO", "STR(taskno,10)+STR(taskdateno,10)")}));
  out.push_back(table("tasktodo", db,
                      {N("plantno", 6), N("specimenno", 6), N("taskno", 8), N("taskdateno", 4), N("grno", 6),
                       N("gnareacd", 6)},
                      {tag("PxSxTxTDN", "STR(plantno,10)+STR(specimenno,10)+STR(taskno,10)+STR(taskdateno,10)"),
                       tag("TNOxDTNO", "STR(taskno,10)+STR(taskdateno,10)")}));
  out.push_back(table("taskbtch", db, {N("taskno", 8), N("batchno", 6)}, {tag("taskno", "taskno")}));
  out.push_back(table("potFills", db, {N("fillno", 4), C("fillde", 40)}, {tag("fillno", "fillno")}));
}

// Articles, sources and the review tables.
void addArticleTables(std::vector<TableDef>& out) {
  const Folder db = Folder::Database;
  out.push_back(table("artsourc", db,
                      {N("sourceno", 6), C("abrcode", 10), C("sourcede", 60), C("bookormag", 1)},
                      {tag("sourceno", "sourceno")}));
  out.push_back(table("articles", db,
                      {N("artno", 6), N("sourceno", 6), C("artde", 80), N("pageno", 4), N("issueyr", 4),
                       N("issuemth", 2)},
                      {tag("artno", "artno")}));
  out.push_back(table("artpindx", db, {N("artno", 6), N("pageno", 4), C("keyword", 40)}, {tag("artno", "artno")}));
  out.push_back(table("artap1", db, {N("artno", 6), N("plantno", 6), C("genus", 25)},
                      {tag("plantno", "plantno"), tag("genus", "UPPER(genus)")}));
  out.push_back(table("artap2", db, {N("artno", 6), N("catcd", 4)}, {tag("artno", "artno")}));
  out.push_back(table("artcats", db, {N("catcd", 4), C("catde", 40)}, {tag("catcd", "catcd")}));
  out.push_back(table("artTOPS", db, {N("topcd", 4), C("topde", 40)}, {tag("topcd", "topcd")}));
  out.push_back(table("SPREVENS", db, {N("revuer", 6), N("plantno", 6), N("specimenno", 6), D("revudate")},
                      {tag("rrxpno", "STR(revuer,10)+STR(plantno,10)")}));
  out.push_back(table("SPREES", db, {N("revuer", 6), C("reviewer", 40)}, {tag("revuer", "revuer")}));
  out.push_back(table("revudivs", db, {N("revuer", 6), N("divcd", 4), C("divde", 40)},
                      {tag("rrxdiv", "STR(revuer,10)+STR(divcd,10)")}));
}

}  // namespace

void addSuiteTables(std::vector<TableDef>& out) {
  // The column layouts the browse windows remember, per computer.
  out.push_back(madeOnUse(table("gridlays", Folder::Current, {C("layoutnm", 10), M("colstate")},
                                {tag("layoutnm", "UPPER(layoutnm)")})));
  addPlantSideTables(out);
  addCareTables(out);
  addArticleTables(out);
}

}  // namespace schema::detail
