/*
 * Checks the two output lines for fixed times and settings, without a run of the program. LinesOf
 * writes them through a real StdOutputStream to a FakeOs and returns the bytes that arrived.
 */
#include "app/show_date_time.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/std_output.h"
#include "testing/date_time_cases.h"
#include "testing/fake_os.h"

namespace jetzt {
namespace {

using jetzt_testing::At;
using jetzt_testing::FakeOs;
using jetzt_testing::GermanSettings;
using rtl::SystemTime;
using rtl::TFormatSettings;

// The two lines as they reach a UTF-8 file.
std::string LinesOf(const SystemTime& now, const TFormatSettings& settings) {
  FakeOs os;
  // Makes the output bytes match the UTF-8 literals of the cases, such as "Jänner".
  os.acp = rtl::kCodePageUtf8;
  rtl::StdOutputStream out(os);
  ShowDateTime(out, now, settings);
  // Hands over what the stream still holds before written[1] is read.
  out.Flush();
  return os.written[1];
}

TEST(ShowDateTimeTest, DateAndTimeLines) {
  // The cases cover midnight, a leap day, a year padded to four digits (987 gives 0987) and 999
  // milliseconds, which do not round 23:59:59 up.
  struct Case {
    SystemTime time;
    const char* lines;
  } const cases[] = {
      {At(2025, 9, 1, 9, 5, 7, 480), "Datum:   Mo., 1. September 2025\r\nUhrzeit: 09:05:07\r\n"},
      {At(2025, 9, 7, 0, 0, 0), "Datum:   So., 7. September 2025\r\nUhrzeit: 00:00:00\r\n"},
      {At(2026, 1, 15, 23, 59, 59, 999), "Datum:   Do., 15. Jänner 2026\r\nUhrzeit: 23:59:59\r\n"},
      {At(2025, 12, 31, 13, 0, 0), "Datum:   Mi., 31. Dezember 2025\r\nUhrzeit: 13:00:00\r\n"},
      {At(2024, 2, 29, 12, 30, 1), "Datum:   Do., 29. Februar 2024\r\nUhrzeit: 12:30:01\r\n"},
      {At(2000, 3, 1, 1, 2, 3), "Datum:   Mi., 1. März 2000\r\nUhrzeit: 01:02:03\r\n"},
      {At(987, 6, 15, 6, 6, 6), "Datum:   Fr., 15. Juni 0987\r\nUhrzeit: 06:06:06\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(LinesOf(c.time, GermanSettings()), c.lines);
}

TEST(ShowDateTimeTest, TimeSeparatorReplacesOnlyUnquotedColons) {
  TFormatSettings settings = GermanSettings();
  settings.TimeSeparator = u'.';
  EXPECT_EQ(LinesOf(At(2025, 9, 1, 9, 5, 7), settings),
            "Datum:   Mo., 1. September 2025\r\nUhrzeit: 09.05.07\r\n");
  // A null separator writes nothing, so 09:05:07 becomes 090507, while the quoted colon after
  // "Uhrzeit" stays.
  settings.TimeSeparator = u'\0';
  EXPECT_EQ(LinesOf(At(2025, 9, 1, 9, 5, 7), settings),
            "Datum:   Mo., 1. September 2025\r\nUhrzeit: 090507\r\n");
}

TEST(ShowDateTimeTest, NamesAreTakenAsTheRecordHoldsThem) {
  TFormatSettings settings = GermanSettings();
  // Index 1 is Monday and month index 8 is September. The pattern adds its own point to "Mo..",
  // and the empty month leaves the spaces on both sides.
  settings.ShortDayNames[1] = u"Mo..";
  settings.LongMonthNames[8] = u"";
  EXPECT_EQ(LinesOf(At(2025, 9, 1, 0, 0, 0), settings),
            "Datum:   Mo..., 1.  2025\r\nUhrzeit: 00:00:00\r\n");
}

}  // namespace
}  // namespace jetzt
