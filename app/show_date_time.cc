/*
 * Formats the same clock reading twice, by the date pattern and then the time pattern, one line
 * each.
 */
#include "app/show_date_time.h"

#include "lib/LxKonsole.h"

namespace jetzt {

void ShowDateTime(rtl::StdOutputStream& out, const rtl::SystemTime& now,
                  const rtl::TFormatSettings& settings) {
  LxKonsole::ConsoleWriteLn(out, rtl::FormatDateTime(kDatePattern, now, settings));
  LxKonsole::ConsoleWriteLn(out, rtl::FormatDateTime(kTimePattern, now, settings));
}

}  // namespace jetzt
