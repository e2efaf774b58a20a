// The program on the running process: Run hands the system, the modules and
// the main flow to the runtime, which owns the rest of the run's state and
// hands it down from there.
//
// The routines here are the program's interface as its design names it,
// without arguments: each is one call of the routine that takes what it
// works on, with the parts of the running process. The program itself
// calls only RestoreErrorMode(), as its exit procedure; the others are for
// a caller that has no parts to hand. This file and lib/process_facade.cc
// are the only ones of the program that include runtime/process.h.
#include "app/jetzt.h"
#include "app/main_flow.h"
#include "app/parameter_check.h"
#include "app/show_date_time.h"
#include "lib/LxConst.h"
#include "lib/LxKonsole.h"
#include "runtime/local_time.h"
#include "runtime/process.h"

namespace jetzt {
namespace {

// Start-up order of the program's modules, after the runtime's own.
constexpr rtl::Module kModules[] = {
    {LxConst::Initialize, nullptr},
    {LxKonsole::Initialize, nullptr},
};

}  // namespace

int Run(rtl::Os& os) {
  return rtl::RunProcess(os, kModules, sizeof kModules / sizeof kModules[0], MainFlow);
}

void RestoreErrorMode() { RestoreErrorMode(rtl::Platform()); }

void ShowHeader() { ShowHeader(rtl::Platform(), rtl::StdOut()); }

bool CheckParameters() { return CheckParameters(rtl::Platform(), rtl::StdOut()); }

void ShowHelp(bool WithBeep) { ShowHelp(rtl::Platform(), rtl::StdOut(), WithBeep); }

void ShowDateTime() {
  ShowDateTime(rtl::StdOut(), rtl::LocalTime(rtl::Platform()), rtl::FormatSettings());
}

}  // namespace jetzt
