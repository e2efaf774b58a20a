// The terminal flags of the console modes, and the signal handlers that put
// them back. Calls into the system only; every call made from a handler is
// async-signal-safe.
#include "runtime/posix/terminal.h"

#include <errno.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

namespace rtl {
namespace {

// A flag that the run changed, and its value before: one for each of
// standard input (ISIG) and standard output (OPOST). Kept where a signal
// handler finds it; complete before `changed` is set.
struct TerminalChange {
  int fd;
  bool localFlag;  // c_lflag, else c_oflag
  tcflag_t bit;
  bool wasOn;
  volatile sig_atomic_t changed;
};
TerminalChange g_changes[2];

// Set once the terminal was put back for good (the run's end, or a signal
// that ends it): SIGCONT then switches nothing again.
volatile sig_atomic_t g_ended = 0;

// Signals whose default action ends the process, with or without a core
// (the real-time ones are added at run time). SIGPIPE and SIGXFSZ are not
// here: the process ignores them from the start.
constexpr int kEndingSignals[] = {
    SIGHUP,    SIGINT,  SIGQUIT, SIGILL,  SIGTRAP,   SIGABRT, SIGBUS,  SIGFPE, SIGUSR1,
    SIGSEGV,   SIGUSR2, SIGALRM, SIGTERM, SIGVTALRM, SIGPROF, SIGXCPU, SIGSYS,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPOLL
    SIGPOLL,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
};
// Signals whose default action stops the process.
constexpr int kStoppingSignals[] = {SIGTSTP, SIGTTIN, SIGTTOU};

// Sets each changed flag to the value it had before the run (asFound) or
// to the run's own: where the process is in the foreground, or anywhere.
void SetChangedFlags(bool asFound, bool anywhere = false) {
  for (TerminalChange& change : g_changes) {
    termios t;
    if (!change.changed || (!anywhere && !InForeground(change.fd)) || tcgetattr(change.fd, &t) != 0)
      continue;
    tcflag_t& flags = change.localFlag ? t.c_lflag : t.c_oflag;
    bool want = asFound ? change.wasOn : !change.wasOn;
    if (((flags & change.bit) != 0) == want) continue;
    if (want)
      flags |= change.bit;
    else
      flags &= ~change.bit;
    tcsetattr(change.fd, TCSANOW, &t);
  }
}

// Ends the process by the signal it got, after the terminal is as found:
// the handler was reset on entry (SA_RESETHAND), and the signal raised
// again takes effect, with its status and core, when the handler returns.
// raise() queues it for this thread, and the kernel takes a thread's own
// signals before those sent to the process: one that came meanwhile (kill)
// waits. A fault (SIGSEGV, ...) recurs there in any case.
void EndBySignal(int signal) {
  g_ended = 1;
  SetChangedFlags(true);
  raise(signal);
}

// Stops the process as the signal's default action would, with the
// terminal as found while it is stopped.
void StopBySignal(int signal) {
  int savedErrno = errno;
  SetChangedFlags(true);
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  struct sigaction handler {};
  sigaction(signal, &byDefault, &handler);
  raise(signal);  // pending while the handler blocks it ...
  // cppcheck-suppress unreachableCode ; raise returns, here at once
  sigset_t own;
  sigemptyset(&own);
  sigaddset(&own, signal);
  sigprocmask(SIG_UNBLOCK, &own, nullptr);  // ... and stops the process here
  // Continued, or never stopped: the kernel discards the stop of an
  // orphaned process group (a process that leads its own session). The
  // handler is in place again before the flags are the run's again, for
  // the next stop.
  sigaction(signal, &handler, nullptr);
  // SIGCONT's handler does the same after a stop, unless SIGCONT is
  // blocked; a stop that did not happen sends none.
  if (!g_ended) SetChangedFlags(false);
  errno = savedErrno;
}

void SwitchAgainOnContinue(int) {
  int savedErrno = errno;
  if (!g_ended) SetChangedFlags(false);
  errno = savedErrno;
}

// Installs the handler for the signal unless the signal was ignored: all
// signals are blocked meanwhile, so that one ignored stays so without a
// moment of being caught.
void Install(int signal, const struct sigaction& action) {
  struct sigaction previous {};
  if (sigaction(signal, &action, &previous) == 0 && previous.sa_handler == SIG_IGN)
    sigaction(signal, &previous, nullptr);
}

void InstallHandlers() {
  // A handler runs with every other signal blocked: none interrupts another
  // halfway through the terminal's flags.
  struct sigaction action {};
  sigfillset(&action.sa_mask);
  action.sa_handler = EndBySignal;
  action.sa_flags = SA_RESETHAND;
  for (int signal : kEndingSignals) Install(signal, action);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) Install(signal, action);
  action.sa_flags = SA_RESTART;
  action.sa_handler = StopBySignal;
  for (int signal : kStoppingSignals) Install(signal, action);
  action.sa_handler = SwitchAgainOnContinue;
  Install(SIGCONT, action);
}

}  // namespace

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

bool SetTerminalFlag(int fd, TerminalFlag flag, bool on) {
  termios t;
  if (tcgetattr(fd, &t) != 0) return false;
  bool input = flag == TerminalFlag::ProcessedInput;
  tcflag_t& flags = input ? t.c_lflag : t.c_oflag;
  // ISIG and OPOST happen to share a value on Linux.
  tcflag_t bit = input ? ISIG : OPOST;  // NOLINT(bugprone-branch-clone)
  // Only a change is applied, and only in the foreground.
  if (((flags & bit) != 0) == on) return true;
  // No signal comes between the check of the foreground and the change: one
  // that stops the process there could see it continue in the background.
  sigset_t all;
  sigset_t before;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, &before);
  bool changed = false;
  if (InForeground(fd)) {
    TerminalChange& change = g_changes[input ? 0 : 1];
    if (!change.changed) {
      change.fd = fd;
      change.localFlag = input;
      change.bit = bit;
      change.wasOn = !on;
      change.changed = 1;
      if (!g_changes[input ? 1 : 0].changed) InstallHandlers();
    }
    if (on)
      flags |= bit;
    else
      flags &= ~bit;
    changed = tcsetattr(fd, TCSANOW, &t) == 0;
    // SIGSTOP cannot be blocked: the process may have stopped after the
    // check and gone on in the background, whose change the terminal
    // allows while SIGTTOU is blocked. There the modes written are stale
    // ones over the shell's own: the run's flags go back as found, this
    // one too, and SIGCONT in the foreground switches them again.
    if (changed && !InForeground(fd)) {
      SetChangedFlags(true, true);
      changed = false;
    }
  }
  sigprocmask(SIG_SETMASK, &before, nullptr);
  return changed;
}

void PutBackTerminal() {
  g_ended = 1;
  SetChangedFlags(true);
}

}  // namespace rtl
