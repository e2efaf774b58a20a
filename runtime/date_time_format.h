// Date and time formatting with an explicit TFormatSettings record.
#pragma once

#include "runtime/format_settings.h"
#include "runtime/os.h"
#include "runtime/text.h"

namespace rtl {

// Formats a date and time by a pattern, read from left to right:
//   "..."   copied as it stands (an unclosed quote copies the rest)
//   d       day of the month         dd    the same, two digits
//   ddd     short day name (also longer runs)
//   M       month                    MM    two digits
//   MMM     short month name         MMMM  long month name (also longer)
//   yy      two-digit year           yyyy  year, at least four digits
//   h       hour, 24-hour clock      hh    two digits
//   m, mm   minutes where the letter token before was an hour, else month
//   s       seconds                  ss    two digits
//   :       the time separator (nothing when it is NUL)
// Letters are recognised in either case; a run of the same character is
// one token. Every other character, other letters included, is copied.
// The weekday is derived from the date; dayOfWeek of the input is ignored.
Text FormatDateTime(TextView pattern, const SystemTime& time, const TFormatSettings& settings);

// Weekday of a date of the proleptic Gregorian calendar, 0 = Sunday.
int DayOfWeek(int year, int month, int day);

}  // namespace rtl
