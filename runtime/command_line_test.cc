#include "runtime/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace rtl {
namespace {

TEST(CutCommandLineTest, Rules) {
  struct Case {
    Text commandLine;
    std::vector<Text> words;
  } const cases[] = {
      {u"", {}},
      {u"   ", {}},
      {u"tool.exe", {u"tool.exe"}},
      {u"\"C:\\Program Files\\tool.exe\" /x", {u"C:\\Program Files\\tool.exe", u"/x"}},
      {u"tool  a\tb\r\nc", {u"tool", u"a", u"b", u"c"}},
      {u"tool \"a b\" c", {u"tool", u"a b", u"c"}},
      {u"tool a\"b c\"d", {u"tool", u"ab cd"}},                // quoted stretch inside a word
      {u"tool \"\" x", {u"tool", u"x"}},                       // an empty pair is no word
      {u"tool \"\"\"\"x", {u"tool", u"x"}},                    // pairs skipped repeatedly
      {u"tool a\"\"b", {u"tool", u"ab"}},                      // inside a word it is a stretch
      {u"tool \"a b", {u"tool", u"a b"}},                      // unclosed: to the end
      {u"tool a \"", {u"tool", u"a"}},                         // lone quote at the end stops
      {u"tool \" \" x", {u"tool", u" ", u"x"}},                // a quoted blank is a word
      {u"tool a\\\"b c\\\" d", {u"tool", u"a\\b c\\", u"d"}},  // no escape character
      {Text(u"tool a\0b c", 10), {u"tool", u"a"}},             // code 0 ends the text
      {u"tool \u3000x", {u"tool", u"\u3000x"}},                // whole 16-bit characters
      {u"tool \x01\x1F"
       u"a",
       {u"tool", u"a"}},
  };
  for (const Case& c : cases) EXPECT_EQ(CutCommandLine(c.commandLine), c.words);
}

}  // namespace
}  // namespace rtl
