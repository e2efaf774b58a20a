// The date-time formatter with any record, pattern and instant. Input lines:
//   1      year month dayOfWeek day hour minute second milliseconds
//   2      the time separator (its first character; an empty line is NUL)
//   3-9    ShortDayNames, Sunday first
//   10-21  ShortMonthNames
//   22-33  LongMonthNames
//   34-    the pattern (the rest of the input)
// Missing lines are empty. Any input must format without fault; the
// program's two patterns must give the lines composed directly, and
// quoted text and characters without meaning must come out unchanged.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/show_date_time.h"
#include "fuzz/fuzz_input.h"
#include "runtime/date_time_format.h"
#include "runtime/format_settings.h"
#include "runtime/text.h"

namespace {

using rtl::Text;
using rtl::TextView;

using jetzt::kDatePattern;
using jetzt::kTimePattern;

// Zeller's congruence for the Gregorian calendar, 0 = Sunday.
int Weekday(int year, int month, int day) {
  if (month < 3) {
    month += 12;
    --year;
  }
  int k = year % 100;
  int j = year / 100;
  int h = (day + 13 * (month + 1) / 5 + k + k / 4 + j / 4 + 5 * j) % 7;  // 0 = Saturday
  return (h + 6) % 7;
}

Text Digits(int value, std::size_t width) {
  Text out;
  do {
    out.insert(out.begin(), static_cast<char16_t>(u'0' + value % 10));
    value /= 10;
  } while (value != 0);
  while (out.size() < width) out.insert(out.begin(), u'0');
  return out;
}

bool IsAsciiLetter(char16_t c) { return (c | 0x20) >= u'a' && (c | 0x20) <= u'z'; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<Text> lines = jetzt_fuzz::Lines(jetzt_fuzz::InputText(data, size));
  lines.resize(std::max<std::size_t>(lines.size(), 34));

  rtl::SystemTime t;
  std::size_t pos = 0;
  for (int* field :
       {&t.year, &t.month, &t.dayOfWeek, &t.day, &t.hour, &t.minute, &t.second, &t.milliseconds})
    *field = jetzt_fuzz::NumberAt(lines[0], pos);
  rtl::TFormatSettings s;
  s.TimeSeparator = lines[1].empty() ? u'\0' : lines[1][0];
  std::size_t line = 2;
  for (Text& name : s.ShortDayNames) name = lines[line++];
  for (Text& name : s.ShortMonthNames) name = lines[line++];
  for (Text& name : s.LongMonthNames) name = lines[line++];
  Text pattern;
  for (; line < lines.size(); ++line)
    pattern += lines[line] + (line + 1 < lines.size() ? u"\n" : u"");

  std::size_t longestName = 0;
  for (const Text& name : s.ShortDayNames) longestName = std::max(longestName, name.size());
  for (const Text& name : s.ShortMonthNames) longestName = std::max(longestName, name.size());
  for (const Text& name : s.LongMonthNames) longestName = std::max(longestName, name.size());

  // No token gives more than a name or a number of at most 11 characters.
  Text out = rtl::FormatDateTime(pattern, t, s);
  FUZZ_CHECK(out.size() <= pattern.size() * std::max<std::size_t>(longestName, 12));

  // Without letters, quotes and colons a pattern is copied as it stands.
  Text plain;
  for (char16_t c : pattern)
    if (!IsAsciiLetter(c) && c != u'"' && c != u':') plain.push_back(c);
  FUZZ_CHECK(rtl::FormatDateTime(plain, t, s) == plain);
  // Quoted, anything is copied; an unclosed quote copies the rest.
  Text unquoted;
  for (char16_t c : pattern)
    if (c != u'"') unquoted.push_back(c);
  FUZZ_CHECK(rtl::FormatDateTime(u"\"" + unquoted + u"\"", t, s) == unquoted);
  FUZZ_CHECK(rtl::FormatDateTime(u"\"" + unquoted, t, s) == unquoted);

  // The program's lines, composed directly, for every instant a clock
  // can give; the weekday comes from the date alone.
  Text dateLine = rtl::FormatDateTime(kDatePattern, t, s);
  Text timeLine = rtl::FormatDateTime(kTimePattern, t, s);
  bool validDate =
      t.year >= 1 && t.year <= 9999 && t.month >= 1 && t.month <= 12 && t.day >= 1 && t.day <= 31;
  if (validDate) {
    Text expected =
        u"Datum:   " + s.ShortDayNames[static_cast<std::size_t>(Weekday(t.year, t.month, t.day))] +
        u"., " + Digits(t.day, 1) + u". " +
        s.LongMonthNames[static_cast<std::size_t>(t.month - 1)] + u" " + Digits(t.year, 4);
    FUZZ_CHECK(dateLine == expected);
  }
  bool validTime = t.hour >= 0 && t.hour <= 23 && t.minute >= 0 && t.minute <= 59 &&
                   t.second >= 0 && t.second <= 59;
  if (validTime) {
    Text separator = s.TimeSeparator == u'\0' ? Text() : Text(1, s.TimeSeparator);
    FUZZ_CHECK(timeLine == u"Uhrzeit: " + Digits(t.hour, 2) + separator + Digits(t.minute, 2) +
                               separator + Digits(t.second, 2));
  }
  return 0;
}
