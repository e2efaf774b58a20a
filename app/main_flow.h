// The main flow of a run and the driver's pieces that it calls: each takes
// what it works on, handed down from rtl::RunProcess.
#pragma once

#include <cstdint>

#include "runtime/exit_procedures.h"
#include "runtime/format_settings.h"
#include "runtime/os.h"
#include "runtime/std_output.h"

namespace jetzt {

// The main flow: error mode set and its restoring registered, header,
// parameter check, date and time, with one handler that reports a failure
// of the Exception family on out. Returns the exit status.
int MainFlow(rtl::Os& os, const rtl::TFormatSettings& settings, rtl::StdOutputStream& out,
             rtl::ExitProcedures& exitProcedures);

// Prints the header framed by two empty lines.
void ShowHeader(rtl::Os& os, rtl::StdOutputStream& out);

// Puts back on os the error mode that was in force when the main flow set
// its own.
void RestoreErrorMode(rtl::Os& os);

// Of the running process (app/process_facade.cc): the same without
// arguments. RestoreErrorMode() is the exit procedure the main flow
// registers.
void ShowHeader();
void RestoreErrorMode();

}  // namespace jetzt
