// The program's own file name, as the header, the help and the last-resort
// report show it.
#pragma once

#include "runtime/os.h"
#include "runtime/text.h"

namespace rtl {

// The full path of the program as os reports it, less everything up to and
// including the last of its path delimiters.
Text ProgramFileName(Os& os);

}  // namespace rtl
