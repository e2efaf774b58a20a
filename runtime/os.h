// The operating system as the runtime sees it: one narrow interface, one
// implementation per system (posix/os.cc, win32/os.cc) and a fake for the
// tests. Everything above this header is portable and sees plain C++ types.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "runtime/text.h"

namespace rtl {

enum class StdHandle { Input, Output, Error };

// What a standard handle leads to.
enum class FileKind { Unknown, Char, Disk, Pipe };

// A reading of the local clock. dayOfWeek: 0 = Sunday ... 6 = Saturday.
struct SystemTime {
  int year = 0;
  int month = 0;
  int dayOfWeek = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int milliseconds = 0;
};

// Locale texts the runtime asks for. Index of ShortDayName: 1 = Monday ...
// 7 = Sunday; of the month names: 1 = January ... 12 = December.
enum class LocaleItem { ShortDayName, ShortMonthName, LongMonthName, TimeSeparator };

// Code pages by their Windows numbers, also on systems that name them.
constexpr std::uint32_t kCodePageUtf8 = 65001;
constexpr std::uint32_t kCodePageAscii = 20127;
constexpr std::uint32_t kCodePageLatin1 = 28591;
constexpr std::uint32_t kCodePageLatin9 = 28605;
constexpr std::uint32_t kCodePageWindows1252 = 1252;

// An error number, 0 for none: the system's, by its Windows number, or
// the runtime's own (kErrorStreamNotOpen). Signed, as EInOutError holds it
// and its message shows it.
using ErrorNumber = std::int32_t;

// Error numbers by their Windows names (ERROR_...), also on systems that
// number their errors otherwise.
constexpr ErrorNumber kErrorAccessDenied = 5;
constexpr ErrorNumber kErrorInvalidHandle = 6;
constexpr ErrorNumber kErrorWriteFault = 29;
constexpr ErrorNumber kErrorGenFailure = 31;
constexpr ErrorNumber kErrorInvalidParameter = 87;
constexpr ErrorNumber kErrorDiskFull = 112;
constexpr ErrorNumber kErrorFileTooLarge = 223;
constexpr ErrorNumber kErrorNoData = 232;  // the pipe is being closed
constexpr ErrorNumber kErrorIoDevice = 1117;

// The console-mode bit of processed output on an output handle and of
// processed input on an input handle (ENABLE_PROCESSED_OUTPUT and
// ENABLE_PROCESSED_INPUT share it).
constexpr std::uint32_t kConsoleProcessedMode = 0x0001;
// The error-mode bit that turns off the critical-error dialogs
// (SEM_FAILCRITICALERRORS).
constexpr std::uint32_t kErrorModeFailCriticalErrors = 0x0001;

class Os {
 public:
  virtual ~Os() = default;

  // Runs first at start-up: takes the standard handles, reads the ANSI
  // code page and sets up the user's locale.
  virtual void Startup() = 0;

  // Process.
  virtual Text ProgramPath() = 0;               // full path of the program
  virtual TextView PathDelimiters() const = 0;  // what ends a directory
  virtual int ArgumentCount() = 0;              // arguments after the name
  virtual Text Argument(int index) = 0;         // 1-based; empty outside
  // Offset of a code address from the start of the program's image.
  virtual std::uintptr_t CodeOffset(const void* address) const = 0;

  // Console and standard handles. Both mode calls fail on a handle that is
  // no console. Where the console's modes are the user's own (a POSIX
  // terminal), SetConsoleMode changes nothing and succeeds only where the
  // console already is in the mode asked for.
  virtual bool GetConsoleMode(StdHandle handle, std::uint32_t& mode) = 0;
  virtual bool SetConsoleMode(StdHandle handle, std::uint32_t mode) = 0;
  virtual FileKind GetFileType(StdHandle handle) = 0;
  virtual std::uint32_t GetConsoleOutputCP() = 0;  // 0 without a console
  virtual std::uint32_t GetACP() = 0;              // read once at start-up
  virtual std::uint32_t GetOEMCP() = 0;
  // Converts to bytes of a code page; a character the code page lacks
  // becomes a replacement, never an error.
  virtual std::string Encode(std::uint32_t codePage, TextView text) = 0;
  // Encode into out, which has room for room bytes, without allocating
  // where the system can: returns the number of bytes of the conversion,
  // and where that is more than room, what out holds is of no use.
  virtual std::size_t EncodeInto(std::uint32_t codePage, TextView text, char* out,
                                 std::size_t room) {
    std::string bytes = Encode(codePage, text);
    if (bytes.size() <= room) bytes.copy(out, bytes.size());
    return bytes.size();
  }
  // Writes all bytes. Returns 0 or the system's error number.
  virtual ErrorNumber WriteFile(StdHandle handle, const char* data, std::size_t size) = 0;
  // Closes a standard handle after its last write. Returns 0 or the error
  // number of a failure the system reports only now (a file system that
  // writes at close).
  virtual ErrorNumber CloseHandle(StdHandle handle) = 0;

  // Error mode, beep, clock.
  virtual std::uint32_t SetErrorMode(std::uint32_t mode) = 0;
  virtual void MessageBeep() = 0;
  // False where the clock cannot be read as a date.
  virtual bool GetLocalTime(SystemTime& now) = 0;

  // Locale. False where the locale gives no such text, or one whose bytes
  // do not decode.
  virtual bool GetLocaleInfo(LocaleItem item, int index, Text& out) = 0;
  // Upper-cases every UTF-16 unit in place, one unit to one unit.
  virtual void UpperCase(Text& text) = 0;
};

// The operating system of the running process; argc and argv as main got
// them (Windows reads its own command line instead).
Os& SystemOs(int argc, char** argv);

}  // namespace rtl
