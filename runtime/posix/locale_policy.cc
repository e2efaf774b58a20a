/*
 * Finds the time separator by scanning a strftime format for an hour conversion, one ASCII
 * character and %M.
 */
#include "runtime/posix/locale_policy.h"

namespace rtl {

char16_t SeparatorOfTimeFormat(std::string_view format) {
  for (size_t i = 0; i + 1 < format.size(); ++i) {
    if (format[i] != '%') continue;
    char c = format[i + 1];
    if (c == 'T' || c == 'R') return u':';
    if ((c == 'H' || c == 'I' || c == 'k' || c == 'l') && i + 4 < format.size() &&
        format[i + 2] != '%' && static_cast<unsigned char>(format[i + 2]) < 0x80 &&
        format[i + 3] == '%' && format[i + 4] == 'M')
      return static_cast<char16_t>(format[i + 2]);
    // Steps over the conversion letter, so that the second % of "%%H" starts no conversion.
    ++i;
  }
  return u':';
}

}  // namespace rtl
