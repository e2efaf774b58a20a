// The terminal as the POSIX system layer reads it. Calls into the system
// only, and only ones that read.
#include "runtime/posix/terminal.h"

#include <termios.h>
#include <unistd.h>

namespace rtl {

bool InForeground(int fd) {
  pid_t foreground = tcgetpgrp(fd);
  return foreground != -1 && foreground == getpgrp();
}

bool GetTerminalFlag(int fd, TerminalFlag flag, bool& on) {
  termios t;
  // tcgetattr fails for anything but a terminal: no isatty first.
  if (tcgetattr(fd, &t) != 0) return false;
  on = flag == TerminalFlag::ProcessedInput ? (t.c_lflag & ISIG) != 0 : (t.c_oflag & OPOST) != 0;
  return true;
}

}  // namespace rtl
