// The program's path from the auxiliary vector, argv[0] and /proc/self/exe.
// Calls into the system only; what a path means is decided in
// program_path_policy.cc.
#include "runtime/posix/program_path.h"

#include <sys/auxv.h>
#include <sys/stat.h>
#include <unistd.h>

#include "runtime/posix/program_path_policy.h"

extern "C" void _start();  // the program's entry point, from the C start files

namespace rtl {
namespace {

// True where the auxiliary vector describes this program: the system started
// its file, or the dynamic loader, started as a program itself, rewrote the
// vector for the program it loaded (glibc does since 2.28). An older loader
// leaves its own entry point there, and its own path as AT_EXECFN.
// This asks no system call: comparing the files by stat, one of them through
// /proc/self/exe, took about 2 % of a run's wall time (docs/performance.md,
// "Kept for speed").
bool VectorDescribesProgram() {
  return getauxval(AT_ENTRY) == reinterpret_cast<uintptr_t>(&_start);
}

// True where path names the running program's file (a link to it counts).
bool NamesRunningProgram(const char* path) {
  struct stat named;
  struct stat running;
  return stat(path, &named) == 0 && stat("/proc/self/exe", &running) == 0 &&
         named.st_dev == running.st_dev && named.st_ino == running.st_ino;
}

// /proc/self/exe, read into path; empty where it cannot be read (no /proc,
// or a path of more than 4095 bytes, which the system does not report).
void ReadProgramLink(std::string& path) {
  for (size_t size = 256;; size *= 2) {
    path.resize(size);
    ssize_t n = readlink("/proc/self/exe", &path[0], size);
    if (n < 0) {
      path.clear();
      return;
    }
    if (static_cast<size_t>(n) < size) {
      path.resize(static_cast<size_t>(n));
      return;
    }
  }
}

}  // namespace

std::string_view ProgramPathOfProcess(const char* argv0, std::string& storage) {
  // The system gives the string's address as a number.
  const auto* executed =
      reinterpret_cast<const char*>(getauxval(AT_EXECFN));  // NOLINT(performance-no-int-to-ptr)
  if (const char* path = StartedProgramPath(executed, VectorDescribesProgram(), argv0)) return path;
  ReadProgramLink(storage);
  return ProgramPathOfLink(storage, [&storage] { return NamesRunningProgram(storage.c_str()); });
}

}  // namespace rtl
