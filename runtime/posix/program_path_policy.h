// What the POSIX layer decides about the program's path without asking the
// system: which path names the program, what the system's marks on a path
// mean, and how its name is shown. Plain values in, plain values out, so
// that a table of cases tests it; posix/program_path.cc makes the calls.
#pragma once

#include <string_view>

#include "runtime/os.h"
#include "runtime/text.h"

namespace rtl {

// The system adds " (deleted)" to the link of a program file removed while
// it runs. A path that ends so may also name a file really so called: only
// the caller can tell, by comparing the files.
bool EndsInDeletedMark(std::string_view path);
std::string_view WithoutDeletedMark(std::string_view path);

// A path that names an open descriptor, not a file: what the system reports
// as the path executed for a program started from a descriptor (fexecve).
// A name after the descriptor ("/dev/fd/3/heute", as execveat reports a name
// relative to a folder's descriptor) names that file.
bool IsDescriptorPath(std::string_view path);

// The path that names the program as it was started: the path the system
// was asked to execute (AT_EXECFN) where the auxiliary vector describes this
// program, else argv[0]. A descriptor path, an empty one and one that ends
// in a folder ("bin/") name nothing.
// Null where neither names it: the caller then asks the system for the file.
const char* StartedProgramPath(const char* executed, bool vectorDescribesProgram,
                               const char* argv0);

// The name the program goes by where the system tells no path of it.
constexpr std::string_view kBuiltInProgramName = "jetzt";

// The program's path from the link /proc/self/exe, empty where that cannot
// be read (no /proc, or a path too long for the system to report): less the
// deleted mark where markedPathNamesProgram() says that the path, mark
// included, names no file of the program; the built-in name where there is
// no path. markedPathNamesProgram compares files: it is asked only where
// the link ends in the mark.
template <typename MarkedPathNamesProgram>
std::string_view ProgramPathOfLink(std::string_view link,
                                   MarkedPathNamesProgram markedPathNamesProgram) {
  if (link.empty()) return kBuiltInProgramName;
  if (EndsInDeletedMark(link) && !markedPathNamesProgram()) return WithoutDeletedMark(link);
  return link;
}

// Shows each control character of a name as "?": C0, DEL and C1 (U+0080 to
// U+009F), so that a file name cannot steer the terminal (an escape
// sequence re-titles or recolours it, a line break splits a line). C1 goes
// in every character set: UTF-8 terminals read it as a character, and in
// Latin-1 and Latin-9 it goes out as the 8-bit control byte itself; a
// character set whose bytes 0x80 to 0x9F are letters decodes them to other
// characters, which stay.
void ShowControlsAsQuestionMarks(Text& name);

}  // namespace rtl
