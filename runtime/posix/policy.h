// What the POSIX layer decides without asking the system: which variable
// names a locale, when a locale counts as C, where the output's character
// set comes from, which list of locale data answers a LocaleItem, the time
// separator of a time format, the Windows number of an errno value, and
// which path names the program and how its name is shown.
// Plain values in, plain values out, so that a table of cases tests it;
// posix/os.cc makes the calls. What start-up runs is defined in line here:
// as calls into another file they cost start-up instructions
// (docs/performance.md).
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
// outside the item's range. In line: start-up asks for 31 names
// (docs/performance.md).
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

// The Windows error number of a failed write's errno value.
ErrorNumber WindowsErrorOf(int error);

// The system adds " (deleted)" to the link of a program file removed while
// it runs. A path that ends so may also name a file really so called: only
// the caller can tell, by comparing the files.
bool EndsInDeletedMark(std::string_view path);
std::string_view WithoutDeletedMark(std::string_view path);

// A path that names an open descriptor, not a file: what the system reports
// as the path executed for a program started from a descriptor (fexecve).
// A name after the descriptor ("/dev/fd/3/heute", as execveat reports a name
// relative to a folder's descriptor) names that file.
bool IsDescriptorPath(std::string_view path);

// The path that names the program as it was started: the path the system
// was asked to execute (AT_EXECFN) where the auxiliary vector describes this
// program, else argv[0]. A descriptor path, an empty one and one that ends
// in a folder ("bin/") name nothing.
// Null where neither names it: the caller then asks the system for the file.
const char* StartedProgramPath(const char* executed, bool vectorDescribesProgram,
                               const char* argv0);

// The name the program goes by where the system tells no path of it.
constexpr std::string_view kBuiltInProgramName = "jetzt";

// The program's path from the link /proc/self/exe, empty where that cannot
// be read (no /proc, or a path too long for the system to report): less the
// deleted mark where markedPathNamesProgram() says that the path, mark
// included, names no file of the program; the built-in name where there is
// no path. markedPathNamesProgram compares files: it is asked only where
// the link ends in the mark.
template <typename MarkedPathNamesProgram>
std::string_view ProgramPathOfLink(std::string_view link,
                                   MarkedPathNamesProgram markedPathNamesProgram) {
  if (link.empty()) return kBuiltInProgramName;
  if (EndsInDeletedMark(link) && !markedPathNamesProgram()) return WithoutDeletedMark(link);
  return link;
}

// Shows each control character of a name as "?": C0, DEL and C1 (U+0080 to
// U+009F), so that a file name cannot steer the terminal (an escape
// sequence re-titles or recolours it, a line break splits a line). C1 goes
// in every character set: UTF-8 terminals read it as a character, and in
// Latin-1 and Latin-9 it goes out as the 8-bit control byte itself; a
// character set whose bytes 0x80 to 0x9F are letters decodes them to other
// characters, which stay.
void ShowControlsAsQuestionMarks(Text& name);

}  // namespace rtl
