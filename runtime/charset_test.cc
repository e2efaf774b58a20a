#include "runtime/charset.h"

#include <gtest/gtest.h>

#include "runtime/os.h"

namespace rtl {
namespace {

TEST(CharsetTest, NamesOfLocaleCharacterSets) {
  EXPECT_EQ(CodePageOfCharset("UTF-8"), kCodePageUtf8);
  EXPECT_EQ(CodePageOfCharset("utf8"), kCodePageUtf8);
  EXPECT_EQ(CodePageOfCharset("ISO-8859-1"), kCodePageLatin1);
  EXPECT_EQ(CodePageOfCharset("ISO-8859-15"), kCodePageLatin9);
  EXPECT_EQ(CodePageOfCharset("ANSI_X3.4-1968"), kCodePageAscii);
  EXPECT_EQ(CodePageOfCharset("KOI8-R"), 0u);
}

TEST(CharsetTest, EncodesWithReplacementNeverFailing) {
  struct Case {
    std::uint32_t codePage;
    const char16_t* text;
    std::string bytes;
  } const cases[] = {
      {kCodePageUtf8, u"Jänner", "J\xC3\xA4nner"},
      {kCodePageUtf8, u"\u20AC\U0001F600", "\xE2\x82\xAC\xF0\x9F\x98\x80"},
      {kCodePageUtf8,
       u"a\xD800"
       u"b",
       "a\xEF\xBF\xBD"
       "b"},  // lone surrogate
      {kCodePageLatin1, u"Jänner", "J\xE4nner"},
      {kCodePageLatin1, u"\u20AC", "?"},
      {kCodePageLatin9, u"\u20AC\u00A4\u00E4", "\xA4?\xE4"},
      {kCodePageAscii, u"Mär", "M?r"},
      {0, u"Mär", "M?r"},
  };
  for (const Case& c : cases) EXPECT_EQ(EncodeText(c.codePage, c.text), c.bytes);
}

// Into a buffer of limited room: the count is that of the whole
// conversion, and nothing is written past the room.
TEST(CharsetTest, EncodesIntoLimitedRoom) {
  struct Case {
    std::uint32_t codePage;
    const char16_t* text;
    std::size_t room;
    std::size_t count;
    std::string written;
  } const cases[] = {
      {kCodePageUtf8, u"J\u00e4n", 8, 4, "J\xC3\xA4n"},
      {kCodePageUtf8, u"J\u00e4n", 4, 4, "J\xC3\xA4n"},
      {kCodePageUtf8, u"J\u00e4n", 2, 4, "J\xC3"},  // cut inside a character
      {kCodePageUtf8, u"\U0001F600", 3, 4, "\xF0\x9F\x98"},
      {kCodePageUtf8, u"abc", 0, 3, ""},
      {kCodePageUtf8, u"abcdef", 4, 6, "abcd"},  // cut inside a run of ASCII
      {kCodePageUtf8, u"\u00e4bcd", 3, 5,
       "\xC3\xA4"
       "b"},  // a run after a wide one
      {kCodePageLatin1, u"J\u00e4n", 2, 3, "J\xE4"},
      {kCodePageAscii, u"M\u00e4r", 3, 3, "M?r"},
  };
  for (const Case& c : cases) {
    std::string out(10, '#');
    EXPECT_EQ(EncodeTextInto(c.codePage, c.text, &out[0], c.room), c.count) << c.room;
    EXPECT_EQ(out, c.written + std::string(10 - c.written.size(), '#')) << c.room;
  }
}

// Each byte that does not decode becomes U+FFFD, and the decoder says that
// one did: a name from the locale is then not taken. Latin-1 and Latin-9
// give a character for every byte (C1 controls at 0x80 to 0x9F).
TEST(CharsetTest, DecodesMalformedBytesAsReplacementAndSaysSo) {
  struct Case {
    std::uint32_t codePage;
    std::string bytes;
    const char16_t* text;
    bool decodes;
  } const cases[] = {
      {kCodePageUtf8, "M\xC3\xA4rz", u"März", true},
      {kCodePageUtf8, "\xF0\x9F\x98\x80", u"\U0001F600", true},
      {kCodePageUtf8, "\xEF\xBF\xBD", u"\uFFFD", true},  // a replacement the bytes spell
      {kCodePageUtf8, "", u"", true},
      {kCodePageUtf8,
       "a\xFF"
       "b",
       u"a\uFFFDb", false},
      {kCodePageUtf8, "J\xE4nner", u"J\uFFFDnner", false},                      // Latin-1 bytes
      {kCodePageUtf8, "\xC3", u"\uFFFD", false},                                // cut short
      {kCodePageUtf8, "\xC0\xAF", u"\uFFFD\uFFFD", false},                      // overlong
      {kCodePageUtf8, "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD", false},            // surrogate
      {kCodePageUtf8, "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD", false},  // past U+10FFFF
      {kCodePageUtf8, std::string(70, 'a') + "\xFF", nullptr, false},  // past the stack buffer
      {kCodePageLatin1, "M\xE4rz", u"März", true},
      {kCodePageLatin1, "\x80\x9F\xFF", u"\u0080\u009F\u00FF", true},
      {kCodePageLatin9, "\xA4\x9B", u"\u20AC\u009B", true},
      {kCodePageAscii, "Mai", u"Mai", true},
      {kCodePageAscii, "M\xE4r", u"M\uFFFDr", false},
  };
  for (const Case& c : cases) {
    Text out = u"old";
    EXPECT_EQ(DecodeTextInto(c.codePage, c.bytes, out), c.decodes) << c.bytes;
    if (c.text != nullptr) {
      EXPECT_EQ(out, c.text) << c.bytes;
    }
    EXPECT_EQ(DecodeText(c.codePage, c.bytes), out) << c.bytes;
  }
}

}  // namespace
}  // namespace rtl
