// The Windows error number of a failed call's errno value, as the POSIX
// layer reports its failures.
#pragma once

#include "runtime/os.h"

namespace rtl {

// The Windows error number of a failed write's errno value.
ErrorNumber WindowsErrorOf(int error);

}  // namespace rtl
