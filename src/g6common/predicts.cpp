// getPredict and chgPredict on the predicts table.
#include "g6common/predicts.h"

#include "gaprocs/table_use.h"
#include "schema/tables.h"

namespace g6common {
namespace {

using xbase::Value;

constexpr size_t kCodeWidth = 10;

// Codes are stored and sought at the same ten characters: "ABC" gets seven blanks, so it cannot
// match "ABCD" by its beginning, and a longer code is cut.
std::string key(std::string code) {
  code.resize(kCodeWidth, ' ');
  return code;
}

void warn(runtime::Runtime& rt, const std::string& text) {
  rt.messages().show(text, "Warning", runtime::MsgIcon::Question);
}

}  // namespace

bool getPredict(runtime::Runtime& rt, const std::string& predcd) {
  const std::string fipath = rt.vars().str("fipath");
  // A table already open under this alias must exist, so creation is asked for in the other case
  // alone, and before `TableUse` opens the file.
  if (!rt.data().used("predicts")) schema::createTable(fipath, "predicts");
  gaprocs::TableUse predicts(rt, fipath, "predicts", "predictcd");
  if (predicts->seek(Value(key(predcd)))) return predicts->get("usepredict").asLogical();
  // Storing the code at the first question gives `chgPredict` a record to switch later.
  predicts->append({{"predictcd", Value(key(predcd))},
                   {"predictde", Value("No description has been written for the prediction code " + predcd)},
                   {"usepredict", Value(true)}});
  return true;
}

void chgPredict(runtime::Runtime& rt, const std::string& predcd, bool tf) {
  if (!rt.data().used("predicts") && !schema::tableExists(rt.vars().str("fipath"), "predicts")) {
    warn(rt, "File PREDICTS not found");
    return;
  }
  gaprocs::TableUse predicts(rt, rt.vars().str("fipath"), "predicts", "predictcd");
  if (predicts->seek(Value(key(predcd)))) predicts->replace("usepredict", Value(tf));
  else warn(rt, "Record not found in PREDICTS");
}

}  // namespace g6common
