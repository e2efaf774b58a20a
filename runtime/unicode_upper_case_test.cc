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

TEST(UnicodeUpperCaseTest, InLineFormAgreesForEveryUnit) {
  for (char32_t c = 0; c <= 0xFFFF; ++c) {
    char16_t unit = static_cast<char16_t>(c);
    ASSERT_EQ(UpperCaseUnit(unit), UnicodeUpperCase(unit)) << std::hex << static_cast<int>(c);
  }
}

}  // namespace
}  // namespace rtl
