// What the date-time tests start from: the German names as the program
// shows them after its adjustments, and a clock reading without a weekday.
#pragma once

#include "runtime/format_settings.h"
#include "runtime/os.h"

namespace jetzt_testing {

inline rtl::TFormatSettings GermanSettings() {
  rtl::TFormatSettings s;
  s.ShortDayNames = {u"So", u"Mo", u"Di", u"Mi", u"Do", u"Fr", u"Sa"};
  s.ShortMonthNames = {u"Jän", u"Feb", u"Mär", u"Apr", u"Mai", u"Jun",
                       u"Jul", u"Aug", u"Sep", u"Okt", u"Nov", u"Dez"};
  s.LongMonthNames = {u"Jänner", u"Februar", u"März",      u"April",   u"Mai",      u"Juni",
                      u"Juli",   u"August",  u"September", u"Oktober", u"November", u"Dezember"};
  return s;
}

// A reading of the given instant; the weekday is left invalid, so that a
// test shows the formatting derives it from the date itself.
inline rtl::SystemTime At(int y, int mo, int d, int h, int mi, int s, int ms = 0) {
  rtl::SystemTime t;
  t.year = y, t.month = mo, t.day = d, t.hour = h, t.minute = mi, t.second = s;
  t.milliseconds = ms;
  t.dayOfWeek = -1;
  return t;
}

}  // namespace jetzt_testing
