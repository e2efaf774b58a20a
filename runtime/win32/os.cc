// The operating system on Windows (32 and 64 bit, built with mingw-w64).
//
// Contract: this file holds the calls into the system and nothing else.
// With the files of runtime/posix it is the only part of the runtime that
// includes system headers; it implements rtl::Os by calling the Win32
// function of the same name, with the buffer sizes the runtime relies on.
// Code page choice, buffering, name fallbacks and the last resort live in
// the portable runtime.
//
// - Start-up sets the thread locale to the user's default, reads the ANSI
//   code page once and takes the three standard handles.
// - Console modes are the console's own, through GetConsoleMode and
//   SetConsoleMode: what start-up switches on stays on after the run, as
//   every program on the console sets the modes it needs.
// - Arguments are cut from GetCommandLineW by the runtime's own rules
//   (rtl::CutCommandLine); the C runtime's argv is not used.
// - Locale texts come from the thread locale (0x0409 where it is 0) through
//   GetLocaleInfoW, names into 256 units, the time separator into 2 units,
//   so that a separator of more than one character fails.
// - A failed write returns GetLastError(): kErrorDiskFull for a full disk,
//   kErrorInvalidHandle for an invalid handle, kErrorNoData (or 233) for a
//   pipe whose reader is gone.
// - The clock is read through a call the tests can replace
//   (local_time_reader.h). GetLocalTime reports no failure: where the
//   clock is no date the system can express (before 1601, which only an
//   emulated or faked clock reaches), it leaves the record as it was. The
//   record starts zeroed, and one still without a month is reported as no
//   reading.
// - Texts cross the boundary unit by unit (char16_t <-> wchar_t, both
//   UTF-16 here); nothing is reinterpreted in place.
#include "runtime/os.h"

#include <windows.h>
// windows.h makes GetLocaleInfo a macro for GetLocaleInfoA or W, which would
// rename rtl::Os::GetLocaleInfo here but not in runtime/os.h, included
// before it. The calls below name GetLocaleInfoW itself.
#undef GetLocaleInfo

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/command_line.h"
#include "runtime/win32/local_time_reader.h"

extern "C" IMAGE_DOS_HEADER __ImageBase;  // start of the program's image

namespace rtl {

// The names os.h gives the system's numbers.
static_assert(kErrorAccessDenied == ERROR_ACCESS_DENIED);
static_assert(kErrorInvalidHandle == ERROR_INVALID_HANDLE);
static_assert(kErrorWriteFault == ERROR_WRITE_FAULT);
static_assert(kErrorGenFailure == ERROR_GEN_FAILURE);
static_assert(kErrorInvalidParameter == ERROR_INVALID_PARAMETER);
static_assert(kErrorDiskFull == ERROR_DISK_FULL);
static_assert(kErrorFileTooLarge == ERROR_FILE_TOO_LARGE);
static_assert(kErrorNoData == ERROR_NO_DATA);
static_assert(kErrorIoDevice == ERROR_IO_DEVICE);
static_assert(kConsoleProcessedMode == ENABLE_PROCESSED_OUTPUT);
static_assert(kConsoleProcessedMode == ENABLE_PROCESSED_INPUT);
static_assert(kErrorModeFailCriticalErrors == SEM_FAILCRITICALERRORS);

namespace {

void SystemLocalTime(SYSTEMTIME* now) { ::GetLocalTime(now); }

LocalTimeReader localTimeReader = SystemLocalTime;

constexpr LCID kFallbackLocale = 0x0409;
constexpr int kLocaleNameUnits = 256;
constexpr int kTimeSeparatorUnits = 2;
// The longest path the system can hand out, in UTF-16 units.
constexpr DWORD kLongestPath = 32768;

Text TextOf(const wchar_t* units, std::size_t count) {
  Text text(count, u'\0');
  for (std::size_t i = 0; i < count; ++i) text[i] = static_cast<char16_t>(units[i]);
  return text;
}

Text TextOf(const wchar_t* zeroTerminated) {
  std::size_t count = 0;
  while (zeroTerminated[count] != L'\0') ++count;
  return TextOf(zeroTerminated, count);
}

std::wstring WideOf(TextView text) {
  std::wstring wide(text.size(), L'\0');
  for (std::size_t i = 0; i < text.size(); ++i) wide[i] = static_cast<wchar_t>(text[i]);
  return wide;
}

class Win32Os final : public Os {
 public:
  void Startup() override {
    SetThreadLocale(LOCALE_USER_DEFAULT);
    acp_ = ::GetACP();
    handles_[0] = GetStdHandle(STD_INPUT_HANDLE);
    handles_[1] = GetStdHandle(STD_OUTPUT_HANDLE);
    handles_[2] = GetStdHandle(STD_ERROR_HANDLE);
    locale_ = GetThreadLocale();
    if (locale_ == 0) locale_ = kFallbackLocale;
    if (!IsValidLocale(locale_, LCID_INSTALLED)) locale_ = GetThreadLocale();
  }

  // The whole path, however long: the buffer grows until the path fits.
  Text ProgramPath() override {
    std::vector<wchar_t> buffer;
    DWORD size = MAX_PATH + 1;
    for (;;) {
      buffer.resize(size);
      DWORD length = GetModuleFileNameW(nullptr, buffer.data(), size);
      if (length == 0) break;
      // A path that fills the buffer may have been cut: try a larger one.
      if (length < size || size == kLongestPath) return TextOf(buffer.data(), length);
      size = size < kLongestPath / 2 ? size * 2 : kLongestPath;
    }
    // No path from the system: the name the program was started by.
    std::vector<Text> words = CutCommandLine(CommandLine());
    return words.empty() ? Text() : words.front();
  }

  TextView PathDelimiters() const override { return u"\\:"; }

  // The command line is cut afresh for every count; the arguments are read
  // from the words of the latest cut.
  int ArgumentCount() override {
    words_ = CutCommandLine(CommandLine());
    wordsCut_ = true;
    return words_.size() > 1 ? static_cast<int>(words_.size() - 1) : 0;
  }

  Text Argument(int index) override {
    if (!wordsCut_) ArgumentCount();
    if (index < 1 || static_cast<std::size_t>(index) >= words_.size()) return {};
    return words_[static_cast<std::size_t>(index)];
  }

  std::uintptr_t CodeOffset(const void* address) const override {
    return reinterpret_cast<std::uintptr_t>(address) -
           reinterpret_cast<std::uintptr_t>(&__ImageBase);
  }

  bool GetConsoleMode(StdHandle handle, std::uint32_t& mode) override {
    DWORD current = 0;
    if (!::GetConsoleMode(Handle(handle), &current)) return false;
    mode = current;
    return true;
  }

  bool SetConsoleMode(StdHandle handle, std::uint32_t mode) override {
    return ::SetConsoleMode(Handle(handle), mode) != FALSE;
  }

  FileKind GetFileType(StdHandle handle) override {
    HANDLE h = Handle(handle);
    if (h == nullptr || h == INVALID_HANDLE_VALUE) return FileKind::Unknown;
    switch (::GetFileType(h) & ~static_cast<DWORD>(FILE_TYPE_REMOTE)) {
      case FILE_TYPE_CHAR:
        return FileKind::Char;
      case FILE_TYPE_DISK:
        return FileKind::Disk;
      case FILE_TYPE_PIPE:
        return FileKind::Pipe;
      default:
        return FileKind::Unknown;
    }
  }

  std::uint32_t GetConsoleOutputCP() override { return ::GetConsoleOutputCP(); }
  std::uint32_t GetACP() override { return acp_; }
  std::uint32_t GetOEMCP() override { return ::GetOEMCP(); }

  // No flags and no default character of our own: a character the code
  // page lacks becomes its best fit or the code page's default character.
  // A code page the system cannot convert to gives the ANSI code page.
  std::string Encode(std::uint32_t codePage, TextView text) override {
    if (text.empty() || text.size() > static_cast<std::size_t>(INT_MAX)) return {};
    std::wstring wide = WideOf(text);
    std::string bytes = Convert(codePage, wide);
    if (bytes.empty() && codePage != acp_) bytes = Convert(acp_, wide);
    return bytes;
  }

  ErrorNumber WriteFile(StdHandle handle, const char* data, std::size_t size) override {
    HANDLE h = Handle(handle);
    while (size > 0) {
      DWORD chunk = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
      DWORD written = 0;
      if (!::WriteFile(h, data, chunk, &written, nullptr)) {
        DWORD error = GetLastError();
        return static_cast<ErrorNumber>(error != ERROR_SUCCESS ? error : ERROR_WRITE_FAULT);
      }
      // A device that takes nothing would keep this loop going for ever.
      if (written == 0) return ERROR_WRITE_FAULT;
      data += written;
      size -= written;
    }
    return 0;
  }

  // The handle is left for the system to close at exit: WriteFile has
  // already reported what a file, a pipe or a console can fail with, and
  // closing one of them reports nothing more.
  ErrorNumber CloseHandle(StdHandle) override { return 0; }

  std::uint32_t SetErrorMode(std::uint32_t mode) override { return ::SetErrorMode(mode); }

  void MessageBeep() override { ::MessageBeep(MB_OK); }

  // A reading is a date of 1601 to 30827, whose month is never 0.
  bool GetLocalTime(SystemTime& t) override {
    SYSTEMTIME now = {};
    localTimeReader(&now);
    if (now.wMonth == 0) return false;
    t.year = now.wYear;
    t.month = now.wMonth;
    t.dayOfWeek = now.wDayOfWeek;
    t.day = now.wDay;
    t.hour = now.wHour;
    t.minute = now.wMinute;
    t.second = now.wSecond;
    t.milliseconds = now.wMilliseconds;
    return true;
  }

  bool GetLocaleInfo(LocaleItem item, int index, Text& out) override {
    LCTYPE type;
    switch (item) {
      case LocaleItem::ShortDayName:
        if (index < 1 || index > 7) return false;
        type = LOCALE_SABBREVDAYNAME1 + static_cast<LCTYPE>(index - 1);
        break;
      case LocaleItem::ShortMonthName:
        if (index < 1 || index > 12) return false;
        type = LOCALE_SABBREVMONTHNAME1 + static_cast<LCTYPE>(index - 1);
        break;
      case LocaleItem::LongMonthName:
        if (index < 1 || index > 12) return false;
        type = LOCALE_SMONTHNAME1 + static_cast<LCTYPE>(index - 1);
        break;
      case LocaleItem::TimeSeparator: {
        // Two units: one character and its terminator. A longer separator
        // does not fit and fails the call.
        wchar_t separator[kTimeSeparatorUnits] = {};
        if (GetLocaleInfoW(locale_, LOCALE_STIME, separator, kTimeSeparatorUnits) <= 0)
          return false;
        out = TextOf(separator, 1);
        return true;
      }
      default:
        return false;
    }
    wchar_t name[kLocaleNameUnits];
    int length = GetLocaleInfoW(locale_, type, name, kLocaleNameUnits);
    if (length <= 0) return false;
    out = TextOf(name, static_cast<std::size_t>(length - 1));  // less the NUL
    return true;
  }

  void UpperCase(Text& text) override {
    if (text.empty() || text.size() > static_cast<std::size_t>(MAXDWORD)) return;
    std::wstring wide = WideOf(text);
    CharUpperBuffW(&wide[0], static_cast<DWORD>(wide.size()));
    text = TextOf(wide.data(), wide.size());
  }

 private:
  static std::string Convert(UINT codePage, const std::wstring& wide) {
    int units = static_cast<int>(wide.size());
    int size = WideCharToMultiByte(codePage, 0, wide.data(), units, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return {};
    std::string bytes(static_cast<std::size_t>(size), '\0');
    size = WideCharToMultiByte(codePage, 0, wide.data(), units, &bytes[0], size, nullptr, nullptr);
    bytes.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
    return bytes;
  }

  static Text CommandLine() {
    const wchar_t* line = GetCommandLineW();
    return line != nullptr ? TextOf(line) : Text();
  }

  HANDLE Handle(StdHandle handle) const { return handles_[static_cast<int>(handle)]; }

  std::uint32_t acp_ = 0;
  LCID locale_ = kFallbackLocale;
  HANDLE handles_[3] = {nullptr, nullptr, nullptr};
  std::vector<Text> words_;
  bool wordsCut_ = false;
};

}  // namespace

LocalTimeReader SetLocalTimeReader(LocalTimeReader reader) {
  LocalTimeReader previous = localTimeReader;
  localTimeReader = reader;
  return previous;
}

// Windows reads its own command line: argc and argv are not used.
Os& SystemOs(int, char**) {
  static Win32Os os;
  return os;
}

}  // namespace rtl
