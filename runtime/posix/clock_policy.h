// What the POSIX layer decides about a reading of the local clock: how a
// broken-down local time becomes the reading Windows gives. Plain values
// in, plain values out, so that a table of cases tests it; posix/os.cc
// reads the clock.
#pragma once

#include <time.h>

#include <climits>

#include "runtime/os.h"

namespace rtl {

// The reading of local (localtime_r) with the nanoseconds of its second.
// False where the year does not fit an int once 1900 is added (localtime_r
// itself fails only for a year beyond its own int). A leap second reads as
// second 59: the Windows clock has none.
inline bool SystemTimeOf(const tm& local, long nanoseconds, SystemTime& t) {
  if (local.tm_year > INT_MAX - 1900) return false;
  t.year = local.tm_year + 1900;
  t.month = local.tm_mon + 1;
  t.dayOfWeek = local.tm_wday;
  t.day = local.tm_mday;
  t.hour = local.tm_hour;
  t.minute = local.tm_min;
  t.second = local.tm_sec > 59 ? 59 : local.tm_sec;
  t.milliseconds = static_cast<int>(nanoseconds / 1000000);
  return true;
}

}  // namespace rtl
