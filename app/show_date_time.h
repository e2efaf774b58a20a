// The program's main output: the date line and the time line.
#pragma once

#include "runtime/date_time_format.h"

namespace rtl {
class StdOutputStream;
}

namespace jetzt {

// The patterns of the two lines (rtl::FormatDateTime).
inline constexpr char16_t kDatePattern[] = u"\"Datum:  \" ddd., d. MMMM yyyy";
inline constexpr char16_t kTimePattern[] = u"\"Uhrzeit:\" hh:mm:ss";

// Writes the date line and the time line of one clock reading.
void ShowDateTime(rtl::StdOutputStream& out, const rtl::SystemTime& now,
                  const rtl::TFormatSettings& settings);

// The same for one reading of the process's local clock, with the
// process-wide settings, on the process's standard output.
void ShowDateTime();

}  // namespace jetzt
