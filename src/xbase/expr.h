// The xBase expression evaluator for index keys, FOR clauses and relations.
//
// Supported: field references (optionally alias.field or alias->field),
// string, numeric, date and logical literals, + and - on characters (- moves
// trailing blanks to the end), numeric arithmetic, comparisons (= == # <> !=
// < <= > >= $), .AND. .OR. .NOT. !, and the functions UPPER LOWER STR PADR
// PADL PADC LEFT RIGHT SUBSTR LTRIM RTRIM TRIM ALLTRIM DTOS DTOC TTOC VAL IIF
// DELETED RECNO EMPTY LEN INT ABS MAX MIN SPACE REPLICATE CHR ASC CTOD DATE YEAR
// MONTH DAY TRANSFORM (basic) NVL ISNULL, and also ROUND MOD AT DOW BETWEEN
// INLIST. Function names may be abbreviated to four letters or more (SUBS, TRAN).
// Names are case-insensitive and reach the context in upper case.
// String comparisons follow the run-time: with EXACT off, "abc" = "ab" is true
// (the right side is compared as a prefix); with EXACT on trailing blanks are
// ignored; == compares exactly.
// Anything else is an Error naming the expression (10 syntax or unknown
// function, 11 bad function arguments, 12 unknown name, 9 type mismatch);
// never a wrong key.
#pragma once

#include <memory>
#include <string>

#include "xbase/keys.h"
#include "xbase/value.h"

namespace xbase {

// What an expression reads while it is evaluated: the current record of the
// table it belongs to, and optionally other names (other aliases, variables).
class EvalContext {
 public:
  virtual ~EvalContext() = default;
  // A field of the current record, or a name with an alias ("" = none).
  // Throws Error 12 when the name is unknown.
  virtual Value field(const std::string& alias, const std::string& name) const = 0;
  // The declared type and width of a name, for typing a key expression
  // (width of C fields, 'N' etc.). Throws Error 12 when unknown.
  virtual void describe(const std::string& alias, const std::string& name, char& type, int& width,
                        int& decimals) const = 0;
  virtual bool deleted() const { return false; }
  virtual double recno() const { return 0; }
  // Whether a name is a nullable field (a key over it is nullable).
  virtual bool nullable(const std::string& /*alias*/, const std::string& /*name*/) const {
    return false;
  }
  // SET EXACT, for = < > and the other comparisons of character values.
  virtual bool exact() const { return false; }
  // SET DATE, for DTOC, CTOD and TTOC.
  virtual DateFormat dateFormat() const { return DateFormat::American; }
};

class Expression {
 public:
  // Parses the text; throws Error 10 naming the expression when it cannot be parsed
  // or uses a function the evaluator does not know.
  static std::shared_ptr<const Expression> compile(const std::string& text);
  virtual ~Expression() = default;

  const std::string& text() const { return text_; }
  virtual Value evaluate(const EvalContext& context) const = 0;
  // The key format of this expression against a table's structure: the type
  // of its result and, for characters, the width of the result as the run-time
  // computes it (UPPER(C(40)) -> 40, STR(a,10)+STR(b,10) -> 20; a bare I field -> Integer 4).
  virtual KeyFormat keyFormat(const EvalContext& context) const = 0;

 protected:
  explicit Expression(std::string text) : text_(std::move(text)) {}

 private:
  std::string text_;
};

using ExpressionPtr = std::shared_ptr<const Expression>;

// STR(number, width, decimals) as the run-time formats it: right-aligned in
// width, rounded half away from zero after the run-time's nudge of half a unit
// in the third digit past the last decimal, fewer decimals when the number does
// not fit, and width asterisks when even the whole part does not fit.
std::string formatStr(double number, int width = 10, int decimals = 0);
// VAL(text): the leading number of the text (blanks skipped), 0 when none.
double parseVal(const std::string& text);

}  // namespace xbase
