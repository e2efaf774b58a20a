// The operating system on Linux and other POSIX systems.
//
// Contract: this file holds the calls into the system and nothing else.
// The files of this folder are the only ones of the runtime, with those of
// runtime/win32, that include system headers. This one implements rtl::Os
// with POSIX and glibc calls and keeps the Windows meaning of every
// operation (error numbers, code pages, console modes); it uses the
// folder's other calls (terminal.h: what is read of a terminal;
// program_path.cc; system_charset_*.cc: the C library's character sets;
// write_all.h: the write and close loop).
// Every decision that is no system call lives in a policy file, where
// unit tests reach it: locale_policy.h (which variable names a locale, when
// a locale counts as C, which locale data answers an item),
// program_path_policy.h (which path names the program, how it is shown),
// clock_policy.h (the reading of a local time, leap second and year range)
// and error_numbers.h (the errno table).
//
// Mapping of what Windows offers:
// - Standard handles: descriptors 0, 1 and 2, taken once at start-up; one
//   closed then stays unusable even when a later open() gets its number.
// - Console: a terminal or other character device. Processed output and
//   processed input (kConsoleProcessedMode) are the terminal's OPOST and
//   ISIG flags (terminal.h), read and never changed: the terminal's modes
//   are the user's, and a program that never changes them cannot leave
//   them changed, whatever ends it. SetConsoleMode changes nothing and
//   succeeds only where the terminal already is in the mode asked for.
// - Signals: none is caught. Each signal that ends or stops the process
//   keeps the disposition the process inherited; SIGPIPE and SIGXFSZ are
//   ignored, so that a reader gone and a file-size limit are errors of the
//   write.
// - Code pages: the character set of the LC_CTYPE locale, UTF-8 where that
//   is C, POSIX or ASCII; the same for the console, ANSI and OEM code page.
// - Locale names: from the LC_TIME locale alone; the C and POSIX locales
//   give none. Names in a character set of no code page here are decoded
//   by the C library (system_charset.h). A name whose bytes do not
//   decode, by either, is none, and so is any name of such a character
//   set in the static build.
// - Writes: a non-blocking descriptor without room is waited for, a wait
//   at a time, until it takes more or fails (write_all.h).
// - Error numbers of failed writes: WindowsErrorOf (error_numbers.h).
// - Error mode: kept as a value only. Beep: BEL to /dev/tty, in the
//   terminal's foreground only (in the background the write could stop
//   the process, SIGTTOU).
// - Standard output is closed at the end, so that an error the file system
//   reports only then (NFS, FUSE) is not lost.
// - Program path: the path the program was started by, as Windows reports
//   it: a symbolic link keeps its own name (program_path.h). Control
//   characters, which a Linux file name may hold and a Windows one holds
//   hardly any of, are shown as "?".
#include "runtime/os.h"

#include <errno.h>
#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <new>
#include <string>
#include <string_view>

#include "runtime/charset.h"
#include "runtime/posix/clock_policy.h"
#include "runtime/posix/locale_policy.h"
#include "runtime/posix/program_path.h"
#include "runtime/posix/program_path_policy.h"
#include "runtime/posix/system_charset.h"
#include "runtime/posix/terminal.h"
#include "runtime/posix/write_all.h"
#include "runtime/unicode_upper_case.h"

extern "C" char __executable_start;  // set by the linker

namespace rtl {
namespace {

// The system calls of the write and close path (write_all.h).
struct SystemCalls {
  static ssize_t Write(int fd, const char* data, std::size_t size) { return write(fd, data, size); }
  static bool IsNonBlocking(int fd) {
    int flags = fcntl(fd, F_GETFL);
    return flags != -1 && (flags & O_NONBLOCK) != 0;
  }
  static int WaitWritable(int fd, int milliseconds) {
    pollfd p = {fd, POLLOUT, 0};
    return poll(&p, 1, milliseconds);
  }
  static int Close(int fd) { return close(fd); }
};

class PosixOs final : public Os {
 public:
  PosixOs(int argc, char** argv) : argc_(argc), argv_(argv) {}

  void Startup() override {
    // One poll tells which of the three descriptors are open; only one it
    // reports as invalid (which it also does for an O_PATH descriptor) is
    // asked again, one by one.
    pollfd standard[3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    bool polled = poll(standard, 3, 0) >= 0;
    for (int fd = 0; fd < 3; ++fd) {
      usable_[fd] = (polled && (standard[fd].revents & POLLNVAL) == 0) || fcntl(fd, F_GETFD) != -1;
    }
    // A reader that has gone away and a file-size limit are errors of the
    // write (EPIPE, EFBIG), not signals that end the process.
    signal(SIGPIPE, SIG_IGN);
    signal(SIGXFSZ, SIG_IGN);

    // The C and POSIX locales have no names (and need no loading).
    LocaleEnvironment environment(
        [](const char* variable) -> const char* { return getenv(variable); });
    const char* time =
        IsBuiltInLocaleName(environment.NameOf("LC_TIME")) ? nullptr : setlocale(LC_TIME, "");
    hasLocaleNames_ = !IsCLocale(time);
    if (hasLocaleNames_) {
      const char* charset = nl_langinfo(_NL_TIME_CODESET);
      timeCodePage_ = CodePageOfCharset(charset);
      // A character set of no code page here is left to the C library.
      if (timeCodePage_ == 0) timeCharset_.assign(charset);
    }

    // The output's code page is the character set of the LC_CTYPE locale.
    std::uint32_t codePage = kCodePageUtf8;
    switch (CharsetSourceOf(environment.NameOf("LC_CTYPE"), hasLocaleNames_ ? time : nullptr)) {
      case CharsetSource::BuiltIn:
        break;
      case CharsetSource::TimeLocale:
        codePage = timeCodePage_;
        break;
      case CharsetSource::LoadCtype: {
        const char* ctype = setlocale(LC_CTYPE, "");
        if (!IsCLocale(ctype)) codePage = CodePageOfCharset(nl_langinfo(CODESET));
        break;
      }
    }
    codePage_ = OutputCodePageOf(codePage);
  }

  // Shown in the header, the help and error messages only: a control
  // character in it is shown as "?".
  Text ProgramPath() override {
    std::string storage;
    Text path =
        DecodeText(codePage_, ProgramPathOfProcess(argc_ > 0 ? argv_[0] : nullptr, storage));
    ShowControlsAsQuestionMarks(path);
    return path;
  }

  TextView PathDelimiters() const override { return u"/"; }

  int ArgumentCount() override { return argc_ > 1 ? argc_ - 1 : 0; }

  Text Argument(int index) override {
    if (index < 1 || index >= argc_ || argv_[index] == nullptr) return {};
    return DecodeText(codePage_, argv_[index]);
  }

  std::uintptr_t CodeOffset(const void* address) const override {
    return reinterpret_cast<std::uintptr_t>(address) -
           reinterpret_cast<std::uintptr_t>(&__executable_start);
  }

  bool GetConsoleMode(StdHandle handle, std::uint32_t& mode) override {
    int fd = Descriptor(handle);
    bool on = false;
    if (fd < 0 || !GetTerminalFlag(fd, TerminalFlagOf(handle), on)) return false;
    mode = on ? kConsoleProcessedMode : 0;
    return true;
  }

  // The terminal's modes are read, never written: the answer says whether
  // the terminal already is in the mode asked for.
  bool SetConsoleMode(StdHandle handle, std::uint32_t mode) override {
    std::uint32_t current = 0;
    return GetConsoleMode(handle, current) && mode == current;
  }

  FileKind GetFileType(StdHandle handle) override {
    struct stat st;
    int fd = Descriptor(handle);
    if (fd < 0 || fstat(fd, &st) != 0) return FileKind::Unknown;
    if (S_ISCHR(st.st_mode)) return FileKind::Char;
    if (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)) return FileKind::Pipe;
    return FileKind::Disk;
  }

  std::uint32_t GetConsoleOutputCP() override { return codePage_; }
  std::uint32_t GetACP() override { return codePage_; }
  std::uint32_t GetOEMCP() override { return codePage_; }

  std::string Encode(std::uint32_t codePage, TextView text) override {
    return EncodeText(codePage, text);
  }

  std::size_t EncodeInto(std::uint32_t codePage, TextView text, char* out,
                         std::size_t room) override {
    return EncodeTextInto(codePage, text, out, room);
  }

  ErrorNumber WriteFile(StdHandle handle, const char* data, std::size_t size) override {
    int fd = Descriptor(handle);
    if (fd < 0) return kErrorInvalidHandle;
    SystemCalls calls;
    return WriteAll(calls, fd, data, size);
  }

  ErrorNumber CloseHandle(StdHandle handle) override {
    int fd = Descriptor(handle);
    if (fd < 0) return 0;
    usable_[fd] = false;
    SystemCalls calls;
    return CloseAfterLastWrite(calls, fd);
  }

  std::uint32_t SetErrorMode(std::uint32_t mode) override {
    std::uint32_t previous = errorMode_;
    errorMode_ = mode;
    return previous;
  }

  void MessageBeep() override {
    int fd = open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return;
    if (InForeground(fd)) {
      ssize_t ignored = write(fd, "\a", 1);
      (void)ignored;
    }
    close(fd);
  }

  bool GetLocalTime(SystemTime& t) override {
    timespec now{};
    tm local{};
    return clock_gettime(CLOCK_REALTIME, &now) == 0 &&
           localtime_r(&now.tv_sec, &local) != nullptr && SystemTimeOf(local, now.tv_nsec, t);
  }

  bool GetLocaleInfo(LocaleItem item, int index, Text& out) override {
    if (!hasLocaleNames_) return false;
    LanginfoEntry entry = LanginfoEntryOf(item, index);
    nl_item first;
    switch (entry.list) {
      case LanginfoList::AbbreviatedDays:
        first = ABDAY_1;
        break;
      case LanginfoList::AbbreviatedMonths:
        first = ABMON_1;
        break;
      case LanginfoList::StandaloneMonths:
        first = ALTMON_1;
        break;
      case LanginfoList::TimeFormat:
        out.assign(1, SeparatorOfTimeFormat(nl_langinfo(T_FMT)));
        return true;
      default:
        return false;
    }
    const char* name = nl_langinfo(first + entry.offset);
    if (timeCodePage_ == 0) return DecodeBySystem(timeCharset_.c_str(), name, out);
    return DecodeTextInto(timeCodePage_, name, out);
  }

  void UpperCase(Text& text) override {
    for (char16_t& unit : text) unit = UpperCaseUnit(unit);
  }

 private:
  static TerminalFlag TerminalFlagOf(StdHandle handle) {
    return handle == StdHandle::Input ? TerminalFlag::ProcessedInput
                                      : TerminalFlag::ProcessedOutput;
  }

  int Descriptor(StdHandle handle) const {
    int fd = handle == StdHandle::Input ? 0 : handle == StdHandle::Output ? 1 : 2;
    return usable_[fd] ? fd : -1;
  }

  int argc_;
  char** argv_;
  bool usable_[3] = {false, false, false};
  std::uint32_t codePage_ = kCodePageUtf8;
  std::uint32_t timeCodePage_ = kCodePageUtf8;
  std::string timeCharset_;  // where timeCodePage_ is 0
  bool hasLocaleNames_ = false;
  std::uint32_t errorMode_ = 0;
};

}  // namespace

Os& SystemOs(int argc, char** argv) {
  // Made once, by main, and never destroyed (it holds nothing to release):
  // no guard for a function-local static and no destructor to register.
  // The plain "static PosixOs os" costs the default build 1,300 start-up
  // instructions more (docs/performance.md, "Kept for speed").
  static PosixOs* os = nullptr;
  if (os == nullptr) {
    alignas(PosixOs) static unsigned char storage[sizeof(PosixOs)];
    os = new (storage) PosixOs(argc, argv);
  }
  return *os;
}

}  // namespace rtl
