// Calendar dates and date-times as the tables store them.
//
// A Date is a Julian day number (JDN); 0 means "empty date". DBF D fields
// hold "YYYYMMDD" (blank when empty); T fields hold the JDN and the
// milliseconds since midnight as two little-endian int32.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace xbase {

class Date {
 public:
  constexpr Date() = default;
  static Date fromJdn(int32_t jdn) { Date d; d.jdn_ = jdn; return d; }
  // Returns an empty date when y/m/d is not a real calendar day.
  static Date fromYmd(int year, int month, int day);
  // "YYYYMMDD" (DTOS form); blanks or an invalid text give an empty date.
  static Date fromDtos(const std::string& text);
  static Date today();

  bool empty() const { return jdn_ == 0; }
  int32_t jdn() const { return jdn_; }
  int year() const;
  int month() const;
  int day() const;
  int dayOfWeek() const;  // 1 = Sunday ... 7 = Saturday, as DOW()
  std::string dtos() const;  // "YYYYMMDD", or 8 blanks when empty

  Date addDays(int days) const { return empty() ? *this : fromJdn(jdn_ + days); }
  friend bool operator==(Date a, Date b) { return a.jdn_ == b.jdn_; }
  friend auto operator<=>(Date a, Date b) { return a.jdn_ <=> b.jdn_; }

 private:
  int32_t jdn_ = 0;
};

struct DateTime {
  Date date;            // empty date = empty date-time
  int32_t msec = 0;     // milliseconds since midnight
  bool empty() const { return date.empty(); }
  friend bool operator==(const DateTime&, const DateTime&) = default;
  friend auto operator<=>(const DateTime&, const DateTime&) = default;
};

// The date formats of SET DATE that the suite uses. Years are always four digits.
enum class DateFormat { American, Ansi, British, French, German, Italian, Japan, Usa, Mdy, Dmy, Ymd };

// Parses a SET DATE name ("BRITISH", "american", ...); nullopt when unknown.
std::optional<DateFormat> dateFormatFromName(const std::string& name);
std::string dateFormatName(DateFormat format);
// DTOC: the date in the given format ("20/12/2026" for British); blanks of the same length when empty.
std::string formatDate(Date date, DateFormat format);
// CTOD: parses text in the given format; empty date when blank or invalid.
Date parseDate(const std::string& text, DateFormat format);
// TTOC-style text "dd/mm/yyyy hh:mm:ss AM" in the given format.
std::string formatDateTime(const DateTime& value, DateFormat format);

}  // namespace xbase
