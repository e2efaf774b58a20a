#include "runtime/character_boundary.h"

#include <gtest/gtest.h>

#include <string>

namespace rtl {
namespace {

// 127 ASCII bytes in front of the bytes under test, so that a piece of
// 128 bytes ends inside them.
std::string After127(const std::string& tail) { return std::string(127, 'a') + tail; }

std::string Repeat(const std::string& bytes, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += bytes;
  return out;
}

TEST(CharacterBoundaryTest, PieceOf128BytesEndsBeforeACutCharacter) {
  struct Case {
    const char* what;
    std::uint32_t codePage;
    std::string bytes;  // the piece is the first 128 of them
    std::size_t whole;
  } const kCases[] = {
      // Shift JIS: 日 is 93 FA; its trail byte FA is a lead byte too.
      {"932 lead byte last", 932, After127("\x93\xFA"), 127},
      {"932 trail bytes that look like lead bytes", 932, "a" + Repeat("\x93\xFA", 64), 127},
      {"932 characters fill it exactly", 932, Repeat("\x93\xFA", 64), 128},
      {"932 half-width katakana is one byte", 932, After127("\xB1\xB2"), 128},
      {"932 trail byte in ASCII range", 932, After127("\x95\x5C"), 127},
      {"936 lead byte last", 936, After127("\xC8\xD5"), 127},
      {"936 B1 is a lead byte here", 936, After127("\xB1\xB2"), 127},
      {"949 lead byte last", 949, After127("\xC0\xCF"), 127},
      {"950 lead byte last", 950, After127("\xA4\xE9"), 127},
      {"950 ASCII last", 950, After127("bc"), 128},
      // UTF-8: 日 is E6 97 A5, 😀 F0 9F 98 80.
      {"65001 two-byte start last", 65001, After127("\xC3\xA4"), 127},
      {"65001 three-byte cut after one", 65001, std::string(126, 'a') + "\xE6\x97\xA5", 126},
      {"65001 three-byte cut after two", 65001, After127("\xE6\x97\xA5"), 127},
      {"65001 three-byte whole", 65001, std::string(125, 'a') + "\xE6\x97\xA5", 128},
      {"65001 four-byte cut after three", 65001, std::string(125, 'a') + "\xF0\x9F\x98\x80", 125},
      {"65001 four-byte whole", 65001, std::string(124, 'a') + "\xF0\x9F\x98\x80", 128},
      {"65001 stray continuation bytes", 65001, std::string(128, '\x80'), 128},
      // One byte per character: never cut.
      {"1252", 1252, After127("\x93\xFA"), 128},
      {"850", 850, After127("\xE6\x97"), 128},
  };
  for (const Case& c : kCases) {
    ASSERT_GE(c.bytes.size(), 128u) << c.what;
    EXPECT_EQ(WholeCharactersLength(c.codePage, c.bytes.data(), 128), c.whole) << c.what;
  }
}

}  // namespace
}  // namespace rtl
