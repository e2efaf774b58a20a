// The life of a process: the runtime's start-up, the modules' start-up in
// a fixed order, the main flow, the last-resort handling of an exception
// that leaves it, and the process end (exit procedures newest first, the
// modules' shut-down in reverse order, the standard-output stream written
// out).
//
// RunProcess owns the system's state for the run (the format settings, the
// stream on standard output, the exit procedures) and hands it, with the
// system, to the main flow, which hands down what each routine uses. The
// accessors below are for what cannot be handed anything: the modules'
// start-up code and the exit procedures take no arguments, and neither do
// the routines that the program's interface names without them. Only one
// file of each layer includes this header (app/process_facade.cc,
// lib/process_facade.cc) and makes those routines one-line calls of the
// ones that take what they use.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/exit_procedures.h"
#include "runtime/format_settings.h"
#include "runtime/os.h"
#include "runtime/std_output.h"
#include "runtime/text.h"

namespace rtl {

// Start-up and shut-down code of one module; either may be null.
struct Module {
  void (*Initialize)();
  void (*Finalize)();
};

// The main flow: handed the system and what the run owns, returns the exit
// status.
using MainFlow = int (*)(Os& os, const TFormatSettings& formatSettings, StdOutputStream& stdOut,
                         ExitProcedures& exitProcedures);

// Runs the whole life of a process and returns its exit status. The
// modules start in the order given.
int RunProcess(Os& os, const Module* modules, std::size_t moduleCount, MainFlow mainFlow);

// The state of the run in progress, from the runtime's start-up to the
// process end. Used outside a run, each ends the process through
// std::terminate with a message that names it.
Os& Platform();
TFormatSettings& FormatSettings();
StdOutputStream& StdOut();
void AddExitProc(ExitProc proc);

// Whether a run is in progress, for a routine that can do without the
// system outside one.
bool InRun();

// The last-resort report for an exception that left the main flow, before
// conversion: two lines, cut to 1023 characters.
Text LastResortText(TextView className, TextView moduleName, std::uintptr_t offset,
                    TextView message);

}  // namespace rtl
