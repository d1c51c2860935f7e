// Dates: Julian day numbers, DTOS, DOW, and the SET DATE text forms (DTOC, CTOD, TTOC).
#include <gtest/gtest.h>

#include "xbase/date.h"

namespace xbase {
namespace {

// Each row is built from its year, month and day and then read back, so both directions of the
// day-number arithmetic are checked against fixed values.
TEST(DateTest, JulianDayNumbersOfKnownDays) {
  struct Case {
    int y, m, d;
    int32_t jdn;
    // Sunday counts as 1 and Saturday as 7, which is (jdn + 1) % 7 + 1. For 2440588 that is 4 + 1
    // = 5, a Thursday.
    int dow;
  };
  const Case cases[] = {
      {1970, 1, 1, 2440588, 5},   // Thursday
      {1899, 12, 30, 2415019, 7},  // Saturday
      {2024, 5, 17, 2460448, 6},  // Friday
      {2000, 2, 29, 2451604, 3},  // Tuesday, a leap day of a century year
      {2026, 12, 20, 2461395, 1},  // Sunday
      {1, 1, 1, 1721426, 2},      // Monday, the first proleptic Gregorian day
      {9999, 12, 31, 5373484, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.y) + "-" + std::to_string(c.m) + "-" + std::to_string(c.d));
    const Date date = Date::fromYmd(c.y, c.m, c.d);
    EXPECT_EQ(date.jdn(), c.jdn);
    EXPECT_EQ(date.year(), c.y);
    EXPECT_EQ(date.month(), c.m);
    EXPECT_EQ(date.day(), c.d);
    EXPECT_EQ(date.dayOfWeek(), c.dow);
  }
}

TEST(DateTest, EveryDayRoundTripsThroughItsNumberAndDtos) {
  // Starts empty, so the first day has no neighbour to be compared with.
  Date previous;
  // The end is exclusive, so the last day tried is 2100-12-31. The range holds 1900 and 2100,
  // which are not leap years, and 2000, which is.
  for (int32_t jdn = Date::fromYmd(1899, 1, 1).jdn(); jdn < Date::fromYmd(2101, 1, 1).jdn(); ++jdn) {
    const Date d = Date::fromJdn(jdn);
    // ASSERT stops at the first bad day; EXPECT could report over 70,000 of them.
    ASSERT_EQ(Date::fromYmd(d.year(), d.month(), d.day()), d) << jdn;
    ASSERT_EQ(Date::fromDtos(d.dtos()), d) << jdn;
    if (!previous.empty()) {
      // Fixed-width year, month, day text sorts in date order: 20231231 comes before 20240101.
      ASSERT_LT(previous.dtos(), d.dtos()) << jdn;
    }
    // The weekday must advance by one and wrap: after Saturday, 7 % 7 + 1 = 1. The first day is
    // compared with itself.
    ASSERT_EQ(d.dayOfWeek(), (previous.empty() ? d.dayOfWeek() : previous.dayOfWeek() % 7 + 1));
    previous = d;
  }
}

TEST(DateTest, ImpossibleDaysAndBadTextGiveTheEmptyDate) {
  EXPECT_TRUE(Date::fromYmd(2023, 2, 29).empty());
  // A century year is a leap year only when 400 divides it, so 1900 has no 29 February.
  EXPECT_TRUE(Date::fromYmd(1900, 2, 29).empty());
  EXPECT_FALSE(Date::fromYmd(2024, 2, 29).empty());
  EXPECT_TRUE(Date::fromYmd(2024, 4, 31).empty());
  EXPECT_TRUE(Date::fromYmd(2024, 13, 1).empty());
  EXPECT_TRUE(Date::fromYmd(2024, 0, 1).empty());
  EXPECT_TRUE(Date::fromYmd(0, 1, 1).empty());
  // "2024-517" and "2024 517" have the right length of eight, so only a look at each character can
  // refuse them.
  for (const char* text : {"", "        ", "2024051", "202405170", "2024-517", "20241301", "2024 517"})
    EXPECT_TRUE(Date::fromDtos(text).empty()) << '"' << text << '"';
  EXPECT_EQ(Date().dtos(), "        ");
  EXPECT_EQ(Date().year(), 0);
  // An empty date stays empty under arithmetic instead of counting from some day zero.
  EXPECT_EQ(Date().addDays(5), Date());
  EXPECT_EQ(Date::fromYmd(2024, 2, 28).addDays(2), Date::fromYmd(2024, 3, 1));
}

TEST(DateTest, TodayIsARealDay) {
  const Date today = Date::today();
  EXPECT_FALSE(today.empty());
  // The clock decides the result, so only a lower bound can be tested; a machine set to an earlier
  // year fails here.
  EXPECT_GE(today.year(), 2024);
}

TEST(DateTest, SetDateFormats) {
  struct Case {
    const char* name;
    DateFormat format;
    // Day and month are both below 13, so a swapped order would still parse to a real day and
    // shows up only in the comparison.
    const char* text;  // 2024-05-07
    const char* blank;
  };
  const Case cases[] = {
      {"AMERICAN", DateFormat::American, "05/07/2024", "  /  /    "},
      {"ANSI", DateFormat::Ansi, "2024.05.07", "    .  .  "},
      {"BRITISH", DateFormat::British, "07/05/2024", "  /  /    "},
      {"FRENCH", DateFormat::French, "07/05/2024", "  /  /    "},
      {"GERMAN", DateFormat::German, "07.05.2024", "  .  .    "},
      {"ITALIAN", DateFormat::Italian, "07-05-2024", "  -  -    "},
      {"JAPAN", DateFormat::Japan, "2024/05/07", "    /  /  "},
      {"USA", DateFormat::Usa, "05-07-2024", "  -  -    "},
      {"MDY", DateFormat::Mdy, "05/07/2024", "  /  /    "},
      {"DMY", DateFormat::Dmy, "07/05/2024", "  /  /    "},
      {"YMD", DateFormat::Ymd, "2024/05/07", "    /  /  "},
  };
  const Date date = Date::fromYmd(2024, 5, 7);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Several names share one layout, such as BRITISH, FRENCH and DMY, yet each must map to its
    // own enum value and back.
    EXPECT_EQ(dateFormatFromName(c.name), c.format);
    EXPECT_EQ(dateFormatName(c.format), c.name);
    EXPECT_EQ(formatDate(date, c.format), c.text);
    EXPECT_EQ(formatDate(Date(), c.format), c.blank);
    EXPECT_EQ(parseDate(c.text, c.format), date);
    EXPECT_TRUE(parseDate(c.blank, c.format).empty());
  }
  EXPECT_EQ(dateFormatFromName("british"), DateFormat::British);
  EXPECT_EQ(dateFormatFromName("KLINGON"), std::nullopt);
}

TEST(DateTest, ParseDateIsLenientAboutSeparatorsButNotAboutDays) {
  EXPECT_EQ(parseDate("7/5/2024", DateFormat::British), Date::fromYmd(2024, 5, 7));
  EXPECT_EQ(parseDate("07.05.2024", DateFormat::British), Date::fromYmd(2024, 5, 7));
  // A two-digit year falls in the 1900s, so 24 is 1924.
  EXPECT_EQ(parseDate("07/05/24", DateFormat::British), Date::fromYmd(1924, 5, 7));
  EXPECT_TRUE(parseDate("31/02/2024", DateFormat::British).empty());
  // Month 31 is refused; the parser does not retry with day and month swapped.
  EXPECT_TRUE(parseDate("05/31/2024", DateFormat::British).empty());
  EXPECT_EQ(parseDate("05/31/2024", DateFormat::American), Date::fromYmd(2024, 5, 31));
  EXPECT_TRUE(parseDate("07/05", DateFormat::British).empty());
  EXPECT_TRUE(parseDate("07/05/2024/1", DateFormat::British).empty());
  EXPECT_TRUE(parseDate("07/05/20245", DateFormat::British).empty());
}

TEST(DateTest, DateTimeTextUsesTwelveHourClock) {
  const Date d = Date::fromYmd(2024, 5, 17);
  struct Case {
    // Milliseconds since midnight. 48938999 is 13:35:38.999: the hour becomes 01 PM and the 999 is
    // dropped, not rounded up. Hours 0 and 12 are both written as 12.
    int32_t msec;
    const char* text;
  };
  const Case cases[] = {
      {0, "17/05/2024 12:00:00 AM"},
      {48938999, "17/05/2024 01:35:38 PM"},
      {12 * 3600000, "17/05/2024 12:00:00 PM"},
      {86399000, "17/05/2024 11:59:59 PM"},
      {9 * 3600000 + 5 * 60000 + 7000, "17/05/2024 09:05:07 AM"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatDateTime({d, c.msec}, DateFormat::British), c.text);
  EXPECT_EQ(formatDateTime({d, 0}, DateFormat::Ansi), "2024.05.17 12:00:00 AM");
  // The blank form keeps the full 22-character width, with AM in place.
  EXPECT_EQ(formatDateTime(DateTime(), DateFormat::British), "  /  /       :  :   AM");
}

}  // namespace
}  // namespace xbase
