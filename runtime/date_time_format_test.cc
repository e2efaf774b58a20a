#include "runtime/date_time_format.h"

#include <gtest/gtest.h>

#include "testing/date_time_cases.h"

namespace rtl {
namespace {

using jetzt_testing::At;
using jetzt_testing::GermanSettings;

TEST(FormatDateTimeTest, PatternRules) {
  struct Case {
    const char16_t* pattern;
    const char16_t* expected;
  } const cases[] = {
      {u"\"d", u"d"},  // an unclosed quote copies the rest
      {u"\"\"", u""},
      {u"DDD D mmmm YYYY", u"Mo 1 September 2025"},  // either case
      {u"dd.MM.yy", u"01.09.25"},
      {u"MMM", u"Sep"},
      {u"h:m:s", u"9:5:7"},
      {u"hh - mm", u"09 - 05"},  // minutes: the letter token before was h
      {u"hh x mm", u"09 x 09"},  // another letter in between: month
      {u"Mm", u"99"},            // two runs: M then m, both months
      {u"qQ ,.-/", u"qQ ,.-/"},  // other letters and characters copied
      {u"yyyyyy", u"2025"},
  };
  TFormatSettings settings = GermanSettings();
  for (const Case& c : cases)
    EXPECT_EQ(FormatDateTime(c.pattern, At(2025, 9, 1, 9, 5, 7), settings), c.expected);
}

TEST(FormatDateTimeTest, OutOfRangeValuesGiveEmptyNamesNotCrashes) {
  TFormatSettings settings = GermanSettings();
  EXPECT_EQ(FormatDateTime(u"MMMM|MMM", At(2025, 13, 1, 0, 0, 0), settings), u"|");
  EXPECT_EQ(FormatDateTime(u"yyyy", At(-44, 3, 15, 0, 0, 0), settings), u"-0044");
}

TEST(DayOfWeekTest, KnownDates) {
  EXPECT_EQ(DayOfWeek(1970, 1, 1), 4);
  EXPECT_EQ(DayOfWeek(2025, 9, 1), 1);
  EXPECT_EQ(DayOfWeek(2000, 2, 29), 2);
  EXPECT_EQ(DayOfWeek(1600, 1, 1), 6);
  EXPECT_EQ(DayOfWeek(30827, 12, 31), DayOfWeek(30827 - 400, 12, 31));
}

}  // namespace
}  // namespace rtl
