// Internal to the expression evaluator: the text conversions of STR, ROUND,
// TRANSFORM and TTOC.
#pragma once

#include <string>

#include "xbase/value.h"

namespace xbase::expr {

// The number rounded half away from zero to decimals places, as plain digits
// ("-12.50"); the rounding works on the 15 significant digits the run-time keeps.
std::string fixedDecimal(double number, int decimals);
double roundHalfAway(double number, int decimals);

// TRANSFORM(value) and TRANSFORM(value, picture), for the pictures of
// character and numeric values the suite uses: @! and templates of X 9 # A N !
// with . and , for numbers.
std::string transformValue(const Value& value, DateFormat format);
std::string transformValue(const Value& value, const std::string& picture, DateFormat format);

// TTOC(value, style): 0 the SET DATE form with a 12-hour time, 1 yyyymmddhhmmss,
// 2 the time alone, 3 yyyy-mm-ddThh:mm:ss.
std::string dateTimeText(const DateTime& value, int style, DateFormat format);
int dateTimeTextWidth(int style);

}  // namespace xbase::expr
