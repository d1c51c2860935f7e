// Layouts of the per-computer tables, kept in the current folder (the user's
// home folder): parameters, program log, error log, captions and languages,
// messages, saved positions and colours, menus and the form register, help
// balloons, search engines, surfboard, tutorials, disk names, known databases,
// user-guide links and video players. `parametr` and `sebits` are also kept in
// a database folder, where the version test looks for them.
#include "schema/layout_dsl.h"

namespace schema::detail {

using namespace dsl;

void addPerComputerTables(std::vector<TableDef>& out) {
  const Folder cur = Folder::Current;
  out.push_back(table("parametr", cur,
                      {C("sysissue", 2), C("strtfolder", 120), C("userfont", 40),
                       N("userfontsz", 3), L("userfontbo")}));
  out.push_back(table("proglog", cur,
                      {C("progname", 8), N("fversion", 6, 2), N("okversion", 6, 2),
                       C("menutab", 20), N("tabseq", 4), C("progdesc", 60)},
                      {tag("progname", "progname"), tag("tabxseq", "UPPER(menutab)+STR(tabseq,4)")}));
  out.push_back(table("errfile", cur,
                      {C("program", 20), N("errnum", 6), C("ermesage", 100), N("linenumb", 8),
                       C("progcode", 100), C("progproc", 60), D("errdate"), C("errtime", 8)}));
  out.push_back(table("captions", cur,
                      {C("formcd", 8), C("dadname", 40), C("labelname", 15), C("ecaption", 100),
                       C("ocaption", 100), L("canvary"), N("altlangno", 4)},
                      {tag("fcdxlna", "UPPER(formcd+dadname+labelname)")}));
  out.push_back(table("language", cur, {N("altlangno", 4), C("olangname", 30), C("pendingmsg", 60)},
                      {tag("altlangno", "altlangno")}));
  out.push_back(table("flags", cur, {N("flagno", 4), Mbin("flagstrpic")}, {tag("flagno", "flagno")}));
  out.push_back(table("messages", cur,
                      {C("callcode", 10), M("mesage"), M("omesage"), N("altlangno", 4)},
                      {tag("callcode", "callcode")}));
  out.push_back(table("formposn", cur,
                      {N("usercd", 6), C("formname", 8), N("t", 4), N("l", 4), N("w", 4), N("h", 4),
                       L("balloons"), L("usepredict"), C("userfont", 40), N("userfontsz", 3),
                       L("userfontbo")},
                      {tag("UCDxFNM", "STR(usercd,10)+formname")}));
  std::vector<xbase::FieldSpec> colours{N("schemeno", 4)};
  for (char n = '1'; n <= '4'; ++n)
    for (const char* c : {"r", "g", "b"}) colours.push_back(N(std::string(c) + n, 3));
  out.push_back(table("mycolors", cur, colours, {tag("schemeno", "schemeno")}));
  // Both layouts of nodefile in one table: the menu builder's fields and the tree's.
  out.push_back(madeOnUse(table(
      "nodefile", cur,
      {N("seq", 6), C("padname", 10), C("otext", 60), C("progname", 8), L("mulinenext"),
       C("popname", 30), N("barno", 4), C("key", 4), C("parent", 4), C("text", 60),
       L("favourite"), L("showprognm")},
      {tag("seq", "seq"), tag("POPXBAR", "popname+STR(barno,10)"), tag("key", "key")})));
  out.push_back(madeOnUse(table("formlist", cur, {C("formname", 8), L("chgshowing")},
                                {tag("formname", "formname")})));
  out.push_back(table("wfformlist", cur,
                      {C("formname", 8), L("logged"), C("actionflag", 4), N("laps", 6)}));
  out.push_back(table("balloons", cur, {C("formname", 8), L("showthem")},
                      {tag("formname", "formname")}));
  out.push_back(table("sebits", cur,
                      {C("serchengin", 30), C("sebit1", 120), C("sebit2", 60), L("main")}));
  out.push_back(table("surfbord", cur, {M("surfdata")}));
  out.push_back(table("tutorial", cur,
                      {N("tutorno", 6), N("stepno", 4), C("formcd", 8), M("tutortext"),
                       M("Otutortext"), N("altlangno", 4), L("donethis"), L("clickdone"),
                       N("leftposn", 5), N("topposn", 5)},
                      {tag("tnoxSNO", "STR(tutorno,10)+STR(stepno,10)")}));
  out.push_back(table("mydisks", cur, {C("vserialno", 8), C("mydiskname", 40)},
                      {tag("vserialno", "vserialno")}));
  out.push_back(table("DBlist", cur,
                      {C("vserialno", 8), C("odrvletter", 1), C("shortname", 40),
                       C("folderpath", 120), L("masterdb"), L("mainmaster")}));
  out.push_back(table("UGlinks", cur,
                      {C("callcode", 10), C("ugrempath", 120), C("ugremurl", 120),
                       C("uglocpath", 120), C("uglocurl", 120)},
                      {tag("callcode", "callcode")}));
  out.push_back(table("players", cur, {L("preferred"), C("playerfile", 200)}));
  out.push_back(madeOnUse(table("clipbord", cur, {N("artno", 4), N("docrecno", 5)},
                                {tag("anoxdrec", "STR(artno,4)+STR(docrecno,5)")})));
}

}  // namespace schema::detail
