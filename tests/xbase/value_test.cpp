// Value: typed reads refuse other types with error 9; lenient reads fall back; EMPTY().
#include <gtest/gtest.h>

#include <functional>

#include "xbase/error.h"
#include "xbase/value.h"

namespace xbase {
namespace {

const Date kDay = Date::fromYmd(2024, 5, 17);

TEST(ValueTest, TypedReadsOfTheRightTypeAndMismatchesOfEveryOther) {
  const Value values[] = {Value(), Value(true), Value(12.5), Value("abc"), Value(kDay),
                          Value(DateTime{kDay, 1000})};
  const std::function<void(const Value&)> reads[] = {
      nullptr,
      [](const Value& v) { EXPECT_TRUE(v.logical()); },
      [](const Value& v) { EXPECT_EQ(v.number(), 12.5); },
      [](const Value& v) { EXPECT_EQ(v.character(), "abc"); },
      [](const Value& v) { EXPECT_EQ(v.date(), kDay); },
      [](const Value& v) { EXPECT_EQ(v.dateTime(), (DateTime{kDay, 1000})); },
  };
  for (size_t reader = 1; reader < std::size(reads); ++reader) {
    for (size_t i = 0; i < std::size(values); ++i) {
      SCOPED_TRACE(std::string(valueTypeName(values[i].type())) + " read as " +
                   valueTypeName(static_cast<ValueType>(reader)));
      EXPECT_EQ(values[i].type(), static_cast<ValueType>(i));
      if (i == reader) {
        reads[reader](values[i]);
      } else {
        try {
          reads[reader](values[i]);
          ADD_FAILURE() << "no error";
        } catch (const Error& e) {
          EXPECT_EQ(e.number(), kDataTypeMismatch);
          EXPECT_NE(std::string(e.what()).find("Data type mismatch"), std::string::npos);
        }
      }
    }
  }
}

TEST(ValueTest, LenientReadsFallBackOnOtherTypes) {
  EXPECT_EQ(Value(2.5).asNumber(7), 2.5);
  EXPECT_EQ(Value("2.5").asNumber(7), 7);
  EXPECT_EQ(Value().asNumber(7), 7);
  EXPECT_EQ(Value(2.5).asInt(), 3);
  EXPECT_EQ(Value(-2.5).asInt(), -3);
  EXPECT_EQ(Value(1e300).asInt(-1), -1);
  EXPECT_EQ(Value(true).asInt(-1), -1);
  EXPECT_EQ(Value("x").asString("y"), "x");
  EXPECT_EQ(Value(1).asString("y"), "y");
  EXPECT_TRUE(Value(true).asLogical(false));
  EXPECT_FALSE(Value(false).asLogical(true));
  EXPECT_TRUE(Value(1).asLogical(true));
}

TEST(ValueTest, EmptyLikeTheRunTime) {
  struct Case {
    Value value;
    bool empty;
  };
  const Case cases[] = {
      {Value(), true},          {Value(false), true},      {Value(true), false},
      {Value(0), true},         {Value(-0.0), true},       {Value(0.001), false},
      {Value(""), true},        {Value("   \t\r\n"), true}, {Value("  x "), false},
      {Value(Date()), true},    {Value(kDay), false},      {Value(DateTime()), true},
      {Value(DateTime{kDay, 0}), false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.value.isEmptyValue(), c.empty) << valueTypeName(c.value.type());
}

TEST(ValueTest, EqualityNeedsTheSameType) {
  EXPECT_EQ(Value(1), Value(1.0));
  EXPECT_NE(Value(1), Value(true));
  EXPECT_NE(Value("1"), Value(1));
  EXPECT_EQ(Value(), Value());
  EXPECT_NE(Value(), Value(""));
}

}  // namespace
}  // namespace xbase
