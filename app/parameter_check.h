#pragma once

namespace jetzt {

// Looks at the first switch of the command line. True when the date and
// time are to be shown; false when the help text has been written instead.
bool CheckParameters();

// Writes the help text, after a beep when WithBeep is true.
void ShowHelp(bool WithBeep);

}  // namespace jetzt
