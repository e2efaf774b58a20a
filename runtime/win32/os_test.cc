// The Windows layer against the real system (under Wine in the cross
// builds): conversions without flags, the program's own path and the
// command line as the system hands it over. What every system layer must
// answer alike (upper-casing, locale items) is in os_contract_test.cc.
#include "runtime/os.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "runtime/character_boundary.h"
#include "runtime/exceptions.h"
#include "runtime/local_time.h"
#include "runtime/win32/local_time_reader.h"

namespace rtl {
namespace {

Os& StartedOs() {
  static Os& os = []() -> Os& {
    Os& system = SystemOs(0, nullptr);
    system.Startup();
    return system;
  }();
  return os;
}

TEST(Win32OsTest, EncodesWithBestFitOrDefaultCharacterNeverFailing) {
  struct Case {
    std::uint32_t codePage;
    const char16_t* text;
    std::string bytes;
  } const cases[] = {
      {1252, u"Jänner", "J\xe4nner"},
      {850, u"Jänner", "J\x84nner"},
      {20127, u"Jänner", "Janner"},  // best fit
      {850, u"€", "?"},              // no best fit: the default character
      {65001, u"Jänner", "J\xc3\xa4nner"},
      {1252, u"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StartedOs().Encode(c.codePage, c.text), c.bytes) << c.codePage;
  }
  // A code page the system has no conversion for (12345 is none) gives the
  // ANSI code page's bytes rather than none at all.
  std::string ansi = StartedOs().Encode(StartedOs().GetACP(), u"Jänner");
  EXPECT_FALSE(ansi.empty());
  EXPECT_EQ(StartedOs().Encode(12345, u"Jänner"), ansi);
}

TEST(Win32OsTest, ProgramPathAndArgumentsComeFromTheSystem) {
  Os& os = StartedOs();
  Text path = os.ProgramPath();
  ASSERT_GT(path.size(), 16u);
  EXPECT_EQ(path.substr(path.size() - 16), u"\\jetzt_tests.exe");
  EXPECT_EQ(os.PathDelimiters(), u"\\:");
  // Word 0 is the program's name, no argument; the count ends at the first
  // empty word.
  int count = os.ArgumentCount();
  for (int i = 1; i <= count; ++i) EXPECT_NE(os.Argument(i), u"") << i;
  EXPECT_EQ(os.Argument(0), u"");
  EXPECT_EQ(os.Argument(count + 1), u"");
}

// Readers of the clock in place of GetLocalTime. Before 1601 the system
// leaves the record as it was given.
void ClockBefore1601(SYSTEMTIME*) {}
void ClockAt1601(SYSTEMTIME* now) { *now = {1601, 1, 1, 1, 0, 0, 0, 0}; }

// Puts GetLocalTime back when a test ends, also a failing one.
class LocalTimeReaderTest : public testing::Test {
 protected:
  void TearDown() override { SetLocalTimeReader(saved_); }
  LocalTimeReader saved_ = SetLocalTimeReader(nullptr);
};

TEST_F(LocalTimeReaderTest, ClockThatIsNoDateGivesTheRangeReport) {
  SetLocalTimeReader(ClockBefore1601);
  SystemTime reading;
  EXPECT_FALSE(StartedOs().GetLocalTime(reading));
  try {
    LocalTime(StartedOs());
    ADD_FAILURE() << "no exception";
  } catch (const EConvertError& e) {
    EXPECT_EQ(Text(e.Message()), u"Die Systemzeit liegt außerhalb der Jahre 1601 bis 30827");
  }

  SetLocalTimeReader(ClockAt1601);
  ASSERT_TRUE(StartedOs().GetLocalTime(reading));
  EXPECT_EQ(reading.year, 1601);
  EXPECT_EQ(reading.month, 1);
  EXPECT_EQ(reading.dayOfWeek, 1);

  SetLocalTimeReader(saved_);
  ASSERT_TRUE(StartedOs().GetLocalTime(reading));
  EXPECT_GE(reading.year, 2024);
}

// The lead bytes that decide where a console piece ends are the system's.
TEST(Win32OsTest, LeadBytesAreTheSystems) {
  for (UINT codePage : {932u, 936u, 949u, 950u, 1252u, 850u, 65001u}) {
    for (int byte = 0; byte < 256; ++byte) {
      bool system = IsDBCSLeadByteEx(codePage, static_cast<BYTE>(byte)) != FALSE;
      EXPECT_EQ(IsLeadByte(codePage, static_cast<unsigned char>(byte)), system)
          << codePage << " byte " << byte;
    }
  }
}

}  // namespace
}  // namespace rtl
