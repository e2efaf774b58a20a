/*
 * Answers the runtime's system calls from memory: queries read fields that a test has set, and
 * effects land in records that it reads afterwards. Writes, mode changes, error-mode changes and
 * closes share one event list, so their order can be checked across handles. Encoding and
 * upper-casing use portable code instead of the host system, which keeps results the same on every
 * platform.
 */
#include "testing/fake_os.h"

#include "runtime/charset.h"
#include "runtime/unicode_upper_case.h"

namespace jetzt_testing {
namespace {

size_t IndexOf(rtl::StdHandle handle) { return static_cast<size_t>(handle); }

// The few characters of code page 850 that the tests need.
int Cp850ByteOf(char16_t c) {
  switch (c) {
    case u'ä':
      return 0x84;
    case u'ö':
      return 0x94;
    case u'ü':
      return 0x81;
    case u'Ä':
      return 0x8E;
    case u'Ö':
      return 0x99;
    case u'Ü':
      return 0x9A;
    case u'ß':
      return 0xE1;
    default:
      // ASCII keeps its code; anything else becomes "?", so u'€' gives 0x3F.
      return c < 0x80 ? c : '?';
  }
}

}  // namespace

std::string Utf8(rtl::TextView text) { return rtl::EncodeText(rtl::kCodePageUtf8, text); }

void FakeOs::UseGermanWindowsLocale() {
  static const char16_t* const kDays[] = {u"Mo.", u"Di.", u"Mi.", u"Do.", u"Fr.", u"Sa.", u"So."};
  static const char16_t* const kShort[] = {u"Jan", u"Feb", u"Mär", u"Apr", u"Mai", u"Jun",
                                           u"Jul", u"Aug", u"Sep", u"Okt", u"Nov", u"Dez"};
  static const char16_t* const kLong[] = {u"Januar",    u"Februar", u"März",     u"April",
                                          u"Mai",       u"Juni",    u"Juli",     u"August",
                                          u"September", u"Oktober", u"November", u"Dezember"};
  // Item indices count from 1 and the week starts on Monday here: "Mo." is stored under 1 and
  // "So." under 7.
  for (int i = 0; i < 7; ++i) locale[{rtl::LocaleItem::ShortDayName, i + 1}] = kDays[i];
  for (int i = 0; i < 12; ++i) {
    locale[{rtl::LocaleItem::ShortMonthName, i + 1}] = kShort[i];
    locale[{rtl::LocaleItem::LongMonthName, i + 1}] = kLong[i];
  }
  // Lookups match the exact pair, so the separator is found only when asked for with index 0.
  locale[{rtl::LocaleItem::TimeSeparator, 0}] = u":";
}

rtl::Text FakeOs::Argument(int index) {
  if (index < 1 || index > ArgumentCount()) return {};
  return arguments[static_cast<size_t>(index - 1)];
}

bool FakeOs::GetConsoleMode(rtl::StdHandle handle, std::uint32_t& mode) {
  const auto& current = consoleMode[IndexOf(handle)];
  if (!current) return false;
  mode = *current;
  return true;
}

bool FakeOs::SetConsoleMode(rtl::StdHandle handle, std::uint32_t mode) {
  auto& current = consoleMode[IndexOf(handle)];
  // A handle without a console fails before anything is recorded or changed.
  if (!current) return false;
  events.push_back("mode " + std::to_string(IndexOf(handle)) + "=" + std::to_string(mode));
  current = mode;
  return true;
}

rtl::FileKind FakeOs::GetFileType(rtl::StdHandle handle) { return fileKind[IndexOf(handle)]; }

std::string FakeOs::Encode(std::uint32_t codePage, rtl::TextView text) {
  if (codePage == 850) {
    std::string out;
    for (char16_t c : text) out.push_back(static_cast<char>(Cp850ByteOf(c)));
    return out;
  }
  // 1252 and Latin-1 agree on the letters the tests use.
  if (codePage == 1252) codePage = rtl::kCodePageLatin1;
  return rtl::EncodeText(codePage, text);
}

rtl::ErrorNumber FakeOs::WriteFile(rtl::StdHandle handle, const char* data, std::size_t size) {
  // Failed calls count too. The first call is number 1, so a failWriteNumber of 0 matches none.
  ++writeCalls;
  bool isOutput = handle == rtl::StdHandle::Output;
  if (writeCalls == failWriteNumber || (isOutput && failAllOutputWrites) ||
      (isOutput && fileKind[1] == rtl::FileKind::Unknown)) {
    events.push_back("failed write " + std::to_string(IndexOf(handle)));
    // An output of unknown kind reports the invalid handle even when another failure setting
    // applies as well; failError covers the other cases.
    return isOutput && fileKind[1] == rtl::FileKind::Unknown ? rtl::kErrorInvalidHandle : failError;
  }
  std::string bytes(data, size);
  written[IndexOf(handle)] += bytes;
  if (isOutput) outputWrites.push_back(bytes);
  events.push_back("write " + std::to_string(IndexOf(handle)));
  return 0;
}

std::uint32_t FakeOs::SetErrorMode(std::uint32_t mode) {
  std::uint32_t previous = errorMode;
  errorMode = mode;
  events.push_back("errormode " + std::to_string(mode));
  return previous;
}

rtl::ErrorNumber FakeOs::CloseHandle(rtl::StdHandle handle) {
  events.push_back("close " + std::to_string(IndexOf(handle)));
  return handle == rtl::StdHandle::Output ? closeError : 0;
}

bool FakeOs::GetLocalTime(rtl::SystemTime& now) {
  ++clockReadings;
  // The reading is filled in even when the call reports failure, so only the return value tells
  // the two apart.
  now = time;
  return !clockFails;
}

bool FakeOs::GetLocaleInfo(rtl::LocaleItem item, int index, rtl::Text& out) {
  auto found = locale.find({item, index});
  if (found == locale.end()) return false;
  out = found->second;
  return true;
}

void FakeOs::UpperCase(rtl::Text& text) {
  // One unit replaces one unit, so the length stays the same: u"ß" remains u"ß".
  for (char16_t& c : text) c = rtl::UnicodeUpperCase(c);
}

}  // namespace jetzt_testing
