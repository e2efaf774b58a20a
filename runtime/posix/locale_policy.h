// What the POSIX layer decides about locales without asking the system:
// which variable names a locale, when a locale counts as C, where the
// output's character set comes from, which list of locale data answers a
// LocaleItem, and the time separator of a time format. Plain values in,
// plain values out, so that a table of cases tests it; posix/os.cc makes
// the calls. What start-up runs is defined in line here: as calls into
// another file they cost start-up instructions (docs/performance.md,
// "Kept for speed").
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#include "runtime/os.h"

namespace rtl {

// The locale name that setlocale(category, "") takes from the environment:
// LC_ALL, the category's own variable, LANG, the first that is set and not
// empty; "C" where none is. lookup reads one variable (getenv).
class LocaleEnvironment {
 public:
  using Lookup = const char* (*)(const char* variable);
  explicit LocaleEnvironment(Lookup lookup) : lookup_(lookup), all_(lookup("LC_ALL")) {}

  const char* NameOf(const char* categoryVariable) const {
    if (IsSet(all_)) return all_;
    const char* own = lookup_(categoryVariable);
    if (IsSet(own)) return own;
    const char* lang = lookup_("LANG");
    return IsSet(lang) ? lang : "C";
  }

 private:
  static bool IsSet(const char* value) { return value != nullptr && value[0] != '\0'; }

  Lookup lookup_;
  const char* all_;
};

// The names of the locales that the C library has built in and never loads.
inline bool IsBuiltInLocaleName(const char* name) {
  if (name[0] == 'C') return name[1] == '\0';
  return name[0] == 'P' && std::strcmp(name, "POSIX") == 0;
}

// A locale without names of its own: none at all, a built-in one, or a
// variant of C such as C.UTF-8.
inline bool IsCLocale(const char* name) {
  return name == nullptr || IsBuiltInLocaleName(name) || (name[0] == 'C' && name[1] == '.');
}

// Where the character set of the LC_CTYPE locale comes from. Loading that
// locale costs as much as all the rest of a run, so it is loaded only where
// the character set is not known without: the built-in locales have none
// of their own (UTF-8 then), and a locale already loaded for LC_TIME under
// the same name has the one of its LC_TIME data (a compiled locale has one
// character set for all its categories).
enum class CharsetSource { BuiltIn, TimeLocale, LoadCtype };

// ctypeName: what the environment names for LC_CTYPE; timeLocale: the
// LC_TIME locale loaded with names of its own, or null.
inline CharsetSource CharsetSourceOf(const char* ctypeName, const char* timeLocale) {
  if (IsBuiltInLocaleName(ctypeName)) return CharsetSource::BuiltIn;
  if (timeLocale != nullptr && std::strcmp(ctypeName, timeLocale) == 0)
    return CharsetSource::TimeLocale;
  return CharsetSource::LoadCtype;
}

// The code page of the output for the character set of a locale: ASCII,
// the character set of the C locales, counts as UTF-8.
inline std::uint32_t OutputCodePageOf(std::uint32_t charsetCodePage) {
  return charsetCodePage == kCodePageAscii ? kCodePageUtf8 : charsetCodePage;
}

// A list of the C library's locale data (nl_langinfo) and a place in it,
// counted from the list's first entry.
enum class LanginfoList {
  None,
  AbbreviatedDays,    // ABDAY_1 ..., Sunday first
  AbbreviatedMonths,  // ABMON_1 ...
  StandaloneMonths,   // ALTMON_1 ...: the name as it stands alone, not
                      // the genitive of a date (MON_1 ... in Polish, Czech)
  TimeFormat,         // T_FMT
};
struct LanginfoEntry {
  LanginfoList list = LanginfoList::None;
  int offset = 0;
};

// The entry that answers a locale item; list None where the index is
// outside the item's range. In line: start-up asks for 31 names.
inline LanginfoEntry LanginfoEntryOf(LocaleItem item, int index) {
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
  return {};
}

// The time separator of a strftime time format: the character between the
// hours and the minutes; ":" for %T, %R and anything that cannot be told.
char16_t SeparatorOfTimeFormat(std::string_view format);

}  // namespace rtl
