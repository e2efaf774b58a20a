// The operating system on Linux and other POSIX systems.
//
// Contract: this file and os_win32.cc are the only ones that include system
// headers. It implements rtl::Os with POSIX and glibc calls, keeps the
// Windows meaning of every operation (error numbers, code pages, console
// modes), and holds no program logic.
//
// Mapping of what Windows offers:
// - Standard handles: descriptors 0, 1 and 2, taken once at start-up; one
//   closed then stays unusable even when a later open() gets its number.
// - Console: a terminal or other character device. Processed output and
//   processed input (mode bit 1) are the terminal's OPOST and ISIG flags.
// - Code pages: the character set of the LC_CTYPE locale, UTF-8 where that
//   is C, POSIX or ASCII; the same for the console, ANSI and OEM code page.
// - Locale names: from the LC_TIME locale alone; the C and POSIX locales
//   give none.
// - Error numbers of failed writes, as Windows reports the same failure:
//     EACCES, EPERM 5    EBADF 6      EINVAL 87     ENOSPC, EDQUOT 112
//     EFBIG 223          EPIPE 232    EIO 1117      any other 31
// - Error mode: kept as a value only. Beep: BEL to /dev/tty.
#include <errno.h>
#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "runtime/charset.h"
#include "runtime/os.h"
#include "runtime/unicode_upper_case.h"

extern "C" char __executable_start;  // set by the linker

namespace rtl {
namespace {

constexpr std::uint32_t kProcessedModeBit = 0x0001;

std::uint32_t WindowsErrorOf(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
      return 5;  // ERROR_ACCESS_DENIED
    case EBADF:
      return 6;  // ERROR_INVALID_HANDLE
    case EINVAL:
      return 87;  // ERROR_INVALID_PARAMETER
    case ENOSPC:
    case EDQUOT:
      return 112;  // ERROR_DISK_FULL
    case EFBIG:
      return 223;  // ERROR_FILE_TOO_LARGE
    case EPIPE:
      return 232;  // ERROR_NO_DATA: the pipe is being closed
    case EIO:
      return 1117;  // ERROR_IO_DEVICE
    default:
      return 31;  // ERROR_GEN_FAILURE
  }
}

// The locale name that setlocale(category, "") takes from the environment:
// LC_ALL, the category's own variable, LANG, the first that is set and not
// empty; "C" where none is.
class LocaleEnvironment {
 public:
  const char* NameOf(const char* categoryVariable) const {
    if (IsSet(all_)) return all_;
    const char* own = getenv(categoryVariable);
    if (IsSet(own)) return own;
    const char* lang = getenv("LANG");
    return IsSet(lang) ? lang : "C";
  }

 private:
  static bool IsSet(const char* value) { return value != nullptr && value[0] != '\0'; }
  const char* all_ = getenv("LC_ALL");
};

// The names of the locales that the C library has built in and never loads.
bool IsBuiltInLocaleName(const char* name) {
  return std::strcmp(name, "C") == 0 || std::strcmp(name, "POSIX") == 0;
}

// A locale without names of its own: none at all, a built-in one, or a
// variant of C such as C.UTF-8.
bool IsCLocale(const char* name) {
  return name == nullptr || IsBuiltInLocaleName(name) || std::strncmp(name, "C.", 2) == 0;
}

// The time separator of a strftime time format: the character between the
// hours and the minutes; ":" for %T, %R and anything that cannot be told.
char16_t SeparatorOfTimeFormat(std::string_view format) {
  for (size_t i = 0; i + 1 < format.size(); ++i) {
    if (format[i] != '%') continue;
    char c = format[i + 1];
    if (c == 'T' || c == 'R') return u':';
    if ((c == 'H' || c == 'I' || c == 'k' || c == 'l') && i + 4 < format.size() &&
        format[i + 2] != '%' && static_cast<unsigned char>(format[i + 2]) < 0x80 &&
        format[i + 3] == '%' && format[i + 4] == 'M')
      return static_cast<char16_t>(format[i + 2]);
    ++i;
  }
  return u':';
}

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
    // A reader that has gone away is an error of the write, not a signal.
    signal(SIGPIPE, SIG_IGN);

    // The C and POSIX locales have no names (and need no loading).
    LocaleEnvironment environment;
    const char* time =
        IsBuiltInLocaleName(environment.NameOf("LC_TIME")) ? nullptr : setlocale(LC_TIME, "");
    hasLocaleNames_ = !IsCLocale(time);
    if (hasLocaleNames_) {
      timeCodePage_ = CodePageOfCharset(nl_langinfo(_NL_TIME_CODESET));
    }

    // The output's code page is the character set of the LC_CTYPE locale.
    // Loading that locale costs as much as all the rest of a run, so it is
    // loaded only where its character set is not known without: the C and
    // POSIX locales have none of their own, and a locale already loaded for
    // LC_TIME under the same name has the one of its LC_TIME data (a
    // compiled locale has one character set for all its categories).
    std::uint32_t codePage;
    const char* ctypeName = environment.NameOf("LC_CTYPE");
    if (IsBuiltInLocaleName(ctypeName)) {
      codePage = kCodePageUtf8;
    } else if (hasLocaleNames_ && std::strcmp(ctypeName, time) == 0) {
      codePage = timeCodePage_;
    } else {
      const char* ctype = setlocale(LC_CTYPE, "");
      codePage = IsCLocale(ctype) ? kCodePageUtf8 : CodePageOfCharset(nl_langinfo(CODESET));
    }
    codePage_ = codePage == kCodePageAscii ? kCodePageUtf8 : codePage;
  }

  Text ProgramPath() override {
    // Most paths fit on the stack; a longer one is read whole on the heap.
    char onStack[512];
    ssize_t length = readlink("/proc/self/exe", onStack, sizeof onStack);
    if (length >= 0 && static_cast<size_t>(length) < sizeof onStack)
      return DecodeText(codePage_, std::string_view(onStack, static_cast<size_t>(length)));
    std::string path;
    for (size_t size = 2 * sizeof onStack;; size *= 2) {
      path.resize(size);
      ssize_t n = readlink("/proc/self/exe", &path[0], size);
      if (n < 0) {
        path = argc_ > 0 && argv_[0] != nullptr ? argv_[0] : "";
        break;
      }
      if (static_cast<size_t>(n) < size) {
        path.resize(static_cast<size_t>(n));
        break;
      }
    }
    return DecodeText(codePage_, path);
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
    termios t;
    int fd = Descriptor(handle);
    // tcgetattr fails for anything but a terminal: no isatty first.
    if (fd < 0 || tcgetattr(fd, &t) != 0) return false;
    bool on = handle == StdHandle::Input ? (t.c_lflag & ISIG) != 0 : (t.c_oflag & OPOST) != 0;
    mode = on ? kProcessedModeBit : 0;
    return true;
  }

  bool SetConsoleMode(StdHandle handle, std::uint32_t mode) override {
    termios t;
    int fd = Descriptor(handle);
    if (fd < 0 || tcgetattr(fd, &t) != 0) return false;
    bool want = (mode & kProcessedModeBit) != 0;
    auto& flags = handle == StdHandle::Input ? t.c_lflag : t.c_oflag;
    // ISIG and OPOST happen to share a value on Linux.
    auto bit = handle == StdHandle::Input ? ISIG : OPOST;  // NOLINT(bugprone-branch-clone)
    // Only a change is applied: a background job that sets terminal modes
    // is stopped by the system.
    if (((flags & bit) != 0) == want) return true;
    if (want)
      flags |= bit;
    else
      flags &= ~bit;
    return tcsetattr(fd, TCSANOW, &t) == 0;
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

  std::uint32_t WriteFile(StdHandle handle, const char* data, std::size_t size) override {
    int fd = Descriptor(handle);
    if (fd < 0) return 6;  // ERROR_INVALID_HANDLE
    while (size > 0) {
      ssize_t n = write(fd, data, size);
      if (n > 0) {
        data += n;
        size -= static_cast<size_t>(n);
      } else if (n < 0 && errno == EINTR) {
        continue;
      } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        pollfd p = {fd, POLLOUT, 0};
        poll(&p, 1, -1);
      } else {
        return WindowsErrorOf(n < 0 ? errno : EIO);
      }
    }
    return 0;
  }

  std::uint32_t SetErrorMode(std::uint32_t mode) override {
    std::uint32_t previous = errorMode_;
    errorMode_ = mode;
    return previous;
  }

  void MessageBeep() override {
    int fd = open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return;
    ssize_t ignored = write(fd, "\a", 1);
    (void)ignored;
    close(fd);
  }

  SystemTime GetLocalTime() override {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    time_t seconds = now.tv_sec;
    localtime_r(&seconds, &local);
    SystemTime t;
    t.year = local.tm_year + 1900;
    t.month = local.tm_mon + 1;
    t.dayOfWeek = local.tm_wday;
    t.day = local.tm_mday;
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
    t.second = local.tm_sec > 59 ? 59 : local.tm_sec;  // no leap second
    t.milliseconds = static_cast<int>(now.tv_nsec / 1000000);
    return t;
  }

  bool GetLocaleInfo(LocaleItem item, int index, Text& out) override {
    if (!hasLocaleNames_) return false;
    nl_item what;
    switch (item) {
      case LocaleItem::ShortDayName:
        if (index < 1 || index > 7) return false;
        what = ABDAY_1 + index % 7;  // ABDAY_1 is Sunday
        break;
      case LocaleItem::ShortMonthName:
        if (index < 1 || index > 12) return false;
        what = ABMON_1 + (index - 1);
        break;
      case LocaleItem::LongMonthName:
        if (index < 1 || index > 12) return false;
        what = ALTMON_1 + (index - 1);  // the name that stands alone
        break;
      case LocaleItem::TimeSeparator:
        out.assign(1, SeparatorOfTimeFormat(nl_langinfo(T_FMT)));
        return true;
      default:
        return false;
    }
    DecodeTextInto(timeCodePage_, nl_langinfo(what), out);
    return true;
  }

  void UpperCase(Text& text) override {
    for (char16_t& unit : text) unit = UpperCaseUnit(unit);
  }

 private:
  int Descriptor(StdHandle handle) const {
    int fd = handle == StdHandle::Input ? 0 : handle == StdHandle::Output ? 1 : 2;
    return usable_[fd] ? fd : -1;
  }

  int argc_;
  char** argv_;
  bool usable_[3] = {false, false, false};
  std::uint32_t codePage_ = kCodePageUtf8;
  std::uint32_t timeCodePage_ = kCodePageUtf8;
  bool hasLocaleNames_ = false;
  std::uint32_t errorMode_ = 0;
};

}  // namespace

Os& SystemOs(int argc, char** argv) {
  // Made once, by main, and never destroyed (it holds nothing to release):
  // no guard for a function-local static and no destructor to register.
  static PosixOs* os = nullptr;
  if (os == nullptr) {
    alignas(PosixOs) static unsigned char storage[sizeof(PosixOs)];
    os = new (storage) PosixOs(argc, argv);
  }
  return *os;
}

}  // namespace rtl
