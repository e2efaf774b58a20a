/*
 * Tests the joining of arguments, the cutting at "|" and the classification into switches and
 * other words. Most cases feed a fake system's arguments or literal words through these routines
 * and compare whole lists, so order and count matter as well as content. The overloads that take
 * no system are run inside a simulated process, and once outside one with words given directly.
 */
#include "lib/LxParameter.h"

#include <gtest/gtest.h>

#include <vector>

#include "testing/process_fixture.h"

namespace LxParameter {
namespace {

using jetzt_testing::FakeOs;
using rtl::Text;
using Texts = std::vector<Text>;

FakeOs WithArguments(const Texts& arguments) {
  FakeOs os;
  os.arguments = arguments;
  return os;
}

// Reads through the public readers, which count from 1, so the loop includes count itself.
Texts AllOf(const TParamClass& p, bool switches) {
  Texts out;
  int count = switches ? p.ParameterCount() : p.DateienCount();
  for (int i = 1; i <= count; ++i) out.push_back(switches ? p.Parameter(i) : p.Dateien(i));
  return out;
}

TEST(TParamClassTest, ClassifiesTheCommandLine) {
  struct Case {
    Texts arguments;
    Texts dateien;
    Texts parameter;
  } const cases[] = {
      {{}, {}, {}},
      {{u"/h"}, {}, {u"/H"}},
      {{u"/?"}, {}, {u"/?"}},
      {{u"/help"}, {}, {u"/Help"}},
      {{u"a", u"b", u"/x"}, {u"a", u"b"}, {u"/X"}},
      {{u"abc/x/y"}, {u"abc"}, {u"/X", u"/Y"}},
      {{u"//x"}, {}, {u"/", u"/X"}},
      {{u"x/"}, {u"x"}, {u"/"}},
      {{u"/"}, {}, {u"/"}},
      {{u"a /b"}, {u"a"}, {u"/B"}},
      {{u"  /h  "}, {}, {u"/H"}},
      {{u"/ß"}, {}, {u"/ß"}},
      {{u"/ä", u"/é"}, {}, {u"/Ä", u"/É"}},
      {{u"/ x"}, {}, {u"/ x"}},  // the second character is the blank
      {{u"/x|/y"}, {}, {u"/X", u"/Y"}},
      {{u"/h|x"}, {u"x"}, {u"/H"}},
      {{u"|||"}, {}, {}},
      {{u"\u012Fx\uFF0F"}, {u"\u012Fx\uFF0F"}, {}},  // codes above 255 never switch
      {{u" ", u"", u"a"}, {u"a"}, {}},
  };
  // In "//x" the second slash closes a token holding just "/", which is stored as a switch of its
  // own, and "/x" follows as "/X".
  for (const Case& c : cases) {
    FakeOs os = WithArguments(c.arguments);
    // The empty text makes the splitter fetch the arguments from os, so each row passes through
    // joining, cutting and classifying.
    TParamClass p(SplitParameterString(u"", os), LxConst::TCharSet{'/'}, LxConst::TUpperCase(os));
    EXPECT_EQ(AllOf(p, false), c.dateien);
    EXPECT_EQ(AllOf(p, true), c.parameter);
  }
}

// The constructor of the program's interface: no words are the words of
// the process's command line, upper-cased by the system's rules.
TEST(TParamClassTest, NoWordsAreTheCommandLineOfTheProcess) {
  // Two arguments but three words: the "|" inside the second one parts it into "/h" and "/ä".
  FakeOs os = WithArguments({u"a", u"/h|/ä"});
  jetzt_testing::RunInProcess(os, [] {
    TParamClass upper({}, LxConst::TCharSet{'/'}, true);
    EXPECT_EQ(AllOf(upper, false), (Texts{u"a"}));
    EXPECT_EQ(AllOf(upper, true), (Texts{u"/H", u"/Ä"}));
    TParamClass asGiven({}, LxConst::TCharSet{'/'}, false);
    EXPECT_EQ(AllOf(asGiven, true), (Texts{u"/h", u"/ä"}));
    // A list with an element replaces the command line entirely, so "/H" and "/Ä" must not turn up
    // here.
    TParamClass given({u"/x"}, LxConst::TCharSet{'/'}, true);
    EXPECT_EQ(AllOf(given, true), (Texts{u"/X"}));
    EXPECT_EQ(GetParameterString(), u"a|/h|/ä");
    EXPECT_EQ(SplitParameterString(u""), (Texts{u"a", u"/h", u"/ä"}));
    return 0;
  });
}

// Outside a run there is no system to upper-case by: given words are
// classified all the same, their case kept.
TEST(TParamClassTest, GivenWordsOutsideARun) {
  // The list has elements, so the command line is not asked for, and the true flag has no effect
  // without a run.
  TParamClass given({u"/x", u"a"}, LxConst::TCharSet{'/'}, true);
  EXPECT_EQ(AllOf(given, true), (Texts{u"/x"}));
  EXPECT_EQ(AllOf(given, false), (Texts{u"a"}));
}

TEST(TParamClassTest, GivenWordsAndNoUpperCasing) {
  Texts words = {u"/h", u"x-y", u"-z"};
  // With two switch characters each token keeps the one that began it: "x-y" yields the word "x"
  // and the switch "-y".
  TParamClass p(words, LxConst::TCharSet{'/', '-'}, LxConst::TUpperCase());
  EXPECT_EQ(AllOf(p, true), (Texts{u"/h", u"-y", u"-z"}));
  EXPECT_EQ(AllOf(p, false), (Texts{u"x"}));
  EXPECT_EQ(words.size(), 3u);  // the caller's array is unchanged
}

TEST(TParamClassTest, ReadersOutsideTheRangeGiveEmptyTexts) {
  FakeOs os;
  TParamClass p(Texts{u"/a", u"f"}, LxConst::TCharSet{'/'}, LxConst::TUpperCase(os));
  // Each list holds one entry, so 0 and 2 are the nearest indexes outside, and the extremes check
  // that the range test itself does not overflow.
  for (int index : {0, -1, 2, INT32_MIN, INT32_MAX}) {
    EXPECT_EQ(p.Parameter(index), u"");
    EXPECT_EQ(p.Dateien(index), u"");
  }
  // With no switches stored, even index 1 lies outside the range.
  TParamClass none(Texts{u"x"}, LxConst::TCharSet{'/'}, LxConst::TUpperCase(os));
  EXPECT_EQ(none.DateienCount(), 1);
  EXPECT_EQ(none.Parameter(1), u"");
}

TEST(SplitParameterStringTest, FieldsBetweenSeparators) {
  struct Case {
    const char16_t* text;
    Texts fields;
  } const cases[] = {
      {u"a|b", {u"a", u"b"}},
      {u"a||b", {u"a", u"b"}},
      {u"|a", {u"a"}},
      {u"a|", {u"a"}},
      {u"|", {}},
      {u" a | b ", {u" a ", u" b "}},
  };
  FakeOs os;
  // None of these texts is empty, so os is passed but its arguments are not read.
  for (const Case& c : cases) EXPECT_EQ(SplitParameterString(c.text, os), c.fields);
}

TEST(SplitParameterStringTest, EmptyTextStandsForTheCommandLine) {
  // Joined, these give "x|y|z", so two arguments come back as three fields.
  FakeOs os = WithArguments({u"x|y", u"z"});
  EXPECT_EQ(SplitParameterString(u"", os), (Texts{u"x", u"y", u"z"}));
  // Here the joined text is empty as well, and the splitter returns no fields.
  FakeOs none;
  EXPECT_TRUE(SplitParameterString(u"", none).empty());
}

TEST(GetParameterStringTest, JoinsTrimmedArguments) {
  struct Case {
    Texts arguments;
    const char16_t* joined;
  } const cases[] = {
      {{}, u""},
      {{u"a", u" ", u"b"}, u"a|b"},
      {{u"a", u" "}, u"a|"},
      {{u" a ", u"b"}, u"a|b"},
      {{u"", u"", u"c"}, u"c"},
  };
  // A separator follows each non-blank argument except the one in last position: "a", " ", "b"
  // gives "a|b" because the blank adds neither text nor separator, while a blank in last place
  // leaves "a|".
  for (const Case& c : cases) {
    FakeOs os = WithArguments(c.arguments);
    EXPECT_EQ(GetParameterString(os), c.joined);
  }
}

}  // namespace
}  // namespace LxParameter
