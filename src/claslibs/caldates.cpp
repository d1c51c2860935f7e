// Date arithmetic of the calendar controls; see caldates.h.
#include "claslibs/caldates.h"

#include <algorithm>

namespace claslibs {

using xbase::Date;

// Works out the dates behind the calendar controls: month ends, month steps, single-key jumps, and
// the mask, reading and names of the date text. The jump functions share the month helpers, which
// pass an empty date through unchanged. dateMask and readDate both rest on formatDate, so a box's
// mask and the check of its text follow the same format.
Date monthFirstDay(Date d) { return d.empty() ? d : d.addDays(1 - d.day()); }

Date monthLastDay(Date d) {
  if (d.empty()) return d;
  // The first plus 31 days is in the next month whatever the length: 1 Feb 2024 gives 3 Mar, and
  // the day before 1 Mar is 29 Feb.
  const Date later = monthFirstDay(d).addDays(31);
  return monthFirstDay(later).addDays(-1);
}

Date addMonths(Date d, int months) {
  if (d.empty()) return d;
  // One running month count, so year ends need no special case: 31 Jan 2024 plus 1 gives 24289,
  // thus year 2024 and month 2, and the day is cut to 29.
  const int index = d.year() * 12 + (d.month() - 1) + months;
  const int year = index / 12, month = index % 12 + 1;
  const Date first = Date::fromYmd(year, month, 1);
  return Date::fromYmd(year, month, std::min(d.day(), monthLastDay(first).day()));
}

std::optional<Date> dateKeyJump(QChar key, Date boxDate, Date today) {
  const Date u = boxDate.empty() ? today : boxDate;
  switch (key.toUpper().unicode()) {
    case 'T': return today;
    case '-': return u.addDays(-1);
    case '+': return u.addDays(1);
    case 'M':
      if (boxDate.empty()) return monthFirstDay(today);
      // Pressing M again on a first day steps further back: 15 May gives 1 May, then 1 April.
      return u.day() == 1 ? monthFirstDay(u.addDays(-1)) : monthFirstDay(u);
    case 'H':
      if (boxDate.empty()) return monthLastDay(today);
      return u == monthLastDay(u) ? monthLastDay(u.addDays(1)) : monthLastDay(u);
    case 'Y':
      if (boxDate.empty()) return Date::fromYmd(today.year(), 1, 1);
      return Date::fromYmd(u.month() == 1 && u.day() == 1 ? u.year() - 1 : u.year(), 1, 1);
    case 'R':
      if (boxDate.empty()) return Date::fromYmd(today.year(), 12, 31);
      return Date::fromYmd(u.month() == 12 && u.day() == 31 ? u.year() + 1 : u.year(), 12, 31);
    default: return std::nullopt;
  }
}

std::optional<Date> dateTimeKeyJump(QChar key, Date shown, Date today) {
  const Date u = shown.empty() ? today : shown;
  switch (key.toUpper().unicode()) {
    case 'T': return today;
    case '-': return u.addDays(-1);
    case '+': return u.addDays(1);
    // Unlike in dateKeyJump, M, H, Y and R start from today whatever is shown, so pressing them
    // again changes nothing.
    case 'M': return monthFirstDay(today);
    case 'H': return monthLastDay(today);
    case 'Y': return Date::fromYmd(today.year(), 1, 1);
    case 'R': return Date::fromYmd(today.year(), 12, 31);
    default: return std::nullopt;
  }
}

QString weekdayName(Date d) {
  static const char* const names[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  return d.empty() ? QString() : QString(names[d.dayOfWeek() - 1]);
}

QString monthName(int month) {
  static const char* const names[] = {"January", "February", "March",     "April",   "May",      "June",
                                      "July",    "August",   "September", "October", "November", "December"};
  return month >= 1 && month <= 12 ? QString(names[month - 1]) : QString();
}

QString dateMask(xbase::DateFormat format) {
  QString mask;
  // The sample has a two-digit month and day, so each place gets its full width: 12/31/2000
  // becomes 99/99/9999.
  for (char c : xbase::formatDate(Date::fromYmd(2000, 12, 31), format))
    mask += (c >= '0' && c <= '9') ? QChar('9') : QChar(c);
  return mask + "; ";
}

std::optional<Date> readDate(const QString& text, xbase::DateFormat format) {
  if (std::none_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); })) return Date{};
  const Date d = xbase::parseDate(text.toStdString(), format);
  // Every place of the mask filled, and a day that exists.
  if (d.empty() || xbase::formatDate(d, format) != text.toStdString()) return std::nullopt;
  return d;
}

}  // namespace claslibs
