// The console module: processed console modes at start-up, the program's
// only way to write text, and the program header.
#pragma once

#include "runtime/text.h"

namespace rtl {
class Os;
class StdOutputStream;
}  // namespace rtl

namespace LxKonsole {

// Start-up: switches a console's standard output to processed output and
// its standard input to processed input; anything else is left alone.
void SetProcessedModes(rtl::Os& os);
void Initialize();  // of the running process's system

// Writes a text to the stream, with no line end. Throws rtl::EInOutError
// when the output fails.
void ConsoleWrite(rtl::StdOutputStream& out, rtl::TextView text);

// Writes a text and CR LF in one write. Throws rtl::EInOutError.
void ConsoleWriteLn(rtl::StdOutputStream& out, rtl::TextView text);

// The same on the process's standard output.
void ConsoleWrite(rtl::TextView text);
void ConsoleWriteLn(rtl::TextView text);

// The three header lines: program name with version and build tag, the
// notice ending in Years, and the contact line.
void ShowProgramInfo(rtl::StdOutputStream& out, rtl::TextView programFileName, rtl::TextView Years,
                     rtl::TextView Version);
void ShowProgramInfo(rtl::TextView Years, rtl::TextView Version);  // of the process

}  // namespace LxKonsole
