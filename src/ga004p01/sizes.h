// Plant sizes as text: ranges stored in millimetres shown in the plant's unit
// and the user's measurement system (`cvsizes`), and the older ranges stored in
// hundredths of an inch (`getcsize`, `cvflsize`, `cvins`). Quarters are written
// with the Windows-1252 fraction characters.
#pragma once

#include <string>

namespace runtime {
class Runtime;
}

namespace ga004p01 {

// Windows-1252 characters 188, 189 and 190, and the inch mark.
inline constexpr char kOneQuarter = '\xBC';
inline constexpr char kOneHalf = '\xBD';
inline constexpr char kThreeQuarters = '\xBE';
inline constexpr char kInchMark = '"';

// Millimetres to the inch and to the foot (25.4 x 12), and their quarters.
inline constexpr double kMmPerInch = 25.4;
inline constexpr double kMmPerFoot = 25.4 * 12;
inline constexpr double kMmPerQuarterFoot = 25.4 * 3;
inline constexpr double kMmPerQuarterInch = 25.4 / 4;

// True for the imperial measurement system ("I"); anything else is metric.
bool isImperial(const std::string& uomsystem);

// A size in whole units and quarters (0 to 3): the whole units truncated, the
// remainder rounded to quarters, four quarters counting as one more unit.
struct Quarters {
  long long whole = 0;
  int quarters = 0;
};
Quarters splitQuarters(double mm, double mmPerUnit, double mmPerQuarter);

// A whole number and quarters (0 to 3) with the fraction character; the whole
// number is left out when it is 0 ("1" + one half, one quarter alone).
std::string quartersText(long long whole, int quarters);

// The text of a size range in millimetres (`sz1` to `sz2`) with the unit code
// `csz1` (DM, DC, Dm, DF, DI, QF, QI) in the measurement system `uomsystem`:
// "30-60cm", "1" + one half + "ft"; empty for size 0 with no code and for a
// unit the system has no text for.
std::string cvsizes(double sz1, double sz2, const std::string& csz1, const std::string& uomsystem);
// The same in the session's measurement system (`uomsystem`).
std::string cvsizes(runtime::Runtime& rt, double sz1, double sz2, const std::string& csz1);

// One value in hundredths of an inch, without the inch mark: "1" + one half,
// "1.3", "1.37".
std::string cvins(double w);
// A range in hundredths of an inch with the inch mark; empty when `sz1` <= 0.
// getcsize writes one value when both are equal; cvflsize also when `sz2` is 0.
std::string getcsize(double sz1, double sz2);
std::string cvflsize(double sz1, double sz2);

}  // namespace ga004p01
