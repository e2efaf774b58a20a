// The program: its modules in start-up order and its main flow.
#pragma once

#include <cstdint>

namespace rtl {
class Os;
}

namespace jetzt {

// Runs the whole program on the given system; returns the exit status.
int Run(rtl::Os& os);

// The main flow, for the runtime: header, parameter check, date and time,
// with one handler that reports a failure on standard output.
int MainFlow();

// Prints the header framed by two empty lines.
void ShowHeader();

// Exit procedure: puts back the error mode of the start.
void RestoreErrorMode();

}  // namespace jetzt
