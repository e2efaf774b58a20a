// The contract's harness on a POSIX system: standard output is led by
// dup2, and the locale comes from LC_ALL as in a real start. One harness
// starts under the environment's locale, one always under de_DE.UTF-8.
#include "testing/os_harness.h"

#include <fcntl.h>
#include <locale.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <memory>
#include <string>

namespace jetzt_testing {
namespace {

bool LocaleExists(const char* name) {
  locale_t probe = newlocale(LC_ALL_MASK, name, nullptr);
  if (probe == nullptr) return false;
  freelocale(probe);
  return true;
}

class PosixHarness final : public OsHarness {
 public:
  // startLocale: the locale every start of the system is under; null for
  // the environment's.
  explicit PosixHarness(const char* startLocale = nullptr) : startLocale_(startLocale) {
    const char* before = getenv("LC_ALL");
    if (before != nullptr) environmentLocale_ = before;
    missing_ = startLocale_ != nullptr && !LocaleExists(startLocale_);
  }
  ~PosixHarness() override {
    if (startLocale_ == nullptr) return;
    SetLcAll(environmentLocale_);
    setlocale(LC_ALL, "C");
  }
  PosixHarness(const PosixHarness&) = delete;
  PosixHarness& operator=(const PosixHarness&) = delete;

  rtl::Os& System() override { return os_; }
  bool HasGermanNames() const override { return startLocale_ != nullptr && !missing_; }
  const char* MissingLocale() const override { return missing_ ? startLocale_ : nullptr; }

  void LeadOutputTo(OutputTarget target) override {
    fflush(stdout);
    saved_ = dup(1);
    int fds[2];
    switch (target) {
      case OutputTarget::Closed:
        close(1);
        break;
      case OutputTarget::File: {
        char name[] = "/tmp/os_contract_XXXXXX";
        int fd = mkstemp(name);
        unlink(name);
        reader_ = dup(fd);
        dup2(fd, 1);
        close(fd);
        break;
      }
      case OutputTarget::Pipe:
        if (pipe(fds) != 0) break;
        reader_ = fds[0];
        fcntl(reader_, F_SETFL, O_NONBLOCK);
        dup2(fds[1], 1);
        close(fds[1]);
        break;
      case OutputTarget::PipeWithoutReader:
        if (pipe(fds) != 0) break;
        close(fds[0]);
        dup2(fds[1], 1);
        close(fds[1]);
        break;
    }
    Start();
  }

  std::string Received() override {
    std::string bytes;
    if (reader_ < 0) return bytes;
    char buffer[256];
    for (off_t at = 0;;) {
      // A file is read from its start, a pipe as it comes.
      ssize_t n = pread(reader_, buffer, sizeof buffer, at);
      if (n < 0) n = read(reader_, buffer, sizeof buffer);
      if (n <= 0) break;
      bytes.append(buffer, static_cast<size_t>(n));
      at += n;
    }
    return bytes;
  }

  void Restore() override {
    if (saved_ >= 0) {
      dup2(saved_, 1);
      close(saved_);
    }
    saved_ = -1;
    if (reader_ >= 0) close(reader_);
    reader_ = -1;
    if (localeSet_) {
      SetLcAll(savedLocale_);
      setlocale(LC_ALL, "C");
      localeSet_ = false;
    }
    Start();
  }

  bool StartWithLocale(const char* name) override {
    // A locale that is not there would silently start as C.
    if (!LocaleExists(name)) return false;
    const char* before = getenv("LC_ALL");
    savedLocale_ = before != nullptr ? before : "";
    localeSet_ = true;
    setenv("LC_ALL", name, 1);
    os_.Startup();
    return true;
  }

 private:
  void Start() {
    if (startLocale_ != nullptr && !localeSet_) setenv("LC_ALL", startLocale_, 1);
    os_.Startup();
  }
  static void SetLcAll(const std::string& value) {
    if (!value.empty())
      setenv("LC_ALL", value.c_str(), 1);
    else
      unsetenv("LC_ALL");
  }

  rtl::Os& os_ = rtl::SystemOs(0, nullptr);
  const char* startLocale_;
  std::string environmentLocale_;
  bool missing_ = false;
  int saved_ = -1;
  int reader_ = -1;
  bool localeSet_ = false;
  std::string savedLocale_;
};

}  // namespace

std::unique_ptr<OsHarness> SystemHarness() { return std::make_unique<PosixHarness>(); }

std::unique_ptr<OsHarness> GermanSystemHarness() {
  return std::make_unique<PosixHarness>("de_DE.UTF-8");
}

}  // namespace jetzt_testing
