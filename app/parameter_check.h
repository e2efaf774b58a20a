// The parameter check: help text and error line for the switches of the
// command line.
#pragma once

#include "lib/LxParameter.h"

namespace rtl {
class Os;
class StdOutputStream;
}  // namespace rtl

namespace jetzt {

// Looks at the first switch of params. True when the date and time are to
// be shown; false when the help text has been written to out instead. os
// gives the beep and the program's name.
bool CheckParameters(rtl::Os& os, rtl::StdOutputStream& out,
                     const LxParameter::TParamClass& params);

// The same for the switches of the process's command line.
bool CheckParameters();

// Writes the help text, after a beep when WithBeep is true.
void ShowHelp(rtl::Os& os, rtl::StdOutputStream& out, bool WithBeep);
void ShowHelp(bool WithBeep);  // of the process

}  // namespace jetzt
