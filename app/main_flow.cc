/*
 * Carries out one run: it sets the error mode, writes the header, and shows date and time unless
 * the parameter check has already written help. SavedErrorMode links MainFlow, which fills it,
 * with RestoreErrorMode, which reads it at exit.
 */
#include "app/main_flow.h"

#include <new>

#include "app/parameter_check.h"
#include "app/show_date_time.h"
#include "build_settings.h"
#include "lib/LxKonsole.h"
#include "runtime/exceptions.h"
#include "runtime/local_time.h"
#include "runtime/program_file_name.h"

namespace jetzt {
namespace {

constexpr char16_t kYears[] = JETZT_YEARS;
// Adjacent literals are joined at compile time, so JETZT_VERSION must itself be a string literal.
constexpr char16_t kVersion[] = u"V" JETZT_VERSION;

// The error mode in force when the main flow began.
std::uint32_t SavedErrorMode = 0;

void ReportException(rtl::Os& os, rtl::StdOutputStream& out, rtl::TextView className,
                     rtl::TextView message) {
  // Beeps first, since either write below may throw and end the report.
  os.MessageBeep();
  LxKonsole::ConsoleWriteLn(out, u"");
  LxKonsole::ConsoleWriteLn(out, rtl::Text(className) + u": " + rtl::Text(message));
}

}  // namespace

void RestoreErrorMode(rtl::Os& os) { os.SetErrorMode(SavedErrorMode); }

void ShowHeader(rtl::Os& os, rtl::StdOutputStream& out) {
  LxKonsole::ConsoleWriteLn(out, u"");
  LxKonsole::ShowProgramInfo(out, rtl::ProgramFileName(os), kYears, kVersion);
  LxKonsole::ConsoleWriteLn(out, u"");
}

int MainFlow(rtl::Os& os, const rtl::TFormatSettings& settings, rtl::StdOutputStream& out,
             rtl::ExitProcedures& exitProcedures) {
  try {
    SavedErrorMode = os.SetErrorMode(rtl::kErrorModeFailCriticalErrors);
    // Registered after the old mode is saved and before the first output, so a failing header
    // still gets the mode restored.
    exitProcedures.Add(RestoreErrorMode);
    ShowHeader(os, out);
    if (CheckParameters(os, out)) ShowDateTime(out, rtl::LocalTime(os), settings);
    return 0;
  } catch (const rtl::Exception& e) {
    ReportException(os, out, e.ClassName(), e.Message());
  } catch (const std::bad_alloc&) {
    // std::bad_alloc has no ClassName, so this object supplies the name and message for the
    // report.
    rtl::EOutOfMemory e;
    ReportException(os, out, e.ClassName(), e.Message());
  }
  // A reported failure is still a failure of the run.
  return 1;
}

}  // namespace jetzt
