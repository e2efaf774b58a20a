#include "runtime/text.h"

#include <gtest/gtest.h>

namespace rtl {
namespace {

TEST(TrimTest, RemovesCodesUpTo32OnBothEndsOnly) {
  EXPECT_EQ(Trim(u""), u"");
  EXPECT_EQ(Trim(u" \t\r\n"), u"");
  EXPECT_EQ(Trim(Text(u"\0 a b\x1f", 6)), u"a b");
  // 33 ("!") and characters above 255 are kept, including U+00A0.
  EXPECT_EQ(Trim(u" !x! "), u"!x!");
  EXPECT_EQ(Trim(u"\u00a0x\u3000"), u"\u00a0x\u3000");
}

TEST(FormatTest, ReplacesPlaceholdersInOrder) {
  EXPECT_EQ(Format(u"%s %s (%s)", {u"tool.exe", u"V1.01", u"D10.3"}), u"tool.exe V1.01 (D10.3)");
  EXPECT_EQ(Format(u"E/A-Fehler %d", {u"105"}), u"E/A-Fehler 105");
  // An argument's own "%s" is not replaced again; missing arguments leave
  // the placeholder; other "%" sequences stay.
  EXPECT_EQ(Format(u"[%s|%s]", {u"%s"}), u"[%s|%s]");
  EXPECT_EQ(Format(u"100% %x %", {}), u"100% %x %");
}

TEST(IntToTextTest, PadsAndSigns) {
  EXPECT_EQ(IntToText(0), u"0");
  EXPECT_EQ(IntToText(7, 2), u"07");
  EXPECT_EQ(IntToText(2026, 4), u"2026");
  EXPECT_EQ(IntToText(12345, 4), u"12345");
  EXPECT_EQ(IntToText(-5, 4), u"-0005");
  EXPECT_EQ(IntToText(INT64_MIN), u"-9223372036854775808");
}

TEST(ExtractFileNameTest, CutsAfterTheLastDelimiter) {
  struct Case {
    const char16_t* path;
    const char16_t* name;
  } const cases[] = {
      {u"C:\\Tools\\tool.exe", u"tool.exe"},
      {u"D:tool.exe", u"tool.exe"},
      {u"tool.EXE", u"tool.EXE"},
      {u"C:\\dir/sub/tool.exe", u"dir/sub/tool.exe"},  // "/" is no delimiter here
      {u"C:\\Tools\\", u""},
  };
  for (const Case& c : cases) EXPECT_EQ(ExtractFileName(c.path, u"\\:"), c.name);
}

}  // namespace
}  // namespace rtl
