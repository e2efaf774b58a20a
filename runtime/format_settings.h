// The process-wide record of locale-dependent names and separators.
#pragma once

#include <array>

#include "runtime/text.h"

namespace rtl {

class Os;

// Arrays count from 0: ShortDayNames[0] is Sunday, the month arrays start
// with January.
struct TFormatSettings {
  std::array<Text, 7> ShortDayNames;
  std::array<Text, 12> ShortMonthNames;
  std::array<Text, 12> LongMonthNames;
  char16_t TimeSeparator = u':';
};

// Fills the record from the user's locale; an entry the locale does not
// give gets the built-in German name.
void FillFormatSettings(Os& os, TFormatSettings& settings);

}  // namespace rtl
