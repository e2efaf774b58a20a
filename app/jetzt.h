// The program: its modules in start-up order and its main flow.
#pragma once

namespace rtl {
class Os;
}

namespace jetzt {

// Runs the whole program on the given system; returns the exit status.
int Run(rtl::Os& os);

}  // namespace jetzt
