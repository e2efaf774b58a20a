// The local clock as the program shows it: a date of the years that the
// date line can show, or an exception.
#pragma once

#include "runtime/os.h"

namespace rtl {

// The years of the Windows clock, which the date line shows in full.
constexpr int kFirstYear = 1601;
constexpr int kLastYear = 30827;

// Reads the local clock. Throws EConvertError where the system cannot read
// it as a date or its year lies outside kFirstYear to kLastYear.
SystemTime LocalTime(Os& os);

}  // namespace rtl
