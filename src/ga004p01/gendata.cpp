// Genus notes and species knowledge; see gendata.h.
#include "ga004p01/gendata.h"

#include <utility>

#include "ga004p01/alltrim.h"
#include "gaprocs/errtraps.h"
#include "gaprocs/table_use.h"
#include "runtime/runtime.h"
#include "xbase/expr.h"

namespace ga004p01 {
namespace {

constexpr const char* kCr = "\r";  // the run-time's line break

std::string memo(xbase::WorkArea& area, const char* field) {
  return area.hasField(field) ? area.getString(field) : std::string();
}

}  // namespace

std::string genusNotesText(const GenusNotes& notes, const std::string& linesep, const std::string& supportSite) {
  std::string out;
  bool written = false;
  auto block = [&](const char* heading, const std::string& text) {
    if (written) out += linesep;
    out += heading;
    out += kCr;
    out += kCr;
    out += text;
    written = true;
  };
  const std::pair<const char*, const std::string*> blocks[] = {
      {"GENUS NOTES", &notes.genusrem}, {"CULTIVATION NOTES", &notes.culture},
      {"PROPAGATION NOTES", &notes.proponotes}};
  for (const auto& [heading, text] : blocks)
    if (!alltrim(*text).empty()) block(heading, alltrim(*text));
  if (!notes.pestdiseas) {
    out += linesep;
    out += "PEST & DISEASES NOTES";
    out += kCr;
    out += kCr;
    out += "P&D FIELD MISSING: Contact " + supportSite;
  } else if (!alltrim(*notes.pestdiseas).empty()) {
    block("PEST & DISEASES NOTES", alltrim(*notes.pestdiseas));
  }
  return out;
}

std::string getgendata(runtime::Runtime& rt) {
  runtime::Variables& v = rt.vars();
  gaprocs::TableUse gendata(rt, v.str("fipath"), "gendata", "genuscd");
  std::string text;
  if (gendata->seek(xbase::Value(v.num("genuscd")))) {
    GenusNotes notes{memo(*gendata, "genusrem"), memo(*gendata, "culture"), memo(*gendata, "proponotes"), {}};
    if (gendata->hasField("pestdiseas")) notes.pestdiseas = gendata->getString("pestdiseas");
    text = genusNotesText(notes, v.str("linesep"), v.str("pusupportsite", gaprocs::kSupportSite));
    v.set("familycd", gendata->get("familycd"));
  }
  v.set("genusdata", text);
  return text;
}

std::string getspecdata(runtime::Runtime& rt) {
  runtime::Variables& v = rt.vars();
  gaprocs::TableUse specdata(rt, v.str("fipath"), "specdata", "gcxsc");
  const std::string key = xbase::formatStr(v.num("genuscd"), 10) + xbase::formatStr(v.num("speciescd"), 10);
  std::string text;
  if (specdata->seek(xbase::Value(key))) text = memo(*specdata, "spknowledg");
  v.set("spknowledg", text);
  return text;
}

}  // namespace ga004p01
