/*
 * Pins down how the day and month names are adjusted and which characters a set can hold. The
 * tests of the single adjustments fill a record of their own and compare exact texts, with FakeOs
 * supplying the upper-casing. The start-up test goes through RunInProcess instead, because
 * Initialize works on the process-wide record, which is then read back through
 * rtl::FormatSettings.
 */
#include "lib/LxConst.h"

#include <gtest/gtest.h>

#include <array>

#include "runtime/process.h"
#include "testing/process_fixture.h"

namespace LxConst {
namespace {

using jetzt_testing::FakeOs;
using rtl::Text;

TEST(StripShortDayNameDotsTest, RemovesOneTrailingFullStop) {
  rtl::TFormatSettings s;
  // Only a dot in the very last place counts: "Di.." keeps one, "Fr. " ends in a blank and stays,
  // and "." becomes empty.
  s.ShortDayNames = {u"So.", u"Mo", u"Di..", u".", u"", u"Fr. ", u"S.a"};
  StripShortDayNameDots(s);
  EXPECT_EQ(s.ShortDayNames,
            (std::array<Text, 7>{u"So", u"Mo", u"Di.", u"", u"", u"Fr. ", u"S.a"}));
}

TEST(AdjustMonthNamesTest, ShortNamesOfJanuaryAndMarch) {
  rtl::TFormatSettings s;
  // "Jan." and "März" have four units and fail the length test; "Jän" has three but upper-cases to
  // "JÄN", which matches neither name.
  s.ShortMonthNames = {u"Jan", u"jan", u"JAN",  u"Jan.", u"Jän",  u"Mrz",
                       u"mRz", u"Mär", u"März", u"Mar",  u"Mrz.", u"Dez"};
  FakeOs os;  // Unicode's upper-casing
  AdjustMonthNames(s, TUpperCase(os));
  EXPECT_EQ(s.ShortMonthNames,
            (std::array<Text, 12>{u"Jän", u"Jän", u"Jän", u"Jan.", u"Jän", u"Mär", u"Mär", u"Mär",
                                  u"März", u"Mar", u"Mrz.", u"Dez"}));
}

TEST(AdjustMonthNamesTest, OnlyTheFirstLongJanuarIsReplaced) {
  rtl::TFormatSettings s;
  // "January" and "Januar " have seven units, not six, so the first match is at index 1 and the
  // search stops before index 2.
  s.LongMonthNames = {u"January", u"januar", u"Januar", u"Jänner", u"Januar ", u"x",
                      u"x",       u"x",      u"x",      u"x",      u"x",       u"x"};
  // Set so that the last check can show the adjustment leaves this field alone.
  s.TimeSeparator = u'.';
  FakeOs os;  // Unicode's upper-casing
  AdjustMonthNames(s, TUpperCase(os));
  EXPECT_EQ(s.LongMonthNames[0], u"January");
  EXPECT_EQ(s.LongMonthNames[1], u"Jänner");
  EXPECT_EQ(s.LongMonthNames[2], u"Januar");
  EXPECT_EQ(s.LongMonthNames[3], u"Jänner");
  EXPECT_EQ(s.LongMonthNames[4], u"Januar ");
  EXPECT_EQ(s.TimeSeparator, u'.');
}

// The module's start-up: the process-wide record, filled with the built-in
// names, adjusted with the system's upper-casing.
TEST(InitializeTest, BuiltInNamesChangeOnlyJanuary) {
  FakeOs os;  // no locale names: the built-in ones
  jetzt_testing::RunInProcess(os, [] {
    Initialize();
    const rtl::TFormatSettings& fs = rtl::FormatSettings();
    EXPECT_EQ(fs.ShortMonthNames[0], u"Jän");
    EXPECT_EQ(fs.ShortMonthNames[2], u"Mär");
    EXPECT_EQ(fs.LongMonthNames[0], u"Jänner");
    EXPECT_EQ(fs.LongMonthNames[2], u"März");
    EXPECT_EQ(fs.ShortDayNames[1], u"Mo");
    return 0;
  });
}

TEST(TCharSetTest, CodesAbove255AreNeverMembers) {
  TCharSet set{'/', 0xFF};
  EXPECT_TRUE(set.Contains(u'/'));
  EXPECT_TRUE(set.Contains(u'\u00FF'));
  EXPECT_FALSE(set.Contains(u'\u012F'));  // 0x12F: low byte 0x2F is "/"
  EXPECT_FALSE(set.Contains(u'\uFF0F'));
  EXPECT_FALSE(set.Contains(u'-'));
}

}  // namespace
}  // namespace LxConst
