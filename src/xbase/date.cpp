// Calendar arithmetic on Julian day numbers (proleptic Gregorian calendar),
// and the text forms of dates under the SET DATE formats (DTOC, CTOD, TTOC).
#include "xbase/date.h"

#include <array>
#include <cctype>
#include <ctime>

#include "xbase/text_case.h"

namespace xbase {
namespace {

// Gregorian y/m/d to JDN (Fliegel & Van Flandern), valid for all years >= 1.
int32_t toJdn(int y, int m, int d) {
  // January and February count as months 10 and 11 of the year before (a = 1), which puts the leap
  // day at the end of the counted year.
  const int a = (14 - m) / 12;
  const int yy = y + 4800 - a;
  const int mm = m + 12 * a - 3;
  // (153 * mm + 2) / 5 is the number of days before month mm counted from March: 31 for mm = 1, 61
  // for mm = 2. For 2000-01-01, yy = 6799 and mm = 10, and the sum is 2451545.
  return d + (153 * mm + 2) / 5 + 365 * yy + yy / 4 - yy / 100 + yy / 400 - 32045;
}

struct Ymd {
  int y = 0, m = 0, d = 0;
};

// Undoes toJdn() by peeling off centuries (b), years (d) and March-based months (m); each division
// must truncate before the next step uses it. For 2451545: b = 67, c = 36465, d = 99, e = 306, m =
// 10, which gives 2000-01-01. The m / 10 terms move January and February back into the following
// calendar year.
Ymd fromJdnToYmd(int32_t jdn) {
  const int a = jdn + 32044;
  const int b = (4 * a + 3) / 146097;
  const int c = a - 146097 * b / 4;
  const int d = (4 * c + 3) / 1461;
  const int e = c - 1461 * d / 4;
  const int m = (5 * e + 2) / 153;
  Ymd r;
  r.d = e - (153 * m + 2) / 5 + 1;
  r.m = m + 3 - 12 * (m / 10);
  r.y = 100 * b + d - 4800 + m / 10;
  return r;
}

bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// m indexes the table, so it must already be 1 to 12.
int daysInMonth(int y, int m) {
  static constexpr std::array<int, 12> days{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

// The layout of each format: the order of the parts and the separator.
enum class Order { Mdy, Dmy, Ymd };
struct Layout {
  DateFormat format;
  const char* name;
  Order order;
  char separator;
};

// Both lookups read this table. A format without a row would print with the layout of the first
// one, and a name containing a space could not match, since dateFormatFromName() strips spaces
// from its input.
constexpr std::array<Layout, 11> kLayouts{{
    {DateFormat::American, "AMERICAN", Order::Mdy, '/'},
    {DateFormat::Ansi, "ANSI", Order::Ymd, '.'},
    {DateFormat::British, "BRITISH", Order::Dmy, '/'},
    {DateFormat::French, "FRENCH", Order::Dmy, '/'},
    {DateFormat::German, "GERMAN", Order::Dmy, '.'},
    {DateFormat::Italian, "ITALIAN", Order::Dmy, '-'},
    {DateFormat::Japan, "JAPAN", Order::Ymd, '/'},
    {DateFormat::Usa, "USA", Order::Mdy, '-'},
    {DateFormat::Mdy, "MDY", Order::Mdy, '/'},
    {DateFormat::Dmy, "DMY", Order::Dmy, '/'},
    {DateFormat::Ymd, "YMD", Order::Ymd, '/'},
}};

const Layout& layoutOf(DateFormat format) {
  for (const auto& l : kLayouts)
    if (l.format == format) return l;
  return kLayouts[0];
}

// Keeps just the last two digits, which lets fourDigits() pass n / 100 and n % 100.
std::string twoDigits(int n) {
  return std::string{static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10)};
}

std::string fourDigits(int n) { return twoDigits(n / 100) + twoDigits(n % 100); }

}  // namespace

Date Date::fromYmd(int year, int month, int day) {
  // The month range is tested before daysInMonth() runs, because that call indexes by month.
  // 2023-02-29 gives Date().
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      day > daysInMonth(year, month))
    return Date();
  return fromJdn(toJdn(year, month, day));
}

Date Date::fromDtos(const std::string& text) {
  // The eight blanks that dtos() writes for an empty date pass this length test but fail the digit
  // test, so they also come back as Date().
  if (text.size() != 8) return Date();
  int parts[3] = {0, 0, 0};
  const int widths[3] = {4, 2, 2};
  size_t pos = 0;
  for (int p = 0; p < 3; ++p) {
    for (int i = 0; i < widths[p]; ++i, ++pos) {
      const unsigned char c = static_cast<unsigned char>(text[pos]);
      if (!std::isdigit(c)) return Date();
      parts[p] = parts[p] * 10 + (c - '0');
    }
  }
  return fromYmd(parts[0], parts[1], parts[2]);
}

Date Date::today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // localtime_r fills the local struct, where localtime would use a buffer shared between threads.
  localtime_r(&now, &local);
  return fromYmd(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

int Date::year() const { return empty() ? 0 : fromJdnToYmd(jdn_).y; }
int Date::month() const { return empty() ? 0 : fromJdnToYmd(jdn_).m; }
int Date::day() const { return empty() ? 0 : fromJdnToYmd(jdn_).d; }

int Date::dayOfWeek() const {
  if (empty()) return 0;
  // JDN 0 was a Monday; DOW() counts Sunday as 1.
  const int mondayBased = ((jdn_ % 7) + 7) % 7;  // 0 = Monday
  // Turns Monday = 0 into Sunday = 1. For 2451545 the remainder is 5, so the result is 7, a
  // Saturday.
  return (mondayBased + 1) % 7 + 1;
}

std::string Date::dtos() const {
  if (empty()) return std::string(8, ' ');
  const Ymd r = fromJdnToYmd(jdn_);
  return fourDigits(r.y) + twoDigits(r.m) + twoDigits(r.d);
}

std::optional<DateFormat> dateFormatFromName(const std::string& name) {
  std::string compact;
  for (char c : name)
    if (!std::isspace(static_cast<unsigned char>(c))) compact += c;
  for (const auto& l : kLayouts)
    if (equalsIgnoringCase(compact, l.name)) return l.format;
  return std::nullopt;
}

std::string dateFormatName(DateFormat format) { return layoutOf(format).name; }

std::string formatDate(Date date, DateFormat format) {
  const Layout& l = layoutOf(format);
  const char s = l.separator;
  if (date.empty()) {
    // The separators stay, as DTOC({}) shows them.
    switch (l.order) {
      case Order::Ymd: return std::string("    ") + s + "  " + s + "  ";
      // Covers Mdy and Dmy, which both end in the four-digit year.
      default: return std::string("  ") + s + "  " + s + "    ";
    }
  }
  const Ymd r = fromJdnToYmd(date.jdn());
  switch (l.order) {
    case Order::Mdy: return twoDigits(r.m) + s + twoDigits(r.d) + s + fourDigits(r.y);
    case Order::Dmy: return twoDigits(r.d) + s + twoDigits(r.m) + s + fourDigits(r.y);
    case Order::Ymd: return fourDigits(r.y) + s + twoDigits(r.m) + s + twoDigits(r.d);
  }
  return {};
}

Date parseDate(const std::string& text, DateFormat format) {
  // Three runs of digits separated by anything else, read in the format's order.
  // A two-digit year is taken in the 1900s, as the run-time's default century.
  int parts[3] = {0, 0, 0};
  int digits[3] = {0, 0, 0};
  int count = 0;
  bool inNumber = false;
  for (char ch : text) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (std::isdigit(c)) {
      if (!inNumber) {
        // A fourth run of digits rejects the text, which also keeps count - 1 within the arrays.
        if (count == 3) return Date();
        ++count;
        inNumber = true;
      }
      // Counts leading zeros too, and keeps the accumulated value at 9999 or less.
      if (++digits[count - 1] > 4) return Date();
      parts[count - 1] = parts[count - 1] * 10 + (c - '0');
    } else {
      inNumber = false;
    }
  }
  if (count != 3) return Date();
  int y = 0, m = 0, d = 0, yearDigits = 0;
  switch (layoutOf(format).order) {
    case Order::Mdy: m = parts[0]; d = parts[1]; y = parts[2]; yearDigits = digits[2]; break;
    case Order::Dmy: d = parts[0]; m = parts[1]; y = parts[2]; yearDigits = digits[2]; break;
    case Order::Ymd: y = parts[0]; m = parts[1]; d = parts[2]; yearDigits = digits[0]; break;
  }
  // Decided by the digits typed, not the value: "5" and "05" become 1905, while "0005" stays year
  // 5.
  if (yearDigits <= 2) y += 1900;
  // Range checks are left to fromYmd(), so "13/02/2020" read as Mdy gives Date().
  return Date::fromYmd(y, m, d);
}

std::string formatDateTime(const DateTime& value, DateFormat format) {
  if (value.empty()) return formatDate(Date(), format) + "   :  :   AM";
  // Fractions of a second are dropped, not rounded: 45296500 ms is 45296 s, shown as 12:34:56 PM.
  const int seconds = value.msec / 1000;
  const int hours = seconds / 3600 % 24;
  int hours12 = hours % 12;
  // Hours 0 and 12 both show as 12; AM or PM is taken from the 24-hour value.
  if (hours12 == 0) hours12 = 12;
  return formatDate(value.date, format) + ' ' + twoDigits(hours12) + ':' +
         twoDigits(seconds / 60 % 60) + ':' + twoDigits(seconds % 60) +
         (hours < 12 ? " AM" : " PM");
}

}  // namespace xbase
