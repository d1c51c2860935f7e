// Index key encodings: the byte forms the structural CDX stores, their order, seek keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "xbase/error.h"
#include "xbase/keys.h"

namespace xbase {
namespace {

std::string hex(const std::string& bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : bytes) {
    if (!out.empty()) out += ' ';
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

const KeyFormat kNumeric{KeyType::Numeric, 8, false};
const KeyFormat kInteger{KeyType::Integer, 4, false};
const KeyFormat kDate{KeyType::Date, 8, false};
const KeyFormat kDateTime{KeyType::DateTime, 8, false};
const KeyFormat kLogical{KeyType::Logical, 1, false};

TEST(KeysTest, ByteExamplesOfTheFormat) {
  struct Case {
    Value value;
    KeyFormat format;
    const char* bytes;
  };
  const Case cases[] = {
      {Value(0), kNumeric, "80 00 00 00 00 00 00 00"},
      {Value(-0.0), kNumeric, "80 00 00 00 00 00 00 00"},
      {Value(1), kNumeric, "BF F0 00 00 00 00 00 00"},
      {Value(-1), kNumeric, "40 0F FF FF FF FF FF FF"},
      {Value(12345), kNumeric, "C0 C8 1C 80 00 00 00 00"},
      {Value(1), kInteger, "80 00 00 01"},
      {Value(-1), kInteger, "7F FF FF FF"},
      {Value(0), kInteger, "80 00 00 00"},
      {Value(Date::fromYmd(2024, 5, 17)), kDate, "C1 42 C5 90 00 00 00 00"},
      {Value(Date()), kDate, "80 00 00 00 00 00 00 00"},
      {Value(DateTime()), kDateTime, "80 00 00 00 00 00 00 00"},
      // Midnight is the day number itself.
      {Value(DateTime{Date::fromYmd(2024, 5, 17), 0}), kDateTime, "C1 42 C5 90 00 00 00 00"},
      {Value(true), kLogical, "54"},
      {Value(false), kLogical, "46"},
      {Value("ab"), KeyFormat{KeyType::Character, 4, false}, "61 62 20 20"},
      {Value("abcdef"), KeyFormat{KeyType::Character, 4, false}, "61 62 63 64"},
      {Value(""), KeyFormat{KeyType::Character, 2, false}, "20 20"},
      {Value("Alice"), KeyFormat{KeyType::Character, 8, true}, "80 41 6C 69 63 65 20 20"},
      {Value(), KeyFormat{KeyType::Character, 8, true}, "00 00 00 00 00 00 00 00"},
      {Value(1), KeyFormat{KeyType::Numeric, 9, true}, "80 BF F0 00 00 00 00 00 00"},
      {Value(), KeyFormat{KeyType::Integer, 5, true}, "00 00 00 00 00"},
      {Value(true), KeyFormat{KeyType::Logical, 2, true}, "80 54"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    const std::string key = encodeKey(c.value, c.format);
    EXPECT_EQ(hex(key), c.bytes);
    const Value back = decodeKey(key, c.format);
    if (c.format.type == KeyType::Character && !c.value.isNull())
      EXPECT_EQ(back.character(), key.substr(c.format.nullable ? 1 : 0));
    else
      EXPECT_EQ(back, c.value.type() == ValueType::Number ? Value(c.value.number() + 0.0) : c.value);
  }
}

TEST(KeysTest, DateTimeKeyIsSecondsOfTheDayOverTheDay) {
  const Date day = Date::fromYmd(2024, 5, 17);
  const DateTime t{day, 48938000};  // 13:35:38
  const double expected = (day.jdn() * 86400.0 + 48938.0) / 86400.0;
  EXPECT_EQ(encodeKey(Value(t), kDateTime), encodeKey(Value(expected), kNumeric));
  EXPECT_EQ(decodeKey(encodeKey(Value(t), kDateTime), kDateTime), Value(t));
  const DateTime later{day, 48939000};
  EXPECT_LT(encodeKey(Value(t), kDateTime), encodeKey(Value(later), kDateTime));
  EXPECT_LT(encodeKey(Value(DateTime{day, 86399000}), kDateTime),
            encodeKey(Value(DateTime{day.addDays(1), 0}), kDateTime));
}

TEST(KeysTest, NumericKeysSortInValueOrder) {
  std::mt19937_64 random(20240517);
  std::vector<double> values = {0.0, -0.0, 1.0, -1.0, 0.5, -0.5,
                                std::numeric_limits<double>::max(),
                                std::numeric_limits<double>::lowest(),
                                std::numeric_limits<double>::denorm_min(),
                                -std::numeric_limits<double>::denorm_min(),
                                std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity()};
  std::uniform_real_distribution<double> small(-1e6, 1e6);
  std::uniform_int_distribution<uint64_t> bits;
  for (int i = 0; i < 2000; ++i) {
    values.push_back(small(random));
    values.push_back(std::round(small(random)));
    const double any = std::bit_cast<double>(bits(random));
    if (!std::isnan(any)) values.push_back(any);
  }
  std::vector<std::pair<std::string, double>> keys;
  for (double v : values) keys.emplace_back(encodeKey(Value(v), kNumeric), v);
  std::sort(keys.begin(), keys.end());
  for (size_t i = 1; i < keys.size(); ++i) {
    ASSERT_LE(keys[i - 1].second, keys[i].second) << hex(keys[i - 1].first) << " / " << hex(keys[i].first);
    ASSERT_EQ(keys[i - 1].first == keys[i].first, keys[i - 1].second == keys[i].second);
  }
  for (const auto& [key, v] : keys) ASSERT_EQ(decodeKey(key, kNumeric).number(), v);
}

TEST(KeysTest, IntegerKeysSortInValueOrder) {
  std::mt19937 random(17);
  std::uniform_int_distribution<int32_t> any(std::numeric_limits<int32_t>::min(),
                                             std::numeric_limits<int32_t>::max());
  std::vector<int32_t> values = {0, 1, -1, std::numeric_limits<int32_t>::min(),
                                 std::numeric_limits<int32_t>::max()};
  for (int i = 0; i < 2000; ++i) values.push_back(any(random));
  std::vector<std::pair<std::string, int32_t>> keys;
  for (int32_t v : values) keys.emplace_back(encodeKey(Value(v), kInteger), v);
  std::sort(keys.begin(), keys.end());
  for (size_t i = 1; i < keys.size(); ++i) ASSERT_LE(keys[i - 1].second, keys[i].second);
  for (const auto& [key, v] : keys) ASSERT_EQ(decodeKey(key, kInteger).number(), v);
}

TEST(KeysTest, NullsSortBeforeEveryValue) {
  const KeyFormat format{KeyType::Numeric, 9, true};
  const std::string null = encodeKey(Value(), format);
  for (double v : {-std::numeric_limits<double>::infinity(), -1e300, 0.0, 1.0})
    EXPECT_LT(null, encodeKey(Value(v), format));
  const KeyFormat text{KeyType::Character, 4, true};
  EXPECT_LT(encodeKey(Value(), text), encodeKey(Value(std::string("\0\0\0", 3)), text));
  EXPECT_TRUE(decodeKey(encodeKey(Value(), text), text).isNull());
}

TEST(KeysTest, SeekKeys) {
  const KeyFormat text{KeyType::Character, 20, false};
  EXPECT_EQ(encodeSeekKey(Value("         5"), text, false), "         5");
  EXPECT_EQ(encodeSeekKey(Value(""), text, false), "");
  EXPECT_EQ(encodeSeekKey(Value("         5"), text, true), "         5          ");
  EXPECT_EQ(encodeSeekKey(Value(std::string(25, 'x')), text, false), std::string(20, 'x'));
  const KeyFormat nullable{KeyType::Character, 5, true};
  EXPECT_EQ(encodeSeekKey(Value("ab"), nullable, false), "\x80" "ab");
  EXPECT_EQ(encodeSeekKey(Value("ab"), nullable, true), "\x80" "ab  ");
  EXPECT_EQ(encodeSeekKey(Value(), nullable, false), std::string(5, '\0'));
  EXPECT_EQ(encodeSeekKey(Value(5), kNumeric, false), encodeKey(Value(5), kNumeric));
  EXPECT_EQ(encodeSeekKey(Value(Date::fromYmd(2024, 5, 17)), kDate, false),
            encodeKey(Value(Date::fromYmd(2024, 5, 17)), kDate));
}

TEST(KeysTest, WrongValuesAreErrorsNotKeys) {
  struct Case {
    Value value;
    KeyFormat format;
    int error;
  };
  const Case cases[] = {
      {Value("5"), kNumeric, kDataTypeMismatch},
      {Value(5), KeyFormat{KeyType::Character, 10, false}, kDataTypeMismatch},
      {Value(Date::fromYmd(2024, 5, 17)), kNumeric, kDataTypeMismatch},
      {Value(20240517), kDate, kDataTypeMismatch},
      {Value(DateTime{Date::fromYmd(2024, 5, 17), 0}), kDate, kDataTypeMismatch},
      {Value(1), kLogical, kDataTypeMismatch},
      {Value(), kNumeric, kDataTypeMismatch},
      {Value(3e9), kInteger, kInvalidArgument},
      {Value(std::nan("")), kNumeric, kInvalidArgument},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(valueTypeName(c.value.type()));
    try {
      encodeKey(c.value, c.format);
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      EXPECT_EQ(e.number(), c.error);
    }
  }
  EXPECT_THROW(encodeSeekKey(Value(5), KeyFormat{KeyType::Character, 10, false}, false), Error);
  EXPECT_THROW(decodeKey("abc", kNumeric), Error);
  EXPECT_THROW(decodeKey(std::string(8, 'x'), KeyFormat{KeyType::Logical, 8, false}), Error);
}

}  // namespace
}  // namespace xbase
