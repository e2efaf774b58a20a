// What the POSIX system layer reads of a terminal: the two flags that the
// console modes stand for, and whether the process is in its foreground.
// Nothing here changes a terminal: its modes are the user's, set by the
// shell, and a program that never changes them cannot leave them changed
// however it ends.
#pragma once

namespace rtl {

enum class TerminalFlag {
  ProcessedInput,   // ISIG: the keys that send signals (Ctrl-C, Ctrl-\, Ctrl-Z)
  ProcessedOutput,  // OPOST: output processing
};

// True where the calling process is in the foreground of the terminal fd.
bool InForeground(int fd);

// Reads the flag of the terminal fd; false where fd is no terminal.
bool GetTerminalFlag(int fd, TerminalFlag flag, bool& on);

}  // namespace rtl
