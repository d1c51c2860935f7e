// One value type for field contents and expression results.
//
// Character values are byte strings in the table's code page (one byte is one
// character). Numbers are doubles, as the run-time holds them. Null is the
// value of a nullable field whose null flag is set.
#pragma once

#include <string>
#include <variant>

#include "xbase/date.h"

namespace xbase {

enum class ValueType { Null, Logical, Number, Character, Date, DateTime };

class Value {
 public:
  Value() = default;  // Null
  Value(bool b) : v_(b) {}
  Value(double n) : v_(n) {}
  Value(int n) : v_(static_cast<double>(n)) {}
  Value(long n) : v_(static_cast<double>(n)) {}
  Value(long long n) : v_(static_cast<double>(n)) {}
  Value(unsigned n) : v_(static_cast<double>(n)) {}
  Value(std::string s) : v_(std::move(s)) {}
  Value(const char* s) : v_(std::string(s)) {}
  Value(Date d) : v_(d) {}
  Value(DateTime t) : v_(t) {}

  ValueType type() const { return static_cast<ValueType>(v_.index()); }
  bool isNull() const { return type() == ValueType::Null; }

  // Typed reads. A value of another type is error 9 "Data type mismatch".
  bool logical() const;
  double number() const;
  const std::string& character() const;
  Date date() const;
  DateTime dateTime() const;

  // Lenient reads for display and defaults: a value of another type gives the fallback.
  bool asLogical(bool fallback = false) const;
  double asNumber(double fallback = 0) const;
  std::string asString(const std::string& fallback = {}) const;
  long long asInt(long long fallback = 0) const;  // rounded

  // The run-time's EMPTY(): blank text, 0, .F., empty date, Null.
  bool isEmptyValue() const;

  // Makes this a Character value and returns its text to fill, reusing the
  // buffer a text value here already holds (no allocation in a loop that reads
  // many records into one Value).
  std::string& textToFill();

  friend bool operator==(const Value&, const Value&) = default;

 private:
  std::variant<std::monostate, bool, double, std::string, Date, DateTime> v_;
};

const char* valueTypeName(ValueType type);

}  // namespace xbase
