#include "app/show_date_time.h"

#include "lib/LxKonsole.h"
#include "runtime/date_time_format.h"
#include "runtime/local_time.h"
#include "runtime/process.h"

namespace jetzt {
namespace {

constexpr char16_t kDatePattern[] = u"\"Datum:  \" ddd., d. MMMM yyyy";
constexpr char16_t kTimePattern[] = u"\"Uhrzeit:\" hh:mm:ss";

}  // namespace

void ShowDateTime() {
  // One reading serves both lines, so that they never show a date and a
  // time of different days around midnight.
  rtl::SystemTime now = rtl::LocalTime(rtl::Platform());
  LxKonsole::ConsoleWriteLn(rtl::FormatDateTime(kDatePattern, now, rtl::FormatSettings()));
  LxKonsole::ConsoleWriteLn(rtl::FormatDateTime(kTimePattern, now, rtl::FormatSettings()));
}

}  // namespace jetzt
