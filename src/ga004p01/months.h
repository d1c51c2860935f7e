// Months for garden screens: the month list `wfMonths` with names in the
// user's language, and the six-month shift of month numbers and flowering
// months for gardens in the southern hemisphere (plant month data is held for
// the northern one).
#pragma once

#include <string>

namespace runtime {
class Runtime;
}

namespace ga004p01 {

// Last day of a month (1-12); February always ends on the 28th.
int monthEndDay(int month);
// The month shown for a stored one: unchanged in the northern hemisphere
// ("N"), six months later (wrapping past December) in any other.
int shiftMonth(int month, const std::string& hemisphere);
// The message key of a month's name: "KW421S0134" for January to "KW421S0145".
std::string monthNameCode(int month);

// Recreates the cursor `wfMonths` (monthno N(2), monthname C(14), medate D; tags
// monthno and monthname) from the messages table of the current folder, which
// must not be open: one row per month whose name is found, in month order,
// the name in the second language when `pa_altlang` is true; without January's
// name, the single row 1, empty name, 31 January. medate is in the current year.
void makeMONTHS(runtime::Runtime& rt);

// The name in the session array `mths` of the month shown for stored month
// `monthno` in the session's `hemisphere`.
std::string mthsntoc(runtime::Runtime& rt, int monthno);
// The stored month for a shown one (the same shift).
int mthscton(runtime::Runtime& rt, int monthno);

// Southern hemisphere only: swaps the flowering flags of the current record of
// `wfflowers` six months apart (flowerjan with flowerjul, ...) and writes the
// record back. Does nothing in the northern hemisphere.
void mthscvFlMo(runtime::Runtime& rt);

}  // namespace ga004p01
