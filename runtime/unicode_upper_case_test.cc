#include "runtime/unicode_upper_case.h"

#include <gtest/gtest.h>

namespace rtl {
namespace {

TEST(UnicodeUpperCaseTest, SimpleMappingOfOneUnit) {
  struct Case {
    char16_t in;
    char16_t out;
  } const cases[] = {
      {u'a', u'A'},
      {u'z', u'Z'},
      {u'A', u'A'},
      {u'?', u'?'},
      {u'`', u'`'},
      {u'{', u'{'},
      {u'@', u'@'},
      {u'\x7F', u'\x7F'},
      {u'\xB5', u'\u039C'},  // the first letter past ASCII (micro sign)
      {u'ä', u'Ä'},
      {u'é', u'É'},
      {u'ß', u'ß'},
      {u'ÿ', u'\u0178'},
      {u'\u0101', u'\u0100'},                // alternating upper/lower pairs
      {u'\u03B1', u'\u0391'},                // Greek
      {u'\u0430', u'\u0410'},                // Cyrillic
      {u'\u1F80', u'\u1F88'},                // no full mapping of one unit, simple one exists
      {char16_t{0xD801}, char16_t{0xD801}},  // surrogates stay
      {u'\uFF41', u'\uFF21'},                // fullwidth
      {u'\uFFFF', u'\uFFFF'},
  };
  for (const Case& c : cases)
    EXPECT_EQ(UnicodeUpperCase(c.in), c.out) << std::hex << static_cast<int>(c.in);
}

// Where capitals and small letters alternate, each small letter maps to
// the capital before it and a capital stays as it is, at a run's first and
// last letter, in its middle, on either parity of start, and between runs.
TEST(UnicodeUpperCaseTest, AlternatingCapitalsAndSmallLetters) {
  struct Case {
    char16_t in;
    char16_t out;
  } const cases[] = {
      {u'\u0100', u'\u0100'},  // Ā, before the first small letter of a run
      {u'\u0102', u'\u0102'},  // Ă, inside the run
      {u'\u0103', u'\u0102'},  // ă
      {u'\u012E', u'\u012E'},  // Į
      {u'\u012F', u'\u012E'},  // į, the run's last
      {u'\u0130', u'\u0130'},  // İ, between two runs
      {u'\u0131', u'I'},       // ı
      {u'\u0138', u'\u0138'},  // ĸ, a small letter without a capital
      {u'\u0139', u'\u0139'},  // Ĺ: from here capitals stand on odd code points
      {u'\u013A', u'\u0139'},  // ĺ
      {u'\u013B', u'\u013B'},  // Ļ
      {u'\u013C', u'\u013B'},  // ļ
      {u'\u0148', u'\u0147'},  // ň
      {u'\u0149', u'\u0149'},  // ŉ, no simple capital
      {u'\u014A', u'\u014A'},  // Ŋ: even again
      {u'\u014B', u'\u014A'},  // ŋ
      {u'\u0177', u'\u0176'},  // ŷ
      {u'\u0178', u'\u0178'},  // Ÿ
      {u'\u0179', u'\u0179'},  // Ź
      {u'\u017A', u'\u0179'},  // ź
      {u'\u017D', u'\u017D'},  // Ž
      {u'\u017E', u'\u017D'},  // ž
      {u'\u017F', u'S'},       // ſ
      {u'\u01CD', u'\u01CD'},  // Ǎ
      {u'\u01CE', u'\u01CD'},  // ǎ
      {u'\u01DC', u'\u01DB'},  // ǜ
      {u'\u01DD', u'\u018E'},  // ǝ, right after a run, with a delta of its own
      {u'\u0460', u'\u0460'},  // Ѡ
      {u'\u0461', u'\u0460'},  // ѡ
      {u'\u1E94', u'\u1E94'},  // Ẕ
      {u'\u1E95', u'\u1E94'},  // ẕ
      {u'\u1E9E', u'\u1E9E'},  // ẞ
  };
  for (const Case& c : cases)
    EXPECT_EQ(UnicodeUpperCase(c.in), c.out) << std::hex << static_cast<int>(c.in);
}

TEST(UnicodeUpperCaseTest, InLineFormAgreesForEveryUnit) {
  for (char32_t c = 0; c <= 0xFFFF; ++c) {
    char16_t unit = static_cast<char16_t>(c);
    ASSERT_EQ(UpperCaseUnit(unit), UnicodeUpperCase(unit)) << std::hex << static_cast<int>(c);
  }
}

}  // namespace
}  // namespace rtl
