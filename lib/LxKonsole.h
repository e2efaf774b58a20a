// The console module: processed console modes at start-up, the program's
// only way to write text, and the program header.
#pragma once

#include "runtime/os.h"
#include "runtime/std_output.h"
#include "runtime/text.h"

namespace LxKonsole {

// Start-up: switches a console's standard output to processed output and
// its standard input to processed input; anything else is left alone.
void SetProcessedModes(rtl::Os& os);

// Writes a text to the stream, with no line end. Throws rtl::EInOutError
// when the output fails.
void ConsoleWrite(rtl::StdOutputStream& out, rtl::TextView text);

// Writes a text and CR LF in one write. Throws rtl::EInOutError.
void ConsoleWriteLn(rtl::StdOutputStream& out, rtl::TextView text);

// The three header lines: program name with version and build tag, the
// notice ending in Years, and the contact line.
void ShowProgramInfo(rtl::StdOutputStream& out, rtl::TextView programFileName, rtl::TextView Years,
                     rtl::TextView Version);

// Of the running process (lib/process_facade.cc): the module's start-up on
// its system, and the writes and the header on its standard output.
void Initialize();
void ConsoleWrite(rtl::TextView text);
void ConsoleWriteLn(rtl::TextView text);
void ShowProgramInfo(rtl::TextView Years, rtl::TextView Version);

}  // namespace LxKonsole
