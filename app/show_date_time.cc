#include "app/show_date_time.h"

#include "lib/LxKonsole.h"
#include "runtime/local_time.h"
#include "runtime/process.h"

namespace jetzt {

void ShowDateTime(rtl::StdOutputStream& out, const rtl::SystemTime& now,
                  const rtl::TFormatSettings& settings) {
  LxKonsole::ConsoleWriteLn(out, rtl::FormatDateTime(kDatePattern, now, settings));
  LxKonsole::ConsoleWriteLn(out, rtl::FormatDateTime(kTimePattern, now, settings));
}

void ShowDateTime() {
  // One reading serves both lines, so that they never show a date and a
  // time of different days around midnight.
  rtl::SystemTime now = rtl::LocalTime(rtl::Platform());
  ShowDateTime(rtl::StdOut(), now, rtl::FormatSettings());
}

}  // namespace jetzt
