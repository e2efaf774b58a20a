#include "app/jetzt.h"

#include <cstdint>
#include <new>

#include "app/parameter_check.h"
#include "app/show_date_time.h"
#include "build_settings.h"
#include "lib/LxConst.h"
#include "lib/LxKonsole.h"
#include "runtime/exceptions.h"
#include "runtime/os.h"
#include "runtime/process.h"

namespace jetzt {
namespace {

constexpr char16_t kYears[] = JETZT_YEARS;
constexpr char16_t kVersion[] = u"V" JETZT_VERSION;

std::uint32_t SavedErrorMode = 0;

// Start-up order of the program's modules, after the runtime's own.
constexpr rtl::Module kModules[] = {
    {LxConst::Initialize, nullptr},
    {LxKonsole::Initialize, nullptr},
};

void ReportException(rtl::TextView className, rtl::TextView message) {
  rtl::Platform().MessageBeep();
  LxKonsole::ConsoleWriteLn(u"");
  LxKonsole::ConsoleWriteLn(rtl::Text(className) + u": " + rtl::Text(message));
}

// Exit procedure: puts back the error mode of the start.
void RestoreErrorMode() { rtl::Platform().SetErrorMode(SavedErrorMode); }

// Prints the header framed by two empty lines.
void ShowHeader() {
  LxKonsole::ConsoleWriteLn(u"");
  LxKonsole::ShowProgramInfo(kYears, kVersion);
  LxKonsole::ConsoleWriteLn(u"");
}

// The main flow: header, parameter check, date and time, with one handler
// that reports a failure on standard output.
int MainFlow() {
  try {
    SavedErrorMode = rtl::Platform().SetErrorMode(rtl::kErrorModeFailCriticalErrors);
    rtl::AddExitProc(RestoreErrorMode);
    ShowHeader();
    if (CheckParameters()) ShowDateTime();
    return 0;
  } catch (const rtl::Exception& e) {
    ReportException(e.ClassName(), e.Message());
  } catch (const std::bad_alloc&) {
    rtl::EOutOfMemory e;
    ReportException(e.ClassName(), e.Message());
  }
  // A reported failure is still a failure of the run.
  return 1;
}

}  // namespace

int Run(rtl::Os& os) {
  return rtl::RunProcess(os, kModules, sizeof kModules / sizeof kModules[0], MainFlow);
}

}  // namespace jetzt
