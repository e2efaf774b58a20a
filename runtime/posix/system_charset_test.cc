#include "runtime/posix/system_charset.h"

#include <gtest/gtest.h>

namespace rtl {
namespace {

TEST(DecodeBySystemTest, CharsetsOfTheCLibrary) {
  struct Case {
    const char* charset;
    std::string_view bytes;
    bool decodes;
    const char16_t* text;
  } const cases[] = {
      {"KOI8-R", "\xf1\xce\xd7\xc1\xd2\xd8", true, u"Январь"},
      {"koi8r", "\xfe\xd4", true, u"Чт"},
      {"KOI8-R", "", true, u""},
      {"ISO-8859-7", "\xc9\xe1\xed", true, u"Ιαν"},
      {"EUC-JP", "\xb7\xee", true, u"月"},
      // A character outside the basic plane is two units.
      {"GB18030", "\x90\x30\x81\x30", true, u"\U00010000"},
      // Bytes that are no character there, cut short, or a set it lacks.
      {"EUC-JP", "\xb7", false, nullptr},
      {"UTF-8", "\xff", false, nullptr},
      {"NO-SUCH-CHARSET", "abc", false, nullptr},
  };
  for (const Case& c : cases) {
    Text out = u"old";
    bool decodes = DecodeBySystem(c.charset, c.bytes, out);
    EXPECT_EQ(decodes, c.decodes) << c.charset;
    if (decodes && c.decodes) {
      EXPECT_EQ(out, c.text) << c.charset;
    }
  }
}

}  // namespace
}  // namespace rtl
