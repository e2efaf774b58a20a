// A fake operating system for the tests: every input is a field to set,
// every effect is recorded, and writes can be made to fail.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/os.h"

namespace jetzt_testing {

class FakeOs : public rtl::Os {
 public:
  // --- Inputs -------------------------------------------------------------
  rtl::Text programPath = u"C:\\Tools\\tool.exe";
  rtl::Text pathDelimiters = u"\\:";
  std::vector<rtl::Text> arguments;
  // Console mode of each standard handle; none where it is no console.
  std::optional<std::uint32_t> consoleMode[3];
  rtl::FileKind fileKind[3] = {rtl::FileKind::Disk, rtl::FileKind::Disk, rtl::FileKind::Disk};
  std::uint32_t consoleCP = 850;
  std::uint32_t acp = 1252;
  std::uint32_t oemcp = 850;
  rtl::SystemTime time{2025, 9, 1, 1, 9, 5, 7, 480};
  // Locale texts by item and index; a missing entry is a failed call.
  std::map<std::pair<rtl::LocaleItem, int>, rtl::Text> locale;
  std::uint32_t errorMode = 0;
  // Write failures: the n-th WriteFile call of the run (counting from 1,
  // every handle) fails, or every call on standard output does.
  int failWriteNumber = 0;
  bool failAllOutputWrites = false;
  rtl::ErrorNumber failError = rtl::kErrorDiskFull;
  // What closing standard output reports (0: success).
  rtl::ErrorNumber closeError = 0;
  bool clockFails = false;

  // --- Records ------------------------------------------------------------
  std::string written[3];                 // bytes that arrived, per handle
  std::vector<std::string> outputWrites;  // each successful write to stdout
  std::vector<std::string> events;        // beeps, writes, mode changes, in order
  int writeCalls = 0;
  int startups = 0;

  // Sets the de_DE names a Windows locale gives ("Mo." ... "Januar").
  void UseGermanWindowsLocale();

  // --- rtl::Os ------------------------------------------------------------
  void Startup() override { ++startups; }
  rtl::Text ProgramPath() override { return programPath; }
  rtl::TextView PathDelimiters() const override { return pathDelimiters; }
  int ArgumentCount() override { return static_cast<int>(arguments.size()); }
  rtl::Text Argument(int index) override;
  std::uintptr_t CodeOffset(const void*) const override { return 0x1234; }
  bool GetConsoleMode(rtl::StdHandle handle, std::uint32_t& mode) override;
  bool SetConsoleMode(rtl::StdHandle handle, std::uint32_t mode) override;
  rtl::FileKind GetFileType(rtl::StdHandle handle) override;
  std::uint32_t GetConsoleOutputCP() override { return consoleCP; }
  std::uint32_t GetACP() override { return acp; }
  std::uint32_t GetOEMCP() override { return oemcp; }
  std::string Encode(std::uint32_t codePage, rtl::TextView text) override;
  rtl::ErrorNumber WriteFile(rtl::StdHandle handle, const char* data, std::size_t size) override;
  rtl::ErrorNumber CloseHandle(rtl::StdHandle handle) override;
  std::uint32_t SetErrorMode(std::uint32_t mode) override;
  void MessageBeep() override { events.emplace_back("beep"); }
  bool GetLocalTime(rtl::SystemTime& now) override;
  bool GetLocaleInfo(rtl::LocaleItem item, int index, rtl::Text& out) override;
  void UpperCase(rtl::Text& text) override;

  int clockReadings = 0;
};

// Bytes of a UTF-16 text in UTF-8, for comparing with what was written.
std::string Utf8(rtl::TextView text);

}  // namespace jetzt_testing
