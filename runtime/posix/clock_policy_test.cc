/*
 * Runs SystemTimeOf over a table of local times that differ in year, second and nanoseconds, then
 * over one year too large for an int.
 */
#include "runtime/posix/clock_policy.h"

#include <gtest/gtest.h>

#include <climits>

namespace rtl {
namespace {

// Takes the calendar year: 2016 is stored as tm_year 116. The weekday stays 4 whatever the year,
// as SystemTimeOf copies it and does not work it out from the date.
tm LocalOf(int year, int second) {
  tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = 11;  // December
  local.tm_mday = 31;
  local.tm_wday = 4;
  local.tm_hour = 23;
  local.tm_min = 59;
  local.tm_sec = second;
  return local;
}

TEST(SystemTimeOfTest, LeapSecondAndTheLastYearThatFits) {
  struct Case {
    tm local;
    long nanoseconds;
    bool read;
    int year;
    int second;
    int milliseconds;
  } const cases[] = {
      {LocalOf(2026, 59), 999999999, true, 2026, 59, 999},
      {LocalOf(2016, 60), 500000000, true, 2016, 59, 500},  // leap second
      {LocalOf(INT_MAX, 0), 0, true, INT_MAX, 0, 0},
  };
  for (const Case& c : cases) {
    SystemTime t;
    // Ends the test on a mismatch, since a false return leaves t unfilled.
    ASSERT_EQ(SystemTimeOf(c.local, c.nanoseconds, t), c.read);
    EXPECT_EQ(t.year, c.year);
    EXPECT_EQ(t.month, 12);
    EXPECT_EQ(t.day, 31);
    EXPECT_EQ(t.dayOfWeek, 4);
    EXPECT_EQ(t.hour, 23);
    EXPECT_EQ(t.second, c.second);
    EXPECT_EQ(t.milliseconds, c.milliseconds);
  }
  tm beyond{};
  beyond.tm_year = INT_MAX - 1899;  // one year past INT_MAX once 1900 is added
  SystemTime t;
  EXPECT_FALSE(SystemTimeOf(beyond, 0, t));
}

}  // namespace
}  // namespace rtl
