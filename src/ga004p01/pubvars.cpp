// setpubvars and relpubvars: the program's session variables.
#include "ga004p01/pubvars.h"

#include <filesystem>
#include <string>
#include <vector>

namespace ga004p01 {
namespace {

using xbase::Value;

// Variables declared without an initial value (they start as .F.).
const std::vector<const char*> kDeclaredOnly = {
    "widthratio", "heightratio", "pubscreenw", "pubscreenh", "adding", "chgd", "lastlocn",
    "zvreadonly", "vwmode", "addingenus", "ngrindx", "newaindx", "grpsindx", "lastpthsx",
    "mainftypx", "pthsx", "ftypx", "pusedx", "picno", "picpathcd", "picfname", "picftype",
    "pathnm", "fieldpic", "getcoords", "stcoords", "whatsthis", "grno", "gnareacd", "familycd",
    "agm", "aas", "pbr", "synonym", "vwmodesx", "selarname", "costorsell", "genusdata",
    "spknowledg", "linesep", "in1", "qty", "lspeciescd", "psaved", "mode", "speciesdx", "chgs",
    "newgr", "fmthindx", "tmthindx", "errors", "goon", "hasdivs", "pubvar1", "pubvar2", "pubvar3",
    "acceptchg", "datamode", "info", "divdesc", "usehide", "ih", "th", "rowspace"};

// Session arrays of one element, and of 1 by 2.
const std::vector<const char*> kOneElementArrays = {"gr", "area", "plts", "pths", "prfs", "athumbs"};
const std::vector<const char*> kOneByTwoArrays = {"gso", "fils"};
// Plain variables that the list-filling operations later turn into arrays.
const std::vector<const char*> kWouldBeArrays = {
    "newa", "grps", "ownr", "ftyp", "pused", "vwmodes", "plxy", "pics", "ssp",
    "picset", "tlkset", "spcy", "onep", "lins", "divs", "gcnds", "cnds", "clcd"};

// Set to empty text once the plants fields are loaded (plants has fields of these names).
const std::vector<const char*> kEmptiedAfterPlants = {"collector", "oddname", "coauflag",
                                                      "heighttxt", "spreadtxt", "flowertxt"};

// Released by relpubvars besides the arrays (gso and athumbs stay) and the field variables.
const std::vector<const char*> kReleased = {
    "adding", "chgd", "lastlocn", "vwmode", "addingenus", "grindx", "ngrindx", "areaindx",
    "newaindx", "grpsindx", "mainpthsx", "maingrx", "lastpthsx", "mainftypx", "pthsx", "ftypx",
    "pusedx", "picno", "picpathcd", "picfname", "picftype", "getcoords", "stcoords", "whatsthis",
    "grno", "gnareacd", "drvletter", "familycd", "hybridg", "hybridsp", "vwmodesx", "selarname",
    "costorsell", "genusdata", "spknowledg", "linesep", "in1", "qty", "lspeciescd", "psaved",
    "mode", "speciesdx", "chgs", "newgr", "fmthindx", "tmthindx", "errors", "goon", "pubvar1",
    "pubvar2", "pubvar3", "npubvar1", "npubvar2", "npubvar3", "npubvar4", "acceptchg", "datamode",
    "info", "areadesc", "abrdesc", "uom", "usehide", "s50dispx", "oname", "grx"};

std::string currentFolder() {
  std::error_code ec;
  std::string dir = std::filesystem::current_path(ec).string();
  return ec ? std::string() : dir;
}

}  // namespace

void setpubvars(runtime::Runtime& rt) {
  runtime::Variables& v = rt.vars();
  xbase::WorkArea& plants = rt.data().area("plants");
  xbase::WorkArea& grconfig = rt.data().area("grconfig");

  v.set("initno", Value(kInitno));
  v.set("initchar", Value(kInitchar));
  v.set("callcode", Value(std::string(10, ' ')));
  for (const char* name : {"grindx", "areaindx", "mainpthsx", "maingrx"}) v.set(name, Value(1));
  for (const char* name : {"npubvar1", "npubvar2", "npubvar3", "npubvar4", "batchno", "mplantno"})
    v.set(name, Value(0));
  for (const char* name : {"pathinuse", "hybridg", "hybridsp", "pathxname", "ftext", "areadesc",
                           "abrdesc", "sspcode"})
    v.set(name, Value(std::string()));
  v.set("dbtype", Value("ZV"));
  v.set("dbversion", Value(6));
  v.set("drvletter", Value("c"));
  v.set("uom", Value("F"));
  v.set("directedit", Value(false));
  v.set("res86", Value(true));
  v.set("defdir43", Value(currentFolder()));

  for (const char* name : kDeclaredOnly) v.declare(name);
  for (const char* name : kOneElementArrays) v.setArray(name, runtime::Array(1));
  for (const char* name : kOneByTwoArrays) v.setArray(name, runtime::Array(1, 2));
  for (const char* name : kWouldBeArrays) v.declare(name);

  // Every plants field, memo fields included, holds the current record's value.
  for (const xbase::FieldInfo& f : plants.fields()) v.set(f.name, plants.get(f.name));
  for (const char* name : kEmptiedAfterPlants) v.set(name, Value(std::string()));

  // Every grconfig field; memo fields are declared but not loaded.
  for (const xbase::FieldInfo& f : grconfig.fields()) {
    if (f.type == 'M' || f.type == 'G')
      v.declare(f.name);
    else
      v.set(f.name, grconfig.get(f.name));
  }
  if (!v.exists("logpots")) {
    v.set("logpots", Value(false));
    v.set("picdupwarn", Value(true));
    for (const char* name : {"pictaker", "sebit1", "sebit2", "strtfolder"})
      v.set(name, Value(std::string()));
  }
}

void relpubvars(runtime::Runtime& rt) {
  runtime::Variables& v = rt.vars();
  for (const char* name : kReleased) v.release(name);
  for (const char* name : kOneElementArrays)
    if (std::string(name) != "athumbs") v.release(name);
  v.release("fils");
  for (const char* name : kWouldBeArrays) v.release(name);
  for (const char* alias : {"plants", "grconfig"})
    if (xbase::WorkArea* area = rt.data().find(alias))
      for (const xbase::FieldInfo& f : area->fields()) v.release(f.name);
}

}  // namespace ga004p01
