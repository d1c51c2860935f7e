// The single-key jumps of the date boxes (the picker's, stepping on from the
// date in the box, and the date-and-time picker's, relative to today), the
// last day of a month, moving by months, and reading a typed date.
#include "claslibs/caldates.h"

#include <gtest/gtest.h>

namespace {

using claslibs::dateKeyJump;
using claslibs::dateTimeKeyJump;
using xbase::Date;

Date ymd(int y, int m, int d) { return Date::fromYmd(y, m, d); }

struct KeyCase {
  char key;
  Date box;          // empty: the box is empty
  Date expected;
};

const Date kToday = ymd(2026, 7, 15);

TEST(DateKeys, PickerJumpsFromTheBoxDateOrToday) {
  const KeyCase cases[] = {
      {'T', ymd(2020, 1, 1), kToday},          {'t', {}, kToday},
      {'-', {}, ymd(2026, 7, 14)},             {'+', ymd(2024, 2, 28), ymd(2024, 2, 29)},
      {'-', ymd(2025, 1, 1), ymd(2024, 12, 31)},
      // M: the current month when empty; the month's first; back a month on the 1st.
      {'M', {}, ymd(2026, 7, 1)},              {'m', ymd(2025, 3, 20), ymd(2025, 3, 1)},
      {'M', ymd(2025, 3, 1), ymd(2025, 2, 1)}, {'M', ymd(2025, 1, 1), ymd(2024, 12, 1)},
      // H: the last day; on a month's last day, the next month's last.
      {'H', {}, ymd(2026, 7, 31)},             {'h', ymd(2024, 2, 10), ymd(2024, 2, 29)},
      {'H', ymd(2024, 1, 31), ymd(2024, 2, 29)}, {'H', ymd(2023, 2, 28), ymd(2023, 3, 31)},
      {'H', ymd(2025, 12, 31), ymd(2026, 1, 31)},
      // Y and R: 1 January and 31 December, stepping a year when already there.
      {'Y', {}, ymd(2026, 1, 1)},              {'y', ymd(2025, 6, 6), ymd(2025, 1, 1)},
      {'Y', ymd(2025, 1, 1), ymd(2024, 1, 1)}, {'R', {}, ymd(2026, 12, 31)},
      {'r', ymd(2025, 6, 6), ymd(2025, 12, 31)}, {'R', ymd(2025, 12, 31), ymd(2026, 12, 31)},
  };
  for (const KeyCase& c : cases)
    EXPECT_EQ(dateKeyJump(QChar(c.key), c.box, kToday), c.expected)
        << c.key << " on " << (c.box.empty() ? std::string("empty") : c.box.dtos());
  for (char other : {'1', 'x', '/', ' '}) EXPECT_FALSE(dateKeyJump(QChar(other), ymd(2025, 1, 1), kToday)) << other;
}

TEST(DateKeys, RepeatedKeysStepMonthByMonthAndYearByYear) {
  Date d;
  std::vector<Date> seen;
  for (int i = 0; i < 3; ++i) seen.push_back(d = *dateKeyJump('M', d, kToday));
  EXPECT_EQ(seen, (std::vector<Date>{ymd(2026, 7, 1), ymd(2026, 6, 1), ymd(2026, 5, 1)}));
  d = {};
  seen.clear();
  for (int i = 0; i < 3; ++i) seen.push_back(d = *dateKeyJump('H', d, kToday));
  EXPECT_EQ(seen, (std::vector<Date>{ymd(2026, 7, 31), ymd(2026, 8, 31), ymd(2026, 9, 30)}));
  d = {};
  seen.clear();
  for (int i = 0; i < 2; ++i) seen.push_back(d = *dateKeyJump('R', d, kToday));
  EXPECT_EQ(seen, (std::vector<Date>{ymd(2026, 12, 31), ymd(2027, 12, 31)}));
}

TEST(DateKeys, DateTimePickerJumpsRelativeToToday) {
  const KeyCase cases[] = {
      {'T', ymd(2020, 1, 1), kToday},          {'-', ymd(2020, 1, 1), ymd(2019, 12, 31)},
      {'+', {}, ymd(2026, 7, 16)},             {'M', ymd(2026, 7, 1), ymd(2026, 7, 1)},
      {'H', ymd(2026, 7, 31), ymd(2026, 7, 31)}, {'Y', ymd(2026, 1, 1), ymd(2026, 1, 1)},
      {'R', ymd(2001, 3, 3), ymd(2026, 12, 31)},
  };
  for (const KeyCase& c : cases) EXPECT_EQ(dateTimeKeyJump(QChar(c.key), c.box, kToday), c.expected) << c.key;
}

TEST(DateArithmetic, MonthsMoveWithTheDayCutToTheMonth) {
  EXPECT_EQ(claslibs::addMonths(ymd(2025, 1, 31), 1), ymd(2025, 2, 28));
  EXPECT_EQ(claslibs::addMonths(ymd(2024, 3, 31), -1), ymd(2024, 2, 29));
  EXPECT_EQ(claslibs::addMonths(ymd(2025, 12, 15), 1), ymd(2026, 1, 15));
  EXPECT_EQ(claslibs::addMonths(ymd(2025, 1, 15), -13), ymd(2023, 12, 15));
  EXPECT_EQ(claslibs::addMonths(ymd(2024, 2, 29), 12), ymd(2025, 2, 28));
}

TEST(ReadDate, ATypedDateIsReadOnlyWhenWholeAndReal) {
  using xbase::DateFormat;
  struct Case {
    const char* text;
    DateFormat format;
    std::optional<Date> expected;
  } cases[] = {
      {"15/03/2024", DateFormat::British, ymd(2024, 3, 15)},
      {"03/15/2024", DateFormat::American, ymd(2024, 3, 15)},
      {"2024.03.15", DateFormat::Ansi, ymd(2024, 3, 15)},
      {"  /  /    ", DateFormat::British, Date{}},           // an empty box is the empty date
      {"31/02/2024", DateFormat::British, std::nullopt},      // no such day
      {"29/02/2023", DateFormat::British, std::nullopt},
      {"00/01/2024", DateFormat::British, std::nullopt},
      {"15/03/20  ", DateFormat::British, std::nullopt},      // partly typed
  };
  for (const Case& c : cases) EXPECT_EQ(claslibs::readDate(c.text, c.format), c.expected) << c.text;
  EXPECT_EQ(claslibs::dateMask(DateFormat::British), "99/99/9999; ");
  EXPECT_EQ(claslibs::dateMask(DateFormat::Ansi), "9999.99.99; ");
}

}  // namespace
