// The parameter check: help text and error line for the switches of the
// command line.
#pragma once

#include "runtime/os.h"
#include "runtime/std_output.h"

namespace jetzt {

// Classifies the command line of os and looks at its first switch. True
// when the date and time are to be shown; false when the help text has been
// written to out instead. os also gives the beep and the program's name.
bool CheckParameters(rtl::Os& os, rtl::StdOutputStream& out);

// Writes the help text to out, after a beep when WithBeep is true.
void ShowHelp(rtl::Os& os, rtl::StdOutputStream& out, bool WithBeep);

// Of the running process (app/process_facade.cc): the same without the
// system and the stream.
bool CheckParameters();
void ShowHelp(bool WithBeep);

}  // namespace jetzt
