// The path the running program was started by, on Linux. Used by the
// POSIX system layer alone.
#pragma once

#include <string>
#include <string_view>

namespace rtl {

// The path the system was asked to execute (the auxiliary vector's
// AT_EXECFN), as Windows reports the path a program was started by: a
// symbolic link keeps its own name. Where that names no file of the program
// (a descriptor path, as for fexecve, or the path of a dynamic loader that,
// started as the program, left the vector describing itself), the program's
// path as the loader knows it (argv[0], which the loader sets when it is
// started so); without one, /proc/self/exe, read into storage; where that
// cannot be read, the program's built-in name.
std::string_view ProgramPathOfProcess(const char* argv0, std::string& storage);

}  // namespace rtl
