/*
 * Turns a pattern into text in one pass over its tokens: quoted stretches, time separators, runs
 * of one letter and single other characters. Numbers come from the time, names from the settings,
 * and the weekday name is looked up by what DayOfWeek computes. The state carried from token to
 * token is whether the last letter run was an hour, which decides if m means minutes or the month.
 */
#include "runtime/date_time_format.h"

namespace rtl {
namespace {

bool IsAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// Name from a 0-based array by a 1-based number; empty outside the array.
template <size_t N>
TextView NameAt(const std::array<Text, N>& names, int number) {
  if (number < 1 || number > static_cast<int>(N)) return {};
  return names[static_cast<size_t>(number - 1)];
}

}  // namespace

int DayOfWeek(int year, int month, int day) {
  // Days since 1970-01-01 by the civil-from-days method; 1970-01-01 was a
  // Thursday. 64-bit arithmetic keeps any int input from overflowing.
  long long y = static_cast<long long>(year) - (month <= 2 ? 1 : 0);
  // Division truncates toward zero, so a negative year is shifted first to round down: y = -1
  // gives era -1 and yoe 399.
  long long era = (y >= 0 ? y : y - 399) / 400;
  long long yoe = y - era * 400;
  long long m = month;
  // The year counts from March, which puts the leap day last: 1 March gives 0, 1 January 306.
  long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  long long days = era * 146097 + doe - 719468;
  long long weekday = (days + 4) % 7;
  // Days before 1970 can leave a negative remainder: day -5 gives -1, which becomes 6, a Saturday.
  return static_cast<int>(weekday < 0 ? weekday + 7 : weekday);
}

Text FormatDateTime(TextView pattern, const SystemTime& time, const TFormatSettings& settings) {
  Text out;
  out.reserve(pattern.size() + 16);
  bool lastTokenWasHour = false;
  size_t i = 0;
  while (i < pattern.size()) {
    char16_t c = pattern[i];
    if (c == u'"') {
      size_t close = pattern.find(u'"', i + 1);
      if (close == TextView::npos) {
        out.append(pattern.substr(i + 1));
        break;
      }
      out.append(pattern.substr(i + 1, close - i - 1));
      i = close + 1;
      continue;
    }
    if (c == u':') {
      if (settings.TimeSeparator != u'\0') out.push_back(settings.TimeSeparator);
      ++i;
      continue;
    }
    if (!IsAsciiLetter(c)) {
      out.push_back(c);
      ++i;
      continue;
    }
    size_t run = 1;
    while (i + run < pattern.size() && pattern[i + run] == c) ++run;
    char16_t letter = static_cast<char16_t>(c | 0x20);
    switch (letter) {
      case u'd':
        if (run == 1)
          AppendInt(out, time.day);
        else if (run == 2)
          AppendInt(out, time.day, 2);
        else
          out.append(
              NameAt(settings.ShortDayNames, DayOfWeek(time.year, time.month, time.day) + 1));
        break;
      case u'm':
        if (lastTokenWasHour)
          AppendInt(out, time.minute, run == 1 ? 1 : 2);
        else if (run <= 2)
          AppendInt(out, time.month, static_cast<int>(run));
        else if (run == 3)
          out.append(NameAt(settings.ShortMonthNames, time.month));
        else
          out.append(NameAt(settings.LongMonthNames, time.month));
        break;
      case u'y':
        if (run <= 2) {
          // The remainder takes the year's sign: -44 leaves -44, shown as 44.
          int twoDigits = time.year % 100;
          AppendInt(out, twoDigits < 0 ? -twoDigits : twoDigits, 2);
        } else {
          AppendInt(out, time.year, 4);
        }
        break;
      case u'h':
        AppendInt(out, time.hour, run == 1 ? 1 : 2);
        break;
      case u's':
        AppendInt(out, time.second, run == 1 ? 1 : 2);
        break;
      default:
        out.append(pattern.substr(i, run));
        break;
    }
    // Separators, quoted text and other non-letters skip this line by continue, so hh:mm still
    // shows minutes; a copied letter run clears the flag.
    lastTokenWasHour = letter == u'h';
    i += run;
  }
  return out;
}

}  // namespace rtl
