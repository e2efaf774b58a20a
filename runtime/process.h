// The life of a process: the runtime's start-up, the modules' start-up in
// a fixed order, the main flow, the last-resort handling of an exception
// that leaves it, and the process end (exit procedures newest first, the
// modules' shut-down in reverse order, the standard-output stream written
// out). Also the process-wide state that the modules share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "runtime/format_settings.h"
#include "runtime/os.h"
#include "runtime/std_output.h"
#include "runtime/text.h"

namespace rtl {

// Start-up and shut-down code of one module; either may be null.
struct Module {
  void (*Initialize)();
  void (*Finalize)();
};

using ExitProc = void (*)();
// The main flow: a function or any other callable that returns the exit
// status, borrowed for the run. Lighter than std::function, whose type
// information adds relocations to every start-up (docs/performance.md).
class MainFlow {
 public:
  // cppcheck-suppress noExplicitConstructor ; takes a function as it is
  MainFlow(int (*function)()) : function_(function) {}
  template <typename F, typename = std::enable_if_t<!std::is_convertible_v<F&, int (*)()>>>
  // cppcheck-suppress noExplicitConstructor ; takes a callable as it is
  MainFlow(F& callable)
      : object_(const_cast<void*>(static_cast<const void*>(&callable))), call_(&Call<F>) {}

  int operator()() const { return function_ != nullptr ? function_() : call_(object_); }

 private:
  template <typename F>
  static int Call(void* object) {
    return (*static_cast<F*>(object))();
  }

  int (*function_)() = nullptr;
  void* object_ = nullptr;
  int (*call_)(void*) = nullptr;
};

// Runs the whole life of a process and returns its exit status. The
// modules start in the order given; mainFlow returns the exit status.
int RunProcess(Os& os, const Module* modules, std::size_t moduleCount, const MainFlow& mainFlow);

// Process-wide state, valid from the runtime's start-up to the process end.
// The modules' start-up and exit procedures take no arguments, so they and
// the routines that the program's interfaces prescribe without arguments
// reach the state here and pass it on to the code that does the work.
Os& Platform();
TFormatSettings& FormatSettings();
StdOutputStream& StdOut();

// Registers a procedure to run once at process end, the newest first.
void AddExitProc(ExitProc proc);

// The program's own file name: its full path less the directories.
Text ProgramFileName(Os& os);
Text ProgramFileName();  // of Platform()

// The last-resort report for an exception that left the main flow, before
// conversion: two lines, cut to 1023 characters.
Text LastResortText(TextView className, TextView moduleName, std::uintptr_t offset,
                    TextView message);

}  // namespace rtl
