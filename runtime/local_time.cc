/*
 * Reads the clock through Os and passes on only a year in range.
 */
#include "runtime/local_time.h"

#include "runtime/exceptions.h"

namespace rtl {

SystemTime LocalTime(Os& os) {
  SystemTime now;
  // The read comes first, since the year tests need its result.
  if (!os.GetLocalTime(now) || now.year < kFirstYear || now.year > kLastYear) {
    throw EConvertError(Format(u"Die Systemzeit liegt außerhalb der Jahre %s bis %s",
                               {IntToText(kFirstYear), IntToText(kLastYear)}));
  }
  return now;
}

}  // namespace rtl
