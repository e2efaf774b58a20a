// A whole process on the fake operating system, for the tests of what runs
// inside one: the runtime's start-up, the modules, a body as the main flow,
// and the process end.
#pragma once

#include <cstddef>
#include <functional>

#include "runtime/process.h"
#include "testing/fake_os.h"

namespace jetzt_testing {

// Runs body as the main flow of a whole process on the fake: the runtime
// starts (and the modules given), body runs, the process ends. Returns the
// exit status.
int RunInProcess(FakeOs& os, const std::function<int()>& body, const rtl::Module* modules = nullptr,
                 std::size_t moduleCount = 0);

}  // namespace jetzt_testing
