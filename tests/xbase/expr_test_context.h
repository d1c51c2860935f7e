// A small evaluation context for the expression tests: one record of named
// fields with their declared types, looked up by the upper-case names the
// evaluator passes, optionally under the alias POTS; and a helper that checks
// a table of expressions against their values.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "xbase/error.h"
#include "xbase/expr.h"

namespace xbase {
// Readable values in test failures.
inline void PrintTo(const Value& v, std::ostream* os) {
  switch (v.type()) {
    case ValueType::Null: *os << ".NULL."; break;
    case ValueType::Logical: *os << (v.logical() ? ".T." : ".F."); break;
    case ValueType::Number: *os << v.number(); break;
    case ValueType::Character: *os << '"' << v.character() << '"'; break;
    case ValueType::Date: *os << "{^" << v.date().dtos() << "}"; break;
    case ValueType::DateTime: *os << "{^" << v.dateTime().date.dtos() << " +" << v.dateTime().msec << "ms}"; break;
  }
}
}  // namespace xbase

namespace xbase::testing {

struct TestField {
  char type;
  int width;
  int decimals;
  Value value;
  bool nullable = false;
};

class MapContext : public EvalContext {
 public:
  std::map<std::string, TestField> fields;
  bool isDeleted = false;
  double record = 1;
  bool exactOn = false;
  DateFormat format = DateFormat::British;

  const TestField& find(const std::string& alias, const std::string& name) const {
    if (!alias.empty() && alias != "POTS")
      throw Error(kAliasNotFound, "Alias " + alias + " is not found");
    const auto it = fields.find(name);
    if (it == fields.end()) throw Error(kVariableNotFound, "Variable " + name + " is not found");
    return it->second;
  }
  Value field(const std::string& alias, const std::string& name) const override {
    return find(alias, name).value;
  }
  void describe(const std::string& alias, const std::string& name, char& type, int& width,
                int& decimals) const override {
    const TestField& f = find(alias, name);
    type = f.type;
    width = f.width;
    decimals = f.decimals;
  }
  bool nullable(const std::string& alias, const std::string& name) const override {
    return find(alias, name).nullable;
  }
  bool deleted() const override { return isDeleted; }
  double recno() const override { return record; }
  bool exact() const override { return exactOn; }
  DateFormat dateFormat() const override { return format; }
};

inline std::string padded(const std::string& s, size_t width) {
  std::string out = s;
  out.resize(width, ' ');
  return out;
}

// A record of the container tables: field values full-width, as a table gives them.
inline MapContext potsRecord() {
  MapContext c;
  c.fields["POTTYPEDE"] = {'C', 40, 0, Value(padded("Terracotta pot", 40))};
  c.fields["POTTYPENO"] = {'I', 4, 0, Value(7)};
  c.fields["PLANTNO"] = {'N', 10, 0, Value(5)};
  c.fields["SPECIMENNO"] = {'N', 10, 0, Value(12)};
  c.fields["GRNO"] = {'N', 5, 0, Value(3)};
  c.fields["GNAREACD"] = {'N', 5, 0, Value(-41)};
  c.fields["PRICE"] = {'N', 8, 2, Value(12.5)};
  c.fields["EVENTDT"] = {'D', 8, 0, Value(Date::fromYmd(2024, 5, 17))};
  c.fields["NODATE"] = {'D', 8, 0, Value(Date())};
  c.fields["STAMP"] = {'T', 8, 0, Value(DateTime{Date::fromYmd(2024, 5, 17), 48938000})};
  c.fields["INUSE"] = {'L', 1, 0, Value(true)};
  c.fields["NOTES"] = {'M', 4, 0, Value("a note")};
  c.fields["CODE"] = {'C', 6, 0, Value("ab    ")};
  c.fields["NICKNAME"] = {'C', 20, 0, Value(), true};
  c.fields["SIZECM"] = {'N', 5, 1, Value(12.0), true};
  return c;
}

inline Value eval(const std::string& text, const EvalContext& context) {
  return Expression::compile(text)->evaluate(context);
}

struct EvalCase {
  const char* text;
  Value expected;
};

// Evaluates every case on the context; an error thrown is a failure of that case.
inline void expectAll(const std::vector<EvalCase>& cases, const EvalContext& context) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      EXPECT_EQ(eval(c.text, context), c.expected);
    } catch (const Error& e) {
      ADD_FAILURE() << e.what();
    }
  }
}

inline const Date kMay17 = Date::fromYmd(2024, 5, 17);

}  // namespace xbase::testing
