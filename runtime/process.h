// The life of a process: the runtime's start-up, the modules' start-up in
// a fixed order, the main flow, the last-resort handling of an exception
// that leaves it, and the process end (exit procedures newest first, the
// modules' shut-down in reverse order, the standard-output stream written
// out). Also the process-wide state that the modules share.
#pragma once

#include <cstddef>
#include <cstdint>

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

using ExitProc = void (*)();
using MainFlow = int (*)();

// Runs the whole life of a process and returns its exit status. The
// modules start in the order given; mainFlow returns the exit status.
int RunProcess(Os& os, const Module* modules, std::size_t moduleCount, MainFlow mainFlow);

// Process-wide state, valid from the runtime's start-up to the process end.
Os& Platform();
TFormatSettings& FormatSettings();
StdOutputStream& StdOut();

// Registers a procedure to run once at process end, the newest first.
void AddExitProc(ExitProc proc);

// The program's own file name: its full path less the directories.
Text ProgramFileName();

// The last-resort report for an exception that left the main flow, before
// conversion: two lines, cut to 1023 characters.
Text LastResortText(TextView className, TextView moduleName, std::uintptr_t offset,
                    TextView message);

}  // namespace rtl
