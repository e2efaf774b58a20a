#include "runtime/process.h"

#include <cstdlib>
#include <exception>
#include <new>
#include <stdexcept>
#include <string>

#include "runtime/exceptions.h"
#include "runtime/program_file_name.h"

namespace rtl {
namespace {

struct ProcessState {
  explicit ProcessState(Os& os) : os(os), stdOut(os) {}
  Os& os;
  TFormatSettings formatSettings;
  StdOutputStream stdOut;
  ExitProcedures exitProcedures;
};

ProcessState* g_state = nullptr;

constexpr std::size_t kExitProcRoom = 8;

// The last-resort report where even its text cannot be made.
constexpr char kFixedReport[] = "Exception\r\n\r\n";

Text HexDigits(std::uintptr_t value) {
  static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  Text out(8, u'0');
  for (int i = 7; i >= 0; --i) {
    out[static_cast<size_t>(i)] = kDigits[value & 0xF];
    value >>= 4;
  }
  return out;
}

void WriteToStdError(Os& os, TextView text) {
  std::string bytes = os.Encode(os.GetOEMCP(), text);
  os.WriteFile(StdHandle::Error, bytes.data(), bytes.size());
}

// Reports what left the main flow on standard error. Nothing it does may
// fail in turn: where even that runs out of memory, a fixed text goes out.
// Called from inside a handler: the exception in flight is the one reported.
void LastResort() {
  Os& os = g_state->os;
  g_state->stdOut.Flush();
  try {
    Text className = u"Exception";
    Text message;
    std::uintptr_t offset = 0;
    try {
      // cppcheck-suppress rethrowNoCurrentException ; called from a handler
      throw;
    } catch (const Exception& e) {
      className = e.ClassName();
      message = e.Message();
      offset = e.Address() != nullptr ? os.CodeOffset(e.Address()) : 0;
    } catch (const std::bad_alloc&) {
      EOutOfMemory e;
      className = e.ClassName();
      message = e.Message();
    } catch (...) {
    }
    WriteToStdError(os, LastResortText(className, ProgramFileName(os), offset, message));
    os.WriteFile(StdHandle::Error, "\r\n", 2);
  } catch (...) {
    os.WriteFile(StdHandle::Error, kFixedReport, sizeof kFixedReport - 1);
  }
}

// Where the C++ runtime gives up by itself (an exception it has no memory
// to make, or one where none may pass), the process ends here instead of
// in an abort with a core dump: a fixed report, exit status 1.
[[noreturn]] void Terminate() {
  if (g_state != nullptr) {
    g_state->os.WriteFile(StdHandle::Error, kFixedReport, sizeof kFixedReport - 1);
  }
  std::_Exit(1);
}

// Process end: exit procedures, modules' shut-down, the stream's last
// write and its close.
int EndProcess(const Module* modules, std::size_t started, int exitStatus) {
  g_state->exitProcedures.RunNewestFirst();
  while (started > 0) {
    --started;
    if (modules[started].Finalize != nullptr) modules[started].Finalize();
  }
  // A lost last write, or an error that the system reports only at close,
  // is reported, so that no failure passes for success.
  if (ErrorNumber error = g_state->stdOut.Close()) {
    try {
      Text line = u"EInOutError: " + InOutErrorMessage(error) + u"\r\n";
      WriteToStdError(g_state->os, line);
    } catch (...) {
      static constexpr char kFixed[] = "EInOutError\r\n";
      g_state->os.WriteFile(StdHandle::Error, kFixed, sizeof kFixed - 1);
    }
    exitStatus = 1;
  }
  return exitStatus;
}

[[noreturn]] void ThrowUsedOutsideRun(const char* accessor) {
  throw std::logic_error(std::string(accessor) +
                         " used outside a run of rtl::RunProcess, which owns the system's state");
}

// Ends the process: the exception cannot leave this function, so
// std::terminate runs with it in flight, and the C++ runtime's handler in
// the tests shows its message (the program's own handler aborts). No
// handler on the way can take it for a failure of the run and go on.
// NOLINTNEXTLINE(bugprone-exception-escape): it ends the process on purpose
[[noreturn]] void EndUsedOutsideRun(const char* accessor) noexcept {
  // cppcheck-suppress throwInNoexceptFunction ; the same
  ThrowUsedOutsideRun(accessor);
}

// The state of the run, for an accessor: outside a run there is none, and
// the accessor's caller is a fault.
ProcessState& StateFor(const char* accessor) {
  if (g_state == nullptr) EndUsedOutsideRun(accessor);
  return *g_state;
}

}  // namespace

Os& Platform() { return StateFor("rtl::Platform()").os; }
TFormatSettings& FormatSettings() { return StateFor("rtl::FormatSettings()").formatSettings; }
StdOutputStream& StdOut() { return StateFor("rtl::StdOut()").stdOut; }
void AddExitProc(ExitProc proc) { StateFor("rtl::AddExitProc()").exitProcedures.Add(proc); }

bool InRun() { return g_state != nullptr; }

Text LastResortText(TextView className, TextView moduleName, std::uintptr_t offset,
                    TextView message) {
  bool addStop = !message.empty() && message.back() != u'.';
  Text text = Format(u"Exception %s in Modul %s bei %s.\r\n%s%s\r\n",
                     {className, moduleName, HexDigits(offset), message, addStop ? u"." : u""});
  if (text.size() > 1023) text.resize(1023);
  return text;
}

int RunProcess(Os& os, const Module* modules, std::size_t moduleCount, MainFlow mainFlow) {
  // The runtime's own start-up comes first: the system's handles and
  // locale, then the format settings filled from that locale.
  ProcessState state(os);
  g_state = &state;
  std::set_terminate(Terminate);

  std::size_t started = 0;
  int exitStatus;
  try {
    os.Startup();
    // Room for the exit procedures: registering one must not fail for want
    // of memory, or it would not run at the end.
    state.exitProcedures.Reserve(kExitProcRoom);
    FillFormatSettings(os, state.formatSettings);
    for (; started < moduleCount; ++started) {
      if (modules[started].Initialize != nullptr) modules[started].Initialize();
    }
    exitStatus = mainFlow(os, state.formatSettings, state.stdOut, state.exitProcedures);
  } catch (...) {
    LastResort();
    exitStatus = 1;
  }
  exitStatus = EndProcess(modules, started, exitStatus);
  g_state = nullptr;
  return exitStatus;
}

}  // namespace rtl
