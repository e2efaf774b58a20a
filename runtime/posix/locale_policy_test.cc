/*
 * Checks the locale rules against tables of plain values, without loading a locale or reading the
 * real environment. For the variable lookup, each case is put behind g_environment, and LookUp,
 * handed to LocaleEnvironment in the place of getenv, answers from it. The other tests pass their
 * values straight to the functions.
 */
#include "runtime/posix/locale_policy.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace rtl {
namespace {

// The environment of one case; null is an unset variable.
struct Environment {
  const char* all;
  const char* time;
  const char* lang;
};
// LookUp is passed as a plain function pointer and can carry no state, so the case in hand reaches
// it through this global. It must be set before a LocaleEnvironment is built, because the
// constructor already reads LC_ALL.
const Environment* g_environment = nullptr;

const char* LookUp(const char* variable) {
  if (std::strcmp(variable, "LC_ALL") == 0) return g_environment->all;
  if (std::strcmp(variable, "LC_TIME") == 0) return g_environment->time;
  if (std::strcmp(variable, "LANG") == 0) return g_environment->lang;
  // Fails the test without stopping it; the null returned next then counts as an unset variable.
  ADD_FAILURE() << "unexpected variable " << variable;
  return nullptr;
}

TEST(LocaleEnvironmentTest, FirstSetVariableOfLcAllTheCategoryAndLang) {
  struct Case {
    Environment environment;
    const char* name;
  } const cases[] = {
      {{nullptr, nullptr, nullptr}, "C"},
      {{"", "", ""}, "C"},
      {{nullptr, nullptr, "de_DE.UTF-8"}, "de_DE.UTF-8"},
      {{nullptr, "fi_FI.UTF-8", "de_DE.UTF-8"}, "fi_FI.UTF-8"},
      {{"", "", "de_DE.UTF-8"}, "de_DE.UTF-8"},
      // LC_ALL comes before the category's own variable, also where that
      // names C: only this order gives the real locale here.
      {{"de_DE.UTF-8", "C", "POSIX"}, "de_DE.UTF-8"},
      {{"C", "de_DE.UTF-8", "de_DE.UTF-8"}, "C"},
      {{"", "C", "de_DE.UTF-8"}, "C"},
  };
  for (const Case& c : cases) {
    g_environment = &c.environment;
    EXPECT_STREQ(LocaleEnvironment(LookUp).NameOf("LC_TIME"), c.name)
        << (c.environment.all ? c.environment.all : "-") << " "
        << (c.environment.time ? c.environment.time : "-") << " "
        << (c.environment.lang ? c.environment.lang : "-");
  }
  // The table ends with this test, so the pointer into it must not outlive it.
  g_environment = nullptr;
}

TEST(LocaleNameTest, BuiltInAndCLocales) {
  struct Case {
    const char* name;
    bool builtIn;
    bool c;
  } const cases[] = {
      {"C", true, true},       {"POSIX", true, true},         {"C.UTF-8", false, true},
      {"C.utf8", false, true}, {"de_DE.UTF-8", false, false}, {"c", false, false},
      {"CC", false, false},    {"POSIX.UTF-8", false, false}, {"", false, false},
  };
  // Only "C" followed by a dot counts as a variant: "POSIX.UTF-8" and "CC" are ordinary names, and
  // so is the empty one. Case matters, as "c" shows.
  for (const Case& c : cases) {
    EXPECT_EQ(IsBuiltInLocaleName(c.name), c.builtIn) << c.name;
    EXPECT_EQ(IsCLocale(c.name), c.c) << c.name;
  }
  // Kept out of the table because IsBuiltInLocaleName reads the first character and must not be
  // given null.
  EXPECT_TRUE(IsCLocale(nullptr));
}

TEST(CharsetSourceTest, CtypeIsLoadedOnlyWhereItsCharsetIsNotKnown) {
  struct Case {
    const char* ctypeName;
    const char* timeLocale;
    CharsetSource source;
  } const cases[] = {
      {"C", nullptr, CharsetSource::BuiltIn},
      {"POSIX", "de_DE.UTF-8", CharsetSource::BuiltIn},
      {"de_DE.UTF-8", "de_DE.UTF-8", CharsetSource::TimeLocale},
      {"de_DE.UTF-8", nullptr, CharsetSource::LoadCtype},
      {"de_DE.ISO-8859-1", "de_DE.UTF-8", CharsetSource::LoadCtype},
      {"C.UTF-8", nullptr, CharsetSource::LoadCtype},
  };
  // Names are compared whole, so de_DE.ISO-8859-1 does not borrow the character set of
  // de_DE.UTF-8. "C.UTF-8" is a C locale but not a built-in one, so it has to be loaded.
  for (const Case& c : cases) {
    EXPECT_EQ(CharsetSourceOf(c.ctypeName, c.timeLocale), c.source) << c.ctypeName;
  }
  EXPECT_EQ(OutputCodePageOf(kCodePageAscii), kCodePageUtf8);
  EXPECT_EQ(OutputCodePageOf(kCodePageLatin1), kCodePageLatin1);
  EXPECT_EQ(OutputCodePageOf(kCodePageUtf8), kCodePageUtf8);
}

TEST(LanginfoEntryTest, ListAndPlaceOfEveryItem) {
  struct Case {
    LocaleItem item;
    int index;
    LanginfoList list;
    int offset;
  } const cases[] = {
      {LocaleItem::ShortDayName, 1, LanginfoList::AbbreviatedDays, 1},  // Monday
      {LocaleItem::ShortDayName, 6, LanginfoList::AbbreviatedDays, 6},
      {LocaleItem::ShortDayName, 7, LanginfoList::AbbreviatedDays, 0},  // Sunday first
      {LocaleItem::ShortDayName, 0, LanginfoList::None, 0},
      {LocaleItem::ShortDayName, 8, LanginfoList::None, 0},
      {LocaleItem::ShortMonthName, 1, LanginfoList::AbbreviatedMonths, 0},
      {LocaleItem::ShortMonthName, 12, LanginfoList::AbbreviatedMonths, 11},
      {LocaleItem::ShortMonthName, 13, LanginfoList::None, 0},
      // The name that stands alone, not the genitive of a date: they differ
      // in Polish or Czech ("styczeń", "stycznia").
      {LocaleItem::LongMonthName, 1, LanginfoList::StandaloneMonths, 0},
      {LocaleItem::LongMonthName, 12, LanginfoList::StandaloneMonths, 11},
      {LocaleItem::LongMonthName, 0, LanginfoList::None, 0},
      {LocaleItem::LongMonthName, -1, LanginfoList::None, 0},
      {LocaleItem::TimeSeparator, 0, LanginfoList::TimeFormat, 0},
  };
  for (const Case& c : cases) {
    LanginfoEntry entry = LanginfoEntryOf(c.item, c.index);
    EXPECT_EQ(entry.list, c.list) << static_cast<int>(c.item) << " " << c.index;
    // An offset means something only within a list, so it is not compared for None.
    if (c.list != LanginfoList::None) {
      EXPECT_EQ(entry.offset, c.offset) << static_cast<int>(c.item) << " " << c.index;
    }
  }
}

TEST(SeparatorOfTimeFormatTest, CharacterBetweenHoursAndMinutes) {
  struct Case {
    const char* format;
    char16_t separator;
  } const cases[] = {
      {"%H:%M:%S", u':'}, {"%H.%M.%S", u'.'}, {"%k.%M", u'.'},        {"%I-%M %p", u'-'},
      {"%l h %M", u':'},  {"%Hh%M", u'h'},    {"%T", u':'},           {"%R", u':'},
      {"%H%M", u':'},     {"%%H.%M", u':'},   {"%H\xc3\xa4%M", u':'}, {"", u':'},
      {"%", u':'},        {"%H.%", u':'},     {"%S %H,%M", u','},
  };
  // In "%H.%" the scan would need a fifth character, so the bounds check rejects it. "%l h %M" has
  // three characters in between, and the two bytes of the "ä" are not ASCII; both fall back to the
  // colon. In "%S %H,%M" the seconds are passed over before the hours match.
  for (const Case& c : cases) {
    EXPECT_EQ(SeparatorOfTimeFormat(c.format), c.separator) << c.format;
  }
}

}  // namespace
}  // namespace rtl
