/*
 * Checks how FillFormatSettings merges the locale's answers with the built-in German names, on a
 * fake system whose locale entries each test sets. The cases cover a locale that gives nothing,
 * one that gives names with gaps, and the three outcomes for the time separator.
 */
#include "runtime/format_settings.h"

#include <gtest/gtest.h>

#include "testing/fake_os.h"

namespace rtl {
namespace {

using jetzt_testing::FakeOs;

TEST(FillFormatSettingsTest, BuiltInGermanNamesWhereTheLocaleGivesNone) {
  FakeOs os;
  TFormatSettings s;
  FillFormatSettings(os, s);
  EXPECT_EQ(s.ShortDayNames,
            (std::array<Text, 7>{u"So", u"Mo", u"Di", u"Mi", u"Do", u"Fr", u"Sa"}));
  EXPECT_EQ(s.ShortMonthNames[0], u"Jan");
  EXPECT_EQ(s.ShortMonthNames[2], u"Mär");
  EXPECT_EQ(s.LongMonthNames[0], u"Januar");
  EXPECT_EQ(s.LongMonthNames[11], u"Dezember");
  EXPECT_EQ(s.TimeSeparator, u':');
}

TEST(FillFormatSettingsTest, LocaleNamesNumberTheDaysFromMonday) {
  FakeOs os;
  os.UseGermanWindowsLocale();
  // Wednesday is 3 in both numberings; the built-in name shows by its missing dot.
  os.locale[{LocaleItem::ShortDayName, 3}] = u"";  // empty: built-in name
  // The locale counts months from 1 and the record from 0, so this entry lands in
  // LongMonthNames[4].
  os.locale[{LocaleItem::LongMonthName, 5}] = u"May";
  TFormatSettings s;
  FillFormatSettings(os, s);
  EXPECT_EQ(s.ShortDayNames[0], u"So.");  // Sunday is the locale's day 7
  EXPECT_EQ(s.ShortDayNames[1], u"Mo.");
  EXPECT_EQ(s.ShortDayNames[3], u"Mi");
  EXPECT_EQ(s.LongMonthNames[4], u"May");
}

TEST(FillFormatSettingsTest, TimeSeparator) {
  struct Case {
    bool given;
    const char16_t* separator;
    char16_t expected;
  } const cases[] = {
      {true, u".", u'.'},
      {true, u"", u'\0'},  // an empty separator is taken as NUL
      {false, u"", u':'},  // none that fits in one character
  };
  for (const Case& c : cases) {
    FakeOs os;
    // Leaving the entry out differs from setting it empty: the first must give a colon, the second
    // NUL.
    if (c.given) os.locale[{LocaleItem::TimeSeparator, 0}] = c.separator;
    TFormatSettings s;
    FillFormatSettings(os, s);
    EXPECT_EQ(s.TimeSeparator, c.expected);
  }
}

}  // namespace
}  // namespace rtl
