// The terminal's processed input and output on POSIX systems: the two
// flags that the console modes stand for, switched for the run and put
// back whatever ends or stops it. Used by the POSIX system layer alone.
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

// Switches the flag of the terminal fd for the run. A flag already so is
// left alone; a process in the background changes nothing (the change would
// stop it) and gets false, also where it was sent there (SIGSTOP, bg) in
// the midst of the change, which is then undone. The first change installs
// the handlers that put the terminal back when a signal ends or stops the
// process, and switch it again when the process goes on in the foreground,
// whether a stop happened or not; a signal ignored at start stays ignored.
bool SetTerminalFlag(int fd, TerminalFlag flag, bool on);

// Puts back what the run changed, at its end: where the process is still in
// the foreground, and for good (a later SIGCONT switches nothing again).
void PutBackTerminal();

}  // namespace rtl
