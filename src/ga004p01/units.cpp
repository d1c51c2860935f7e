// Size units for edits; see units.h.
#include "ga004p01/units.h"

#include <cmath>
#include <span>
#include <utility>

#include "ga004p01/sizes.h"
#include "runtime/runtime.h"

namespace ga004p01 {
namespace {

using Rule = std::pair<const char*, const char*>;
constexpr Rule kToMetric[] = {{"Dm", "DC"}, {"DF", "DM"}, {"DI", "DC"}, {"QF", "DM"}, {"QI", "DC"}};
constexpr Rule kToImperial[] = {{"DM", "DF"}, {"DC", "DI"}, {"Dm", "DI"}};

double round1(double x) { return std::round(x * 10) / 10; }

double inQuarters(double mm, double mmPerUnit, double mmPerQuarter) {
  const Quarters q = splitQuarters(mm, mmPerUnit, mmPerQuarter);
  return static_cast<double>(q.whole) + 0.25 * q.quarters;
}

}  // namespace

std::string uomsetter(const std::string& code, const std::string& uomsystem) {
  if (code.empty()) return code;
  for (const auto& [from, to] : uomsystem == "M" ? std::span<const Rule>(kToMetric) : std::span<const Rule>(kToImperial))
    if (code == from) return to;
  return code;
}

std::string uomsetter(runtime::Runtime& rt, const std::string& code) {
  return uomsetter(code, rt.vars().str("uomsystem"));
}

EditNumbers numsForEdit(double size1, double size2, const std::string& code) {
  EditNumbers n;
  if (code.empty() || size1 == 0 || size2 == 0) return n;
  auto decimal = [&](double mmPerUnit) {
    n.shown1 = round1(size1 / mmPerUnit);
    n.shown2 = round1(size2 / mmPerUnit);
    n.mm1 = mmPerUnit * n.shown1;
    n.mm2 = mmPerUnit * n.shown2;
  };
  auto quarters = [&](double mmPerUnit, double mmPerQuarter) {
    n.shown1 = inQuarters(size1, mmPerUnit, mmPerQuarter);
    n.shown2 = inQuarters(size2, mmPerUnit, mmPerQuarter);
    n.mm1 = size1;
    n.mm2 = size2;
  };
  if (code == "DM") decimal(1000);
  else if (code == "DC") decimal(10);
  else if (code == "DF") decimal(kMmPerFoot);
  else if (code == "DI") decimal(kMmPerInch);
  else if (code == "QF") quarters(kMmPerFoot, kMmPerQuarterFoot);
  else if (code == "QI") quarters(kMmPerInch, kMmPerQuarterInch);
  return n;
}

void NumsForEdit(runtime::Runtime& rt, double size1, double size2, const std::string& code) {
  const EditNumbers n = numsForEdit(size1, size2, code);
  runtime::Variables& v = rt.vars();
  v.set("npubvar1", n.shown1);
  v.set("npubvar2", n.shown2);
  v.set("npubvar3", n.mm1);
  v.set("npubvar4", n.mm2);
}

double dectofract(double w) {
  const double whole = std::trunc(w);
  const double hundredths = std::round((w - whole) * 100);
  if (hundredths <= 12) return whole;
  if (hundredths <= 37) return whole + 0.25;
  if (hundredths <= 62) return whole + 0.5;
  if (hundredths <= 87) return whole + 0.75;
  return whole + 1;
}

}  // namespace ga004p01
