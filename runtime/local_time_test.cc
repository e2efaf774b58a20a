/*
 * Runs LocalTime on a fake clock set to both limits of the year range, just outside them, and made
 * to fail.
 */
#include "runtime/local_time.h"

#include <gtest/gtest.h>

#include "runtime/exceptions.h"
#include "testing/fake_os.h"

namespace rtl {
namespace {

using jetzt_testing::FakeOs;

TEST(LocalTimeTest, YearsOfTheDateLineOnly) {
  struct Case {
    int year;
    bool clockFails;
    bool shown;
  } const kCases[] = {
      {2026, false, true},   {1601, false, true}, {30827, false, true}, {1600, false, false},
      {30828, false, false}, {-1, false, false},  {0, false, false},    {2026, true, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.year << (c.clockFails ? ", clock fails" : ""));
    FakeOs os;
    os.time.year = c.year;
    os.clockFails = c.clockFails;
    if (c.shown) {
      EXPECT_EQ(LocalTime(os).year, c.year);
      continue;
    }
    try {
      LocalTime(os);
      // Reached only when LocalTime returned; without it, a reading wrongly accepted would pass
      // the test.
      ADD_FAILURE() << "no exception";
    } catch (const EConvertError& e) {
      // A clock that fails gives the same message as a year out of range.
      EXPECT_EQ(Text(e.Message()), u"Die Systemzeit liegt außerhalb der Jahre 1601 bis 30827");
    }
  }
}

}  // namespace
}  // namespace rtl
