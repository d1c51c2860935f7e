// Plant sizes as text; see sizes.h.
#include "ga004p01/sizes.h"

#include <cmath>
#include <cstdio>

#include "ga004p01/alltrim.h"
#include "runtime/runtime.h"
#include "xbase/expr.h"

namespace ga004p01 {
namespace {

double round1(double x) { return std::round(x * 10) / 10; }

// A decimal size: no decimals when whole after rounding, else one.
std::string decimalText(double rounded) {
  if (rounded == std::trunc(rounded)) return std::to_string(static_cast<long long>(rounded));
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", rounded);
  return buf;
}

std::string inQuarters(double mm, double mmPerUnit, double mmPerQuarter) {
  const Quarters q = splitQuarters(mm, mmPerUnit, mmPerQuarter);
  return quartersText(q.whole, q.quarters);
}

}  // namespace

Quarters splitQuarters(double mm, double mmPerUnit, double mmPerQuarter) {
  Quarters q;
  q.whole = static_cast<long long>(mm / mmPerUnit);
  q.quarters = static_cast<int>(std::round((mm - static_cast<double>(q.whole) * mmPerUnit) / mmPerQuarter));
  if (q.quarters >= 4) {
    ++q.whole;
    q.quarters = 0;
  }
  return q;
}

bool isImperial(const std::string& uomsystem) { return uomsystem == "I"; }

std::string quartersText(long long whole, int quarters) {
  static constexpr char kFraction[] = {0, kOneQuarter, kOneHalf, kThreeQuarters};
  std::string out = whole == 0 ? std::string() : std::to_string(whole);
  if (quarters > 0 && quarters < 4) out += kFraction[quarters];
  return out;
}

std::string cvsizes(double sz1, double sz2, const std::string& csz1, const std::string& uomsystem) {
  if (sz1 == 0 && alltrim(csz1).empty()) return {};
  const bool quarters = !csz1.empty() && csz1[0] == 'Q';
  char unit = csz1.size() > 1 ? csz1[1] : ' ';
  const bool imperial = isImperial(uomsystem);
  if (imperial) {
    if (unit == 'M') unit = 'F';
    else if (unit == 'C' || unit == 'm') unit = 'I';
  } else {
    if (unit == 'F') unit = 'M';
    else if (unit == 'I') unit = 'C';
  }
  std::string unitText;
  auto text = [&](double mm) -> std::string {
    if (imperial) {
      const bool feet = unit == 'F';
      const double perUnit = feet ? kMmPerFoot : kMmPerInch;
      if (quarters) return inQuarters(mm, perUnit, feet ? kMmPerQuarterFoot : kMmPerQuarterInch);
      return decimalText(round1(mm / perUnit));
    }
    if (unit == 'M') return decimalText(round1(mm / 1000));
    if (unit == 'C') return decimalText(round1(mm / 10));
    return std::to_string(static_cast<long long>(std::round(mm)));
  };
  if (imperial && (unit == 'F' || unit == 'I')) unitText = unit == 'F' ? "ft" : "in";
  else if (!imperial && unit == 'M') unitText = "m";
  else if (!imperial && unit == 'C') unitText = "cm";
  else if (!imperial && unit == 'm') unitText = "mm";
  else return {};
  if (sz1 == sz2) return text(sz1) + unitText;
  return text(sz1) + "-" + text(sz2) + unitText;
}

std::string cvsizes(runtime::Runtime& rt, double sz1, double sz2, const std::string& csz1) {
  return cvsizes(sz1, sz2, csz1, rt.vars().str("uomsystem"));
}

std::string cvins(double w) {
  const auto whole = static_cast<long long>(w / 100);
  const auto rem = static_cast<long long>(std::round(w - static_cast<double>(whole) * 100));
  if (rem == 0) return std::to_string(whole);
  if (rem == 25 || rem == 50 || rem == 75) return quartersText(whole, static_cast<int>(rem / 25));
  return alltrim(xbase::formatStr(w / 100, 5, rem % 10 == 0 ? 1 : 2));
}

std::string getcsize(double sz1, double sz2) {
  if (sz1 <= 0) return {};
  if (sz1 == sz2) return cvins(sz1) + kInchMark;
  return cvins(sz1) + "-" + cvins(sz2) + kInchMark;
}

std::string cvflsize(double sz1, double sz2) { return getcsize(sz1, sz2 == 0 ? sz1 : sz2); }

}  // namespace ga004p01
