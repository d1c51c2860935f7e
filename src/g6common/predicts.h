// Prediction switches: per prediction code, whether a screen that can predict
// entries does so. Kept in `predicts` ("Predicts.dbf" in the database folder
// `fipath`), which the first question creates.
#pragma once

#include <string>

#include "runtime/runtime.h"

namespace g6common {

// True when prediction is on for `predcd`. Creates the table when the file
// does not exist; a code not yet in it is added, switched on, with a
// description saying that none has been written for it.
bool getPredict(runtime::Runtime& rt, const std::string& predcd);

// Switches prediction for `predcd` on or off. Tells the user "File PREDICTS
// not found" when there is no table, "Record not found in PREDICTS" when the
// code is not in it (title "Warning", question-mark icon); creates nothing.
void chgPredict(runtime::Runtime& rt, const std::string& predcd, bool tf);

}  // namespace g6common
