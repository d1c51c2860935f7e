// Date arithmetic of the calendar controls: the first and last day of a
// month, moving by months, the single-key jumps of the date boxes, names of
// weekdays and months, and the date box's input mask for a SET DATE format.
#pragma once

#include <optional>

#include <QString>

#include "xbase/date.h"

namespace claslibs {

// The first day of the month of `d` (the date less its day number plus 1).
xbase::Date monthFirstDay(xbase::Date d);
// The last day of the month of `d`: 31 days past the month's first day, then
// the day before the first of that later month.
xbase::Date monthLastDay(xbase::Date d);
// GOMONTH(): `months` months on (or back), the day cut to the length of the new month.
xbase::Date addMonths(xbase::Date d, int months);

// The date a key gives in a date picker's text box, where `boxDate` is the
// date in the box (empty when the box is empty) and `today` today's date:
//   T today; - and + a day back or on; M / H the first / last day of the
//   month, stepping back / on a month when already there; Y / R 1 January /
//   31 December, stepping back / on a year when already there.
// nullopt for any other key. Letters count in either case.
std::optional<xbase::Date> dateKeyJump(QChar key, xbase::Date boxDate, xbase::Date today);
// The same keys in the date-and-time picker, relative to today only: T today,
// - and + a day from the date shown (today when empty), M / H the first / last
// day of the current month, Y / R 1 January / 31 December of the current year.
std::optional<xbase::Date> dateTimeKeyJump(QChar key, xbase::Date shown, xbase::Date today);

// CDOW(): "Sunday" ... "Saturday"; empty for an empty date.
QString weekdayName(xbase::Date d);
// CMONTH(): "January" ... "December" for month 1 to 12.
QString monthName(int month);

// The input mask of a date in `format`: each digit of a sample date becomes
// a place for a digit and the separators stay ("99/99/9999" for British),
// blanks standing in for digits not typed.
QString dateMask(xbase::DateFormat format);
// The date a box's text gives: nullopt when the text cannot be read (a date
// that does not exist, or one partly typed); the empty date for a box with no digits.
std::optional<xbase::Date> readDate(const QString& text, xbase::DateFormat format);

}  // namespace claslibs
