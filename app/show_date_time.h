// The program's main output: the date line and the time line.
#pragma once

#include "runtime/date_time_format.h"
#include "runtime/std_output.h"

namespace jetzt {

// The patterns of the two lines (rtl::FormatDateTime).
inline constexpr char16_t kDatePattern[] = u"\"Datum:  \" ddd., d. MMMM yyyy";
inline constexpr char16_t kTimePattern[] = u"\"Uhrzeit:\" hh:mm:ss";

// Writes the date line and the time line of one clock reading, so that
// they never show a date and a time of different days around midnight.
void ShowDateTime(rtl::StdOutputStream& out, const rtl::SystemTime& now,
                  const rtl::TFormatSettings& settings);

// Of the running process (app/process_facade.cc): one reading of its local
// clock, with its settings, on its standard output.
void ShowDateTime();

}  // namespace jetzt
