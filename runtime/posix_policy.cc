/*
 * Turns what a POSIX system reports into the runtime's own terms: the locale name in force, where
 * its character set comes from, which langinfo entry holds a locale item, the time separator, and
 * Windows error numbers for errno values. The functions keep no state between calls, and the
 * environment is read only through lookup_. Input that fits no case gets a fixed fallback.
 */
#include "runtime/posix_policy.h"

#include <cerrno>
#include <cstring>

namespace rtl {
namespace {

bool IsSet(const char* value) { return value != nullptr && value[0] != '\0'; }

}  // namespace

// An empty variable counts as unset, so the search falls through to the next one and ends at "C".
const char* LocaleEnvironment::NameOf(const char* categoryVariable) const {
  if (IsSet(all_)) return all_;
  const char* own = lookup_(categoryVariable);
  if (IsSet(own)) return own;
  const char* lang = lookup_("LANG");
  return IsSet(lang) ? lang : "C";
}

bool IsBuiltInLocaleName(const char* name) {
  return std::strcmp(name, "C") == 0 || std::strcmp(name, "POSIX") == 0;
}

bool IsCLocale(const char* name) {
  // "C.UTF-8" counts here but is not built in, so CharsetSourceOf still has its character set
  // looked up.
  return name == nullptr || IsBuiltInLocaleName(name) || std::strncmp(name, "C.", 2) == 0;
}

CharsetSource CharsetSourceOf(const char* ctypeName, const char* timeLocale) {
  if (IsBuiltInLocaleName(ctypeName)) return CharsetSource::BuiltIn;
  if (timeLocale != nullptr && std::strcmp(ctypeName, timeLocale) == 0)
    return CharsetSource::TimeLocale;
  return CharsetSource::LoadCtype;
}

std::uint32_t OutputCodePageOf(std::uint32_t charsetCodePage) {
  return charsetCodePage == kCodePageAscii ? kCodePageUtf8 : charsetCodePage;
}

LanginfoEntry LanginfoEntryOf(LocaleItem item, int index) {
  switch (item) {
    case LocaleItem::ShortDayName:
      if (index < 1 || index > 7) break;
      return {LanginfoList::AbbreviatedDays, index % 7};  // Monday is 1, Sunday 0
    case LocaleItem::ShortMonthName:
      if (index < 1 || index > 12) break;
      return {LanginfoList::AbbreviatedMonths, index - 1};
    case LocaleItem::LongMonthName:
      if (index < 1 || index > 12) break;
      return {LanginfoList::StandaloneMonths, index - 1};
    case LocaleItem::TimeSeparator:
      return {LanginfoList::TimeFormat, 0};
  }
  // An index out of range ends here too, with a value-initialized entry.
  return {};
}

char16_t SeparatorOfTimeFormat(std::string_view format) {
  for (size_t i = 0; i + 1 < format.size(); ++i) {
    if (format[i] != '%') continue;
    char c = format[i + 1];
    if (c == 'T' || c == 'R') return u':';
    // "%H.%M" gives '.'; "%H%M" has no separator. A byte from 0x80 up may be part of a longer
    // character, so it is not taken as one.
    if ((c == 'H' || c == 'I' || c == 'k' || c == 'l') && i + 4 < format.size() &&
        format[i + 2] != '%' && static_cast<unsigned char>(format[i + 2]) < 0x80 &&
        format[i + 3] == '%' && format[i + 4] == 'M')
      return static_cast<char16_t>(format[i + 2]);
    // Skips the conversion letter, so that in "%%H" the second percent sign starts nothing.
    ++i;
  }
  return u':';
}

std::uint32_t WindowsErrorOf(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
      return kErrorAccessDenied;
    case EBADF:
      return kErrorInvalidHandle;
    case EINVAL:
      return kErrorInvalidParameter;
    case ENOSPC:
    case EDQUOT:
      return kErrorDiskFull;
    case EFBIG:
      return kErrorFileTooLarge;
    case EPIPE:
      return kErrorNoData;  // the pipe is being closed
    case EIO:
      return kErrorIoDevice;
    default:
      return kErrorGenFailure;
  }
}

namespace {
constexpr std::string_view kDeletedMark = " (deleted)";
}  // namespace

bool EndsInDeletedMark(std::string_view path) {
  // Strictly longer: a path that is only the mark keeps it, and stripping never leaves an empty
  // path.
  return path.size() > kDeletedMark.size() &&
         path.substr(path.size() - kDeletedMark.size()) == kDeletedMark;
}

std::string_view WithoutDeletedMark(std::string_view path) {
  return EndsInDeletedMark(path) ? path.substr(0, path.size() - kDeletedMark.size()) : path;
}

}  // namespace rtl
