// Size units for edits: the unit code that fits the user's measurement system
// (`uomsetter`), the two sizes as a size edit shows them and back in
// millimetres (`NumsForEdit`), and rounding to quarters (`dectofract`).
#pragma once

#include <string>

namespace runtime {
class Runtime;
}

namespace ga004p01 {

// The unit code to use for a stored code in the measurement system `uomsystem`
// ("M" metric, anything else imperial). Codes compare with their letter case;
// an empty code and codes without a rule come back unchanged.
std::string uomsetter(const std::string& code, const std::string& uomsystem);
// The same in the session's measurement system (`uomsystem`).
std::string uomsetter(runtime::Runtime& rt, const std::string& code);

// The sizes a size edit shows and the same sizes back in millimetres.
struct EditNumbers {
  double shown1 = 0, shown2 = 0;  // m.npubvar1, m.npubvar2
  double mm1 = 0, mm2 = 0;        // m.npubvar3, m.npubvar4
  friend bool operator==(const EditNumbers&, const EditNumbers&) = default;
};
// All 0 for an empty or unknown code or either size 0.
EditNumbers numsForEdit(double size1, double size2, const std::string& code);
// Sets m.npubvar1 to m.npubvar4 from numsForEdit.
void NumsForEdit(runtime::Runtime& rt, double size1, double size2, const std::string& code);

// `w` rounded to the nearest quarter, from its fractional part in whole
// hundredths: 0-12 down, 13-37 .25, 38-62 .5, 63-87 .75, 88 up.
double dectofract(double w);

}  // namespace ga004p01
