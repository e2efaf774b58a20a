// The contract's harness on Windows (under Wine in the cross builds):
// standard output is led by SetStdHandle.
#include "testing/os_harness.h"

#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>

namespace jetzt_testing {
namespace {

// Holds one redirection at a time: each LeadOutputTo needs its Restore before the next, or saved_,
// reader_ and file_ are overwritten.
class Win32Harness final : public OsHarness {
 public:
  rtl::Os& System() override { return os_; }

  void LeadOutputTo(OutputTarget target) override {
    std::fflush(stdout);
    saved_ = GetStdHandle(STD_OUTPUT_HANDLE);
    HANDLE output = nullptr;
    SECURITY_ATTRIBUTES plain = {sizeof plain, nullptr, FALSE};
    switch (target) {
      case OutputTarget::Closed: {
        // A handle that was valid once: closed, it stands for nothing.
        HANDLE read = nullptr;
        CreatePipe(&read, &output, &plain, 0);
        CloseHandle(read);
        // file_ stays null here, so Restore does not close this handle a second time.
        CloseHandle(output);
        break;
      }
      case OutputTarget::File: {
        wchar_t directory[MAX_PATH];
        wchar_t name[MAX_PATH];
        GetTempPathW(MAX_PATH, directory);
        GetTempFileNameW(directory, L"osc", 0, name);
        // GetTempFileNameW has already created the file, hence CREATE_ALWAYS. Read access lets
        // Received use the same handle, and closing it in Restore deletes the file.
        output = CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                             CREATE_ALWAYS, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        file_ = output;
        break;
      }
      case OutputTarget::Pipe:
        CreatePipe(&reader_, &output, &plain, 0);
        // The write end is kept only for Restore to close; Received looks at reader_ first.
        file_ = output;
        break;
      case OutputTarget::PipeWithoutReader: {
        HANDLE read = nullptr;
        CreatePipe(&read, &output, &plain, 0);
        CloseHandle(read);
        file_ = output;
        break;
      }
    }
    SetStdHandle(STD_OUTPUT_HANDLE, output);
    os_.Startup();
  }

  std::string Received() override {
    std::string bytes;
    char buffer[256];
    DWORD n = 0;
    if (reader_ != nullptr) {
      DWORD available = 0;
      // The write end is still open in this process, so ReadFile on an empty pipe would block; the
      // peek ends the loop instead. With 600 bytes waiting, the reads give 256, 256 and 88. Bytes
      // read are gone from the pipe, so a second call returns only newer ones.
      while (PeekNamedPipe(reader_, nullptr, 0, nullptr, &available, nullptr) && available > 0 &&
             ReadFile(reader_, buffer, sizeof buffer, &n, nullptr) && n > 0)
        bytes.append(buffer, n);
    } else if (file_ != nullptr) {
      // Writer and reader share this handle's position: rewinding gives the whole file on each
      // call, and reading to the end leaves later writes appending.
      SetFilePointer(file_, 0, nullptr, FILE_BEGIN);
      while (ReadFile(file_, buffer, sizeof buffer, &n, nullptr) && n > 0) bytes.append(buffer, n);
    }
    return bytes;
  }

  void Restore() override {
    SetStdHandle(STD_OUTPUT_HANDLE, saved_);
    if (reader_ != nullptr) CloseHandle(reader_);
    if (file_ != nullptr) CloseHandle(file_);
    reader_ = nullptr;
    file_ = nullptr;
    os_.Startup();
  }

 private:
  rtl::Os& os_ = rtl::SystemOs(0, nullptr);
  HANDLE saved_ = nullptr;
  HANDLE reader_ = nullptr;
  HANDLE file_ = nullptr;
};

}  // namespace

std::unique_ptr<OsHarness> GermanSystemHarness() { return nullptr; }

std::unique_ptr<OsHarness> SystemHarness() { return std::make_unique<Win32Harness>(); }

}  // namespace jetzt_testing
