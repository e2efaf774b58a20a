// The console module: processed console modes at start-up, the program's
// only way to write text, and the program header.
#pragma once

#include "runtime/text.h"

namespace LxKonsole {

// Start-up: switches a console's standard output to processed output and
// its standard input to processed input; anything else is left alone.
void Initialize();

// Writes a text to standard output, with no line end. Throws
// rtl::EInOutError when the output fails.
void ConsoleWrite(rtl::TextView text);

// Writes a text and CR LF in one write. Throws rtl::EInOutError.
void ConsoleWriteLn(rtl::TextView text);

// The three header lines: program name with version and build tag, the
// notice ending in Years, and the contact line.
void ShowProgramInfo(rtl::TextView Years, rtl::TextView Version);

}  // namespace LxKonsole
