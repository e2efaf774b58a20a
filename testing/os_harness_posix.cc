// The contract's harness on a POSIX system: standard output is led by
// dup2, and the locale comes from LC_ALL as in a real start.
#include <fcntl.h>
#include <locale.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "testing/os_harness.h"

namespace jetzt_testing {
namespace {

class PosixHarness final : public OsHarness {
 public:
  rtl::Os& System() override { return os_; }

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
    os_.Startup();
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
      if (!savedLocale_.empty())
        setenv("LC_ALL", savedLocale_.c_str(), 1);
      else
        unsetenv("LC_ALL");
      setlocale(LC_ALL, "C");
      localeSet_ = false;
    }
    os_.Startup();
  }

  bool StartWithLocale(const char* name) override {
    // A locale that is not there would silently start as C.
    locale_t probe = newlocale(LC_ALL_MASK, name, nullptr);
    if (probe == nullptr) return false;
    freelocale(probe);
    const char* before = getenv("LC_ALL");
    savedLocale_ = before != nullptr ? before : "";
    localeSet_ = true;
    setenv("LC_ALL", name, 1);
    os_.Startup();
    return true;
  }

 private:
  rtl::Os& os_ = rtl::SystemOs(0, nullptr);
  int saved_ = -1;
  int reader_ = -1;
  bool localeSet_ = false;
  std::string savedLocale_;
};

}  // namespace

std::unique_ptr<OsHarness> SystemHarness() { return std::make_unique<PosixHarness>(); }

}  // namespace jetzt_testing
