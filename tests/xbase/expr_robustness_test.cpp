// Expressions from outside (index files, the command line) never crash the
// evaluator: random token soups and random bytes either compile or give an
// Error, and whenever both the key format and the value of an expression can be
// had, their types agree, so a key is never made from a value of the wrong type.
#include <gtest/gtest.h>

#include <random>

#include "expr_test_context.h"

namespace xbase {
namespace {

bool valueFitsFormat(const Value& v, const KeyFormat& f) {
  switch (v.type()) {
    case ValueType::Null: return true;
    case ValueType::Character: return f.type == KeyType::Character;
    case ValueType::Number: return f.type == KeyType::Numeric || f.type == KeyType::Integer;
    case ValueType::Date: return f.type == KeyType::Date;
    case ValueType::DateTime: return f.type == KeyType::DateTime;
    case ValueType::Logical: return f.type == KeyType::Logical;
  }
  return false;
}

// Compiles, evaluates and types one text; only xbase::Error may come out.
void exercise(const std::string& text, const EvalContext& context, int& typed) {
  ExpressionPtr e;
  try {
    e = Expression::compile(text);
  } catch (const Error&) {
    return;
  }
  std::optional<Value> value;
  std::optional<KeyFormat> format;
  try {
    value = e->evaluate(context);
  } catch (const Error&) {
  }
  try {
    format = e->keyFormat(context);
  } catch (const Error&) {
  }
  if (value && format) {
    ++typed;
    ASSERT_TRUE(valueFitsFormat(*value, *format)) << text;
    if (!value->isNull() || format->nullable) {
      try {
        ASSERT_EQ(encodeKey(*value, *format).size(), static_cast<size_t>(format->length)) << text;
      } catch (const Error& err) {
        // Only a value the key cannot hold (an integer key out of range, NaN).
        EXPECT_EQ(err.number(), kInvalidArgument) << text << ": " << err.what();
      }
    }
  }
}

TEST(ExprRobustnessTest, RandomTokenSoups) {
  static const char* const vocabulary[] = {
      "potTypeDe", "plantno", "potTypeNo", "eventdt", "stamp", "inuse", "notes", "nickname", "sizecm",
      "code", "pots.", "pots->", "nosuch", "'ab'", "\"x y \"", "[]", "0", "1", "2.5", "-", "+", "*",
      "/", "%", "^", "=", "==", "<>", "<", ">=", "$", ".AND.", ".OR.", ".NOT.", "!", ".T.", ".F.",
      ".NULL.", "{^2024-05-17}", "{}", "(", ")", ",", "UPPER(", "STR(", "PADR(", "LEFT(", "SUBSTR(",
      "IIF(", "DTOS(", "TTOC(", "VAL(", "ALLTRIM(", "MAX(", "NVL(", "TRANSFORM(", "DELETED()",
      "RECNO()", "EMPTY(", "CHR(", "SPACE(", "REPLICATE(", "CTOD(", "YEAR(", "INT(", "ROUND("};
  std::mt19937 random(628);
  std::uniform_int_distribution<size_t> pick(0, std::size(vocabulary) - 1);
  std::uniform_int_distribution<int> length(1, 12);
  const testing::MapContext context = testing::potsRecord();
  int typed = 0;
  for (int i = 0; i < 20000; ++i) {
    std::string text;
    for (int n = length(random); n > 0; --n) {
      text += vocabulary[pick(random)];
      if (random() % 3 == 0) text += ' ';
    }
    ASSERT_NO_FATAL_FAILURE(exercise(text, context, typed));
  }
  EXPECT_GT(typed, 500) << "too few random expressions were valid to show anything";
}

TEST(ExprRobustnessTest, RandomBytesAndDeepNesting) {
  std::mt19937 random(17);
  const testing::MapContext context = testing::potsRecord();
  int typed = 0;
  for (int i = 0; i < 5000; ++i) {
    std::string text(random() % 24, '\0');
    for (char& c : text) c = static_cast<char>(random() % 256);
    ASSERT_NO_FATAL_FAILURE(exercise(text, context, typed));
  }
  for (const std::string& deep : {std::string(100000, '('), std::string(100000, '-') + "1",
                                  std::string(50000, '!') + ".T.",
                                  "UPPER(" + std::string(5000, '(') + "code"}) {
    try {
      Expression::compile(deep);
      ADD_FAILURE() << "compiled";
    } catch (const Error& e) {
      EXPECT_EQ(e.number(), kSyntaxError);
    }
  }
  std::string longSum = "1";
  for (int i = 0; i < 100000; ++i) longSum += "+1";
  EXPECT_THROW(Expression::compile(longSum), Error);
  std::string sum = "1";
  for (int i = 0; i < 2000; ++i) sum += "+1";
  EXPECT_EQ(Expression::compile(sum)->evaluate(context), Value(2001));
}

}  // namespace
}  // namespace xbase
