// The start-up of the day and month names: the record filled from the
// locale (built-in names where it gives none), then adjusted by LxConst.
// Input lines, as the locale gives them (an empty line: no such name):
//   1-7    short day names, Monday first
//   8-19   short month names
//   20-31  long month names
//   32     the time separator (no such line: none; an empty line: empty)
// The result is checked against the rules read plainly.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "lib/LxConst.h"
#include "runtime/process.h"
#include "testing/process_fixture.h"

namespace {

using rtl::LocaleItem;
using rtl::Text;

constexpr const char16_t* kDays[7] = {u"So", u"Mo", u"Di", u"Mi", u"Do", u"Fr", u"Sa"};
constexpr const char16_t* kShortMonths[12] = {u"Jan", u"Feb", u"Mär", u"Apr", u"Mai", u"Jun",
                                              u"Jul", u"Aug", u"Sep", u"Okt", u"Nov", u"Dez"};
constexpr const char16_t* kLongMonths[12] = {u"Januar",    u"Februar", u"März",     u"April",
                                             u"Mai",       u"Juni",    u"Juli",     u"August",
                                             u"September", u"Oktober", u"November", u"Dezember"};

rtl::TFormatSettings g_expected;
bool g_checked = false;

Text Upper(Text t) {
  rtl::Platform().UpperCase(t);
  return t;
}

int Check() {
  rtl::TFormatSettings& expected = g_expected;
  for (Text& name : expected.ShortDayNames)
    if (!name.empty() && name.back() == u'.') name.erase(name.size() - 1);
  for (Text& name : expected.ShortMonthNames) {
    Text upper = Upper(name);
    if (upper == u"JAN") name = u"Jän";
    if (upper == u"MRZ") name = u"Mär";
  }
  for (Text& name : expected.LongMonthNames) {
    if (Upper(name) == u"JANUAR") {
      name = u"Jänner";
      break;
    }
  }
  const rtl::TFormatSettings& actual = rtl::FormatSettings();
  FUZZ_CHECK(actual.ShortDayNames == expected.ShortDayNames);
  FUZZ_CHECK(actual.ShortMonthNames == expected.ShortMonthNames);
  FUZZ_CHECK(actual.LongMonthNames == expected.LongMonthNames);
  FUZZ_CHECK(actual.TimeSeparator == expected.TimeSeparator);
  g_checked = true;
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<Text> lines = jetzt_fuzz::Lines(jetzt_fuzz::InputText(data, size));
  jetzt_testing::FakeOs os;
  auto fromLocale = [&](LocaleItem item, int index, std::size_t line, const char16_t* builtIn) {
    if (line < lines.size() && !lines[line].empty()) {
      os.locale[{item, index}] = lines[line];
      return lines[line];
    }
    return Text(builtIn);
  };
  for (int day = 1; day <= 7; ++day) {  // the locale counts from Monday
    std::size_t sundayFirst = static_cast<std::size_t>(day % 7);
    g_expected.ShortDayNames[sundayFirst] = fromLocale(
        LocaleItem::ShortDayName, day, static_cast<std::size_t>(day - 1), kDays[sundayFirst]);
  }
  for (std::size_t i = 0; i < 12; ++i) {
    int month = static_cast<int>(i) + 1;
    g_expected.ShortMonthNames[i] =
        fromLocale(LocaleItem::ShortMonthName, month, 7 + i, kShortMonths[i]);
    g_expected.LongMonthNames[i] =
        fromLocale(LocaleItem::LongMonthName, month, 19 + i, kLongMonths[i]);
  }
  g_expected.TimeSeparator = u':';
  if (lines.size() > 31) {
    os.locale[{LocaleItem::TimeSeparator, 0}] = lines[31];
    g_expected.TimeSeparator = lines[31].empty() ? u'\0' : lines[31][0];
  }

  static constexpr rtl::Module kModules[] = {{LxConst::Initialize, nullptr}};
  g_checked = false;
  jetzt_testing::RunInProcess(os, Check, kModules, 1);
  FUZZ_CHECK(g_checked);
  return 0;
}
