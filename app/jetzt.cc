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
#include "runtime/std_output.h"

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

void ReportException(rtl::Os& os, rtl::StdOutputStream& out, rtl::TextView className,
                     rtl::TextView message) {
  os.MessageBeep();
  LxKonsole::ConsoleWriteLn(out, u"");
  LxKonsole::ConsoleWriteLn(out, rtl::Text(className) + u": " + rtl::Text(message));
}

// Exit procedure: puts back the error mode of the start.
void RestoreErrorMode() { rtl::Platform().SetErrorMode(SavedErrorMode); }

// Prints the header framed by two empty lines.
void ShowHeader(rtl::Os& os, rtl::StdOutputStream& out) {
  LxKonsole::ConsoleWriteLn(out, u"");
  LxKonsole::ShowProgramInfo(out, rtl::ProgramFileName(os), kYears, kVersion);
  LxKonsole::ConsoleWriteLn(out, u"");
}

// The main flow: header, parameter check, date and time, with one handler
// that reports a failure on out.
int MainFlow(rtl::Os& os, rtl::StdOutputStream& out) {
  try {
    SavedErrorMode = os.SetErrorMode(rtl::kErrorModeFailCriticalErrors);
    rtl::AddExitProc(RestoreErrorMode);
    ShowHeader(os, out);
    if (CheckParameters()) ShowDateTime();
    return 0;
  } catch (const rtl::Exception& e) {
    ReportException(os, out, e.ClassName(), e.Message());
  } catch (const std::bad_alloc&) {
    rtl::EOutOfMemory e;
    ReportException(os, out, e.ClassName(), e.Message());
  }
  // A reported failure is still a failure of the run.
  return 1;
}

}  // namespace

int Run(rtl::Os& os) {
  // The stream exists once the runtime has started, so the main flow takes
  // it from there; everything below is handed what it works on.
  auto mainFlow = [&os] { return MainFlow(os, rtl::StdOut()); };
  return rtl::RunProcess(os, kModules, sizeof kModules / sizeof kModules[0], mainFlow);
}

}  // namespace jetzt
