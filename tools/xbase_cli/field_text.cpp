// Field values to and from their CSV text (see field_text.h).
#include "xbase_cli/field_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "xbase/text_case.h"

namespace xbase_cli {

using xbase::Date;
using xbase::DateTime;
using xbase::FieldInfo;
using xbase::Value;
using xbase::ValueType;

// Converts field values to text and text back to values, for CSV output and import. fieldToText
// chooses the form by the value's type and then the field's, while fieldFromText has only the
// field's type to go by. In both directions isBinaryField decides whether text passes byte for
// byte or through the code page. NULL and empty values both become empty text; on the way back
// empty text is NULL only in a nullable field. Text that does not suit the field ends in an
// exception, not in a substitute value.
bool isBinaryField(const FieldInfo& field) {
  // The binary flag also sits on I, T, B and Y fields (VFP sets it); it only
  // changes the meaning of text fields.
  switch (field.type) {
    case 'C': case 'M': case 'V': return field.binary;
    case 'G': case 'P': case 'W': case 'Q': return true;
    default: return false;
  }
}

// The largest double has 309 digits before the point, so the buffer leaves room for some 89
// decimals. If to_chars runs out of room, snprintf fills the buffer with as much as fits.
std::string formatNumber(double value, int decimals) {
  // As printf's "%.*f" in the C locale (whatever the process's locale says).
  char buf[400];
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
  std::string s = res.ec == std::errc() ? std::string(buf, res.ptr) : std::string();
  if (res.ec != std::errc()) {
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    s = buf;
  }
  // A small negative value can round to zero: -0.001 with 2 decimals gives "-0.00", which becomes
  // "0.00".
  if (s.find_first_not_of("-0.") == std::string::npos && s[0] == '-') s.erase(0, 1);  // no "-0.00"
  return s;
}

// Gives the shortest text that reads back as the same double, so 0.1 stays "0.1". Zero is handled
// first because negative zero would come out as "-0".
std::string formatShortest(double value) {
  if (value == 0) return "0";
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, res.ptr);
}

std::string formatIsoDate(Date date) {
  if (date.empty()) return {};
  const int y = date.year(), m = date.month(), d = date.day();
  // The digit arithmetic below holds exactly four year digits, so other years go through snprintf.
  if (y < 0 || y > 9999) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
    return buf;
  }
  const char text[10] = {char('0' + y / 1000), char('0' + y / 100 % 10), char('0' + y / 10 % 10), char('0' + y % 10), '-',
                         char('0' + m / 10),   char('0' + m % 10),       '-',
                         char('0' + d / 10),   char('0' + d % 10)};
  // The array has no terminating zero, so its size must be passed.
  return std::string(text, sizeof text);
}

// msec counts from midnight: 3723045 gives 01:02:03 and a remainder of 45, written ".045". The
// fraction is left out when it is zero.
std::string formatIsoDateTime(const DateTime& value) {
  if (value.empty()) return {};
  int ms = value.msec;
  char buf[40];
  std::snprintf(buf, sizeof buf, "%sT%02d:%02d:%02d", formatIsoDate(value.date).c_str(), ms / 3600000,
                ms / 60000 % 60, ms / 1000 % 60);
  std::string s = buf;
  if (ms % 1000) {
    std::snprintf(buf, sizeof buf, ".%03d", ms % 1000);
    s += buf;
  }
  return s;
}

std::string fieldToText(const FieldInfo& field, const Value& value, const CodePage& cp) {
  if (value.isNull()) return {};
  switch (value.type()) {
    case ValueType::Character: {
      std::string_view bytes = value.character();
      // Trailing blanks in a C field are padding up to its width and are cut; in memo text they
      // are kept.
      if (field.type == 'C') {
        size_t end = bytes.find_last_not_of(' ');
        bytes = end == std::string_view::npos ? std::string_view() : bytes.substr(0, end + 1);
      }
      return isBinaryField(field) ? std::string(bytes) : cp.toUtf8(bytes);
    }
    case ValueType::Number:
      switch (field.type) {
        case 'N': case 'F': return formatNumber(value.number(), field.decimals);
        case 'I': return formatNumber(value.number(), 0);
        // Number values of other types, such as B, keep full precision here instead of being
        // rounded to the field's decimals.
        default: return formatShortest(value.number());
      }
    case ValueType::Logical: return value.logical() ? "T" : "F";
    case ValueType::Date: return formatIsoDate(value.date());
    case ValueType::DateTime: return formatIsoDateTime(value.dateTime());
    case ValueType::Null: break;
  }
  return {};
}

namespace {

// from_chars ignores the locale but accepts neither blanks nor a leading '+', so both are removed
// first. It stops at the first character it cannot use, hence the test that it reached the end,
// which refuses "12abc". It also reads "inf" and "nan", which isfinite refuses.
double parseNumber(std::string_view text) {
  std::string_view t = xbase::trimBoth(text);
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  double v = 0;
  auto res = std::from_chars(t.data(), t.data() + t.size(), v);
  if (t.empty() || res.ec != std::errc() || res.ptr != t.data() + t.size() || !std::isfinite(v))
    throw FieldTextError("\"" + std::string(text) + "\" is not a number");
  return v;
}

// Wants exactly n digits, with no sign or blank. On failure out may already be changed, so use it
// only after true.
bool digits(std::string_view s, size_t at, size_t n, int& out) {
  if (at + n > s.size()) return false;
  out = 0;
  for (size_t i = at; i < at + n; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    out = out * 10 + (s[i] - '0');
  }
  return true;
}

// t is what gets parsed; whole is what the message quotes, so a bad day inside a date-time shows
// the full text.
Date parseIsoDate(std::string_view t, std::string_view whole) {
  int y, m, d;
  if (t.size() != 10 || !digits(t, 0, 4, y) || t[4] != '-' || !digits(t, 5, 2, m) || t[7] != '-' ||
      !digits(t, 8, 2, d))
    throw FieldTextError("\"" + std::string(whole) + "\" is not a date (YYYY-MM-DD)");
  Date date = Date::fromYmd(y, m, d);
  // An empty Date from fromYmd marks a well-formed but impossible day, such as 2023-02-30.
  if (date.empty()) throw FieldTextError("\"" + std::string(whole) + "\" is not a calendar day");
  return date;
}

DateTime parseIsoDateTime(std::string_view t) {
  std::string bad = "\"" + std::string(t) + "\" is not a date-time (YYYY-MM-DDTHH:MM:SS)";
  // The length test comes first because the fixed positions up to 18 are read without further
  // checks.
  if (t.size() < 19 || (t[10] != 'T' && t[10] != ' ')) throw FieldTextError(bad);
  DateTime v;
  v.date = parseIsoDate(t.substr(0, 10), t);
  int hh, mm, ss, ms = 0;
  if (!digits(t, 11, 2, hh) || t[13] != ':' || !digits(t, 14, 2, mm) || t[16] != ':' || !digits(t, 17, 2, ss) ||
      hh > 23 || mm > 59 || ss > 59)
    throw FieldTextError(bad);
  if (t.size() > 19) {
    size_t n = t.size() - 20;
    if (t[19] != '.' || n < 1 || n > 3 || !digits(t, 20, n, ms)) throw FieldTextError(bad);
    // Scales the fraction to milliseconds: ".5" has n = 1, so 5 is multiplied by ten twice and
    // becomes 500.
    for (size_t i = n; i < 3; ++i) ms *= 10;
  }
  v.msec = ((hh * 60 + mm) * 60 + ss) * 1000 + ms;
  return v;
}

std::string encodeText(const FieldInfo& field, std::string_view text, const CodePage& cp) {
  return isBinaryField(field) ? std::string(text) : cp.fromUtf8(text);
}

}  // namespace

Value fieldFromText(const FieldInfo& field, std::string_view text, const CodePage& cp) {
  // Comes before the switch, so for a nullable field empty text means NULL whatever the type. Text
  // of blanks is not empty and goes on to the rules of its type.
  if (text.empty() && field.nullable) return Value();
  switch (field.type) {
    case 'C': {
      // The width is compared after conversion, since it counts bytes in the table: "é" is two
      // bytes in UTF-8 but one in code page 1252.
      std::string bytes = encodeText(field, text, cp);
      if (bytes.size() > static_cast<size_t>(field.width))
        throw FieldTextError("text of " + std::to_string(bytes.size()) + " characters is longer than the field (" +
                             std::to_string(field.width) + ")");
      return Value(std::move(bytes));
    }
    case 'M': case 'G': case 'P': case 'W':
      return Value(encodeText(field, text, cp));
    case 'N': case 'F': {
      if (xbase::trimBoth(text).empty()) return Value(0.0);
      double v = parseNumber(text);
      // Checks the rounded text, because rounding can add a digit: 99.996 with 2 decimals becomes
      // "100.00", six characters, and is refused for width 5. The value returned is the unrounded
      // one.
      std::string shown = formatNumber(v, field.decimals);
      if (shown.size() > static_cast<size_t>(field.width))
        throw FieldTextError(std::string(text) + " does not fit a number of width " + std::to_string(field.width) +
                             " with " + std::to_string(field.decimals) + " decimals");
      return Value(v);
    }
    case 'I': {
      if (xbase::trimBoth(text).empty()) return Value(0);
      double v = parseNumber(text);
      // A double holds the 32-bit limits exactly, so the comparison is sharp: 2147483647 passes
      // and 2147483648 does not. The floor test refuses fractions.
      if (v != std::floor(v) || v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        throw FieldTextError(std::string(text) + " is not a 32-bit integer");
      return Value(v);
    }
    case 'B':
      return Value(xbase::trimBoth(text).empty() ? 0.0 : parseNumber(text));
    case 'Y': {
      if (xbase::trimBoth(text).empty()) return Value(0.0);
      double v = parseNumber(text);
      if (std::fabs(v) > 922337203685477.0) throw FieldTextError(std::string(text) + " is out of the currency range");
      return Value(v);
    }
    case 'D': {
      std::string_view t = xbase::trimBoth(text);
      return t.empty() ? Value(Date()) : Value(parseIsoDate(t, text));
    }
    case 'T': {
      std::string_view t = xbase::trimBoth(text);
      return t.empty() ? Value(DateTime()) : Value(parseIsoDateTime(t));
    }
    case 'L': {
      std::string_view t = xbase::trimBoth(text);
      if (t.empty()) return Value(false);
      if (t.size() == 1 || t.size() == 3) {
        // Accepts one letter or the dotted form, so "T" and ".T." both give 'T'. Three other
        // characters, such as "YES", give 0 and fall through to the error.
        char c = t.size() == 3 && t[0] == '.' && t[2] == '.' ? t[1] : t.size() == 1 ? t[0] : 0;
        switch (c) {
          case 'T': case 't': case 'Y': case 'y': return Value(true);
          case 'F': case 'f': case 'N': case 'n': return Value(false);
          default: break;
        }
      }
      throw FieldTextError("\"" + std::string(text) + "\" is not a logical (T or F)");
    }
    // Types V and Q end here too, although isBinaryField knows them.
    default:
      throw FieldTextError(std::string("fields of type ") + field.type + " cannot be imported");
  }
}

}  // namespace xbase_cli
