/* A shell with job control on a fresh pseudo-terminal, for the end-to-end
 * tests of a program that must leave its terminal alone: it runs the
 * program as a job in the foreground, blocked in its first write (to a
 * full pipe, or to the terminal with its output stopped by Ctrl-S), sends
 * signals or types keys, continues a stopped job as fg does, and checks
 * the terminal's modes and the job's signal dispositions while it runs and
 * after it. It waits for states (the job asleep in its write, stopped or
 * ended, input queued), read from /proc and the terminal, never for a
 * fixed time; a state that never comes fails after 30 s.
 *
 * Usage: pty_session [--out pipe|tty] [--ignore SIG] [--save FILE] SCENARIO ARG
 *                    -- PROGRAM [ARGS]
 *   --out pipe   standard output is a full pipe: the program waits in its
 *                write until the session reads (the default)
 *   --out tty    standard output is the terminal, its output stopped (Ctrl-S)
 *   --ignore SIG the job starts with SIG ignored (as after trap '' SIG, nohup)
 *   --save FILE  what the job wrote to the pipe goes to FILE
 * The terminal starts raw (cfmakeraw, so without ISIG: Ctrl-C and Ctrl-Z
 * send no signal; with --out tty also ixon). SIG is a signal name without
 * SIG (INT, QUIT, RTMIN) or a number; KEYS are ^C, ^\ and ^Z, one after
 * the other.
 * Every scenario first waits for the job asleep in its write, and checks
 * there that the terminal is as found and that the job catches no signal
 * and ignores only what it inherited ignored, SIGPIPE and SIGXFSZ.
 * Scenarios:
 *   end SIG      SIG must end the job, by that signal
 *   stop SIG     SIG must stop the job; fg continues it, and it completes
 *                (exit 0) once the pipe is read
 *   keys KEYS    the keys are input, still queued on the terminal after the
 *                job; the job completes (exit 0) once the pipe is read
 *   ignored SIG  with --ignore: SIG must not end the job; SIGTERM then
 *                ends it (a caught SIG, pending first, would end it first)
 * After each, the terminal must be as found. Exit status 0 where every
 * check passed; each failed check prints a line. Whatever way a case ends
 * (a failed check, a state that never came, the session killed), the
 * job's whole process group is killed. */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

static int master_fd, slave_fd;
static int output_on_tty;
static int ignored_signal;
static const char* save_file;
static char** program;
/* The process group of the job, shared by the shell and the session's
 * first process: whichever of them ends first kills it. */
static volatile pid_t* job_group;
static struct termios found;
static int failures;

static void fail(const char* what, ...) __attribute__((format(printf, 1, 2)));
static void fail(const char* what, ...) {
  va_list args;
  va_start(args, what);
  printf("FAIL: ");
  vprintf(what, args);
  printf("\n");
  fflush(stdout);
  va_end(args);
  ++failures;
}

/* Kills the job's whole process group, if there is one still. */
static void end_job_group(void) {
  pid_t group = *job_group;
  if (group > 0) killpg(group, SIGKILL);
}

static void die(const char* what) {
  printf("pty_session: %s: %s\n", what, strerror(errno));
  fflush(stdout);
  end_job_group();
  exit(2);
}

static int signal_of(const char* arg) {
  if (strcmp(arg, "RTMIN") == 0) return SIGRTMIN;
  char* end;
  long number = strtol(arg, &end, 10);
  if (end != arg && *end == '\0' && number > 0 && number < NSIG) return (int)number;
  for (int sig = 1; sig < NSIG; ++sig) {
    const char* abbrev = sigabbrev_np(sig);
    if (abbrev != NULL && strcmp(abbrev, arg) == 0) return sig;
  }
  printf("pty_session: no signal %s\n", arg);
  exit(2);
}

/* SIGTERM, or signal 34 where the C library has no name for it. */
static const char* name_of(int sig) {
  static char text[24];
  const char* abbrev = sigabbrev_np(sig);
  if (abbrev != NULL)
    snprintf(text, sizeof text, "SIG%s", abbrev);
  else
    snprintf(text, sizeof text, "signal %d", sig);
  return text;
}

static struct termios modes(void) {
  struct termios t;
  if (tcgetattr(slave_fd, &t) != 0) die("tcgetattr");
  return t;
}

static void expect_found(const char* when) {
  struct termios now = modes();
  if (now.c_iflag != found.c_iflag || now.c_oflag != found.c_oflag ||
      now.c_cflag != found.c_cflag || now.c_lflag != found.c_lflag ||
      memcmp(now.c_cc, found.c_cc, sizeof now.c_cc) != 0) {
    fail("%s: terminal modes changed: lflag %#o (found %#o), oflag %#o (found %#o)", when,
         now.c_lflag, found.c_lflag, now.c_oflag, found.c_oflag);
    tcsetattr(slave_fd, TCSANOW, &found);
  }
}

/* Polls for a state at short intervals; false after 30 s without it. */
static int wait_for(int (*state)(void* arg), void* arg) {
  struct timespec pause = {0, 1000000};
  for (int i = 0; i < 30000; ++i) {
    if (state(arg)) return 1;
    nanosleep(&pause, NULL);
  }
  return 0;
}

static int queued_input(void) {
  int queued = 0;
  return ioctl(slave_fd, FIONREAD, &queued) == 0 ? queued : -1;
}

static int input_queued(void* count) { return queued_input() == *(const int*)count; }

/* A file of /proc/PID, read whole into text; false where it cannot be. */
static int read_proc(pid_t job, const char* name, char* text, size_t room) {
  char path[64];
  snprintf(path, sizeof path, "/proc/%d/%s", (int)job, name);
  int fd = open(path, O_RDONLY);
  if (fd < 0) return 0;
  ssize_t n = read(fd, text, room - 1);
  close(fd);
  if (n <= 0) return 0;
  text[n] = '\0';
  return 1;
}

static unsigned long long mask_of(const char* status, const char* field) {
  const char* line = strstr(status, field);
  return line == NULL ? ~0ULL : strtoull(line + strlen(field), NULL, 16);
}

static unsigned long long bit_of(int sig) { return 1ULL << (sig - 1); }

/* The job is asleep in a write (to the full pipe, or to the stopped
 * terminal) with the signal, if any, neither pending nor blocked: it has
 * dealt with the signal and waits in its own flow. */
struct Asleep {
  pid_t job;
  int sig;
};

static int asleep_in_write(void* arg) {
  const struct Asleep* asleep = arg;
  char text[4096];
  if (!read_proc(asleep->job, "stat", text, sizeof text)) return 0;
  const char* state = strrchr(text, ')');
  if (state == NULL || state[2] != 'S') return 0;
  if (!read_proc(asleep->job, "syscall", text, sizeof text) || atol(text) != SYS_write) return 0;
  if (asleep->sig == 0) return 1;
  if (!read_proc(asleep->job, "status", text, sizeof text)) return 0;
  unsigned long long bit = bit_of(asleep->sig);
  return !(mask_of(text, "\nSigBlk:\t") & bit) && !(mask_of(text, "\nSigPnd:\t") & bit) &&
         !(mask_of(text, "\nShdPnd:\t") & bit);
}

/* Waits for the job asleep in its write, then checks what it does to the
 * terminal and to its signals: nothing. */
static int expect_asleep_as_started(pid_t job, const char* when) {
  struct Asleep asleep = {job, 0};
  if (!wait_for(asleep_in_write, &asleep)) {
    fail("%s: the job never waited in its write", when);
    return 0;
  }
  expect_found(when);
  char text[4096];
  if (!read_proc(job, "status", text, sizeof text)) die("/proc/PID/status");
  unsigned long long caught = mask_of(text, "\nSigCgt:\t");
  unsigned long long ignored = mask_of(text, "\nSigIgn:\t");
  unsigned long long expected = bit_of(SIGPIPE) | bit_of(SIGXFSZ);
  if (ignored_signal != 0) expected |= bit_of(ignored_signal);
  if (caught != 0) fail("%s: the job catches signals (mask %#llx)", when, caught);
  if (ignored != expected)
    fail("%s: the job ignores signals %#llx, expected %#llx", when, ignored, expected);
  return 1;
}

/* waitpid with WUNTRACED, or the status of a job killed after 30 s. */
static int wait_job(pid_t job) {
  int status;
  for (int i = 0; i < 30000; ++i) {
    pid_t got = waitpid(job, &status, WUNTRACED | WNOHANG);
    if (got == job) return status;
    if (got < 0) die("waitpid");
    struct timespec pause = {0, 1000000};
    nanosleep(&pause, NULL);
  }
  fail("the job neither ended nor stopped within 30 s");
  killpg(job, SIGKILL);
  waitpid(job, &status, 0);
  return status;
}

static void expect_status(const char* when, int status, int ok) {
  if (ok) return;
  char text[64];
  if (WIFEXITED(status))
    snprintf(text, sizeof text, "exit status %d", WEXITSTATUS(status));
  else if (WIFSIGNALED(status))
    snprintf(text, sizeof text, "ended by %s", name_of(WTERMSIG(status)));
  else if (WIFSTOPPED(status))
    snprintf(text, sizeof text, "stopped by %s", name_of(WSTOPSIG(status)));
  else
    snprintf(text, sizeof text, "status %#x", status);
  fail("%s: %s", when, text);
}

/* A pipe whose buffer is full: a blocking write to fd[1] waits. The
 * number of bytes it holds. */
static size_t full_pipe(int fd[2]) {
  if (pipe(fd) != 0) die("pipe");
  fcntl(fd[1], F_SETFL, O_NONBLOCK);
  static const char block[4096];
  size_t filled = 0;
  ssize_t n;
  while ((n = write(fd[1], block, sizeof block)) > 0) filled += (size_t)n;
  fcntl(fd[1], F_SETFL, 0);
  return filled;
}

/* Reads the pipe until the job closes it or stops (a job stopped with the
 * pipe open would keep a blocking read waiting); what follows the pipe's
 * fill goes to the --save file. */
static void drain(int fd, size_t filled, pid_t job) {
  FILE* saved = save_file != NULL ? fopen(save_file, "wb") : NULL;
  if (save_file != NULL && saved == NULL) die(save_file);
  fcntl(fd, F_SETFL, O_NONBLOCK);
  char buffer[4096];
  for (int i = 0; i < 30000; ++i) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n > 0) {
      size_t skip = filled < (size_t)n ? filled : (size_t)n;
      filled -= skip;
      if (saved != NULL) fwrite(buffer + skip, 1, (size_t)n - skip, saved);
      continue;
    }
    siginfo_t info = {0};
    // Ended or stopped: left for wait_job to collect.
    if (waitid(P_PID, (id_t)job, &info, WEXITED | WSTOPPED | WNOHANG | WNOWAIT) == 0 &&
        info.si_pid == job)
      break;
    struct timespec pause = {0, 1000000};
    nanosleep(&pause, NULL);
  }
  if (saved != NULL) fclose(saved);
}

/* Starts the program as a job in the foreground of the terminal, in a
 * process group of its own, with its standard output on out and every
 * signal at its default action (but --ignore). */
static pid_t start_job(int out) {
  int go[2];
  if (pipe(go) != 0) die("pipe");
  pid_t job = fork();
  if (job < 0) die("fork");
  if (job == 0) {
    // Ends with the shell, whatever way the shell ends.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    setpgid(0, 0);
    char byte;
    close(go[1]);
    if (read(go[0], &byte, 1) != 1) _exit(126);  // in the foreground now
    for (int sig = 1; sig < NSIG; ++sig) signal(sig, SIG_DFL);
    if (ignored_signal != 0) signal(ignored_signal, SIG_IGN);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, NULL);
    struct rlimit no_core = {0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    dup2(slave_fd, 0);
    dup2(out, 1);
    dup2(slave_fd, 2);
    closefrom(3);
    execvp(program[0], program);
    _exit(127);
  }
  *job_group = job;
  close(go[0]);
  setpgid(job, job);
  if (tcsetpgrp(slave_fd, job) != 0) die("tcsetpgrp");
  if (write(go[1], "", 1) != 1) die("write");
  close(go[1]);
  return job;
}

static void shell_takes_terminal(void) {
  if (tcsetpgrp(slave_fd, getpgrp()) != 0) die("tcsetpgrp");
}

/* Ends the job that failed a check, and its whole process group. */
static void end_job(pid_t job) {
  int status;
  killpg(job, SIGKILL);
  waitpid(job, &status, 0);
  *job_group = 0;
}

static int key_of(char c) { return c == 'C' ? 0x03 : c == '\\' ? 0x1c : c == 'Z' ? 0x1a : 0; }

static int run_scenario(const char* scenario, const char* arg) {
  int out[2] = {-1, -1};
  size_t filled = 0;
  if (output_on_tty) {
    // Ctrl-S, so that the terminal's output waits, then a character: once
    // that is queued for reading, the terminal has dealt with Ctrl-S. The
    // character is read again before the job starts.
    char keys[2] = {0x13, 'x'};
    int one = 1;
    if (write(master_fd, keys, 2) != 2) die("write");
    if (!wait_for(input_queued, &one)) fail("Ctrl-S: the terminal took no input");
    tcflush(slave_fd, TCIFLUSH);
  } else {
    filled = full_pipe(out);
  }
  pid_t job = start_job(output_on_tty ? slave_fd : out[1]);
  if (!output_on_tty) close(out[1]);
  if (!expect_asleep_as_started(job, "blocked in its first write")) {
    end_job(job);
    return 1;
  }
  int status;
  if (strcmp(scenario, "end") == 0) {
    int sig = signal_of(arg);
    kill(job, sig);
    status = wait_job(job);
    expect_status("end", status, WIFSIGNALED(status) && WTERMSIG(status) == sig);
  } else if (strcmp(scenario, "stop") == 0) {
    int sig = signal_of(arg);
    kill(job, sig);
    status = wait_job(job);
    expect_status("stop", status, WIFSTOPPED(status) && WSTOPSIG(status) == sig);
    if (WIFSTOPPED(status)) {
      shell_takes_terminal();
      expect_found("while the job is stopped");
      if (tcsetpgrp(slave_fd, job) != 0) die("tcsetpgrp");  // fg
      killpg(job, SIGCONT);
      expect_asleep_as_started(job, "continued");
    }
    drain(out[0], filled, job);
    status = wait_job(job);
    expect_status("after the job went on", status, WIFEXITED(status) && WEXITSTATUS(status) == 0);
  } else if (strcmp(scenario, "keys") == 0) {
    char keys[16];
    int count = 0;
    for (const char* k = arg; k[0] == '^' && key_of(k[1]) != 0 && count < 16; k += 2)
      keys[count++] = (char)key_of(k[1]);
    if (count == 0) return 2;
    if (write(master_fd, keys, (size_t)count) != count) die("write");
    if (!wait_for(input_queued, &count)) fail("keys: the terminal took no input");
    if (waitpid(job, &status, WUNTRACED | WNOHANG) != 0) {
      expect_status("keys: the job after them", status, 0);
      return 1;
    }
    expect_asleep_as_started(job, "after the keys");
    drain(out[0], filled, job);
    status = wait_job(job);
    expect_status("keys: once the pipe is read", status,
                  WIFEXITED(status) && WEXITSTATUS(status) == 0);
    if (queued_input() != count)
      fail("keys: %d characters queued on the terminal after the job, not %d", queued_input(),
           count);
  } else if (strcmp(scenario, "ignored") == 0) {
    struct Asleep asleep = {job, signal_of(arg)};
    kill(job, asleep.sig);
    if (!wait_for(asleep_in_write, &asleep)) fail("ignored: the job did not go on after %s", arg);
    kill(job, SIGTERM);
    status = wait_job(job);
    expect_status("ignored: SIGTERM after it", status,
                  WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
  } else {
    printf("pty_session: no scenario %s\n", scenario);
    end_job(job);
    return 2;
  }
  if (WIFSTOPPED(status)) end_job(job);
  shell_takes_terminal();
  expect_found("after the job ended");
  return failures ? 1 : 0;
}

static volatile sig_atomic_t interrupted;
static void note_interruption(int sig) { interrupted = sig; }

int main(int argc, char** argv) {
  int i = 1;
  for (; i + 1 < argc && strncmp(argv[i], "--", 2) == 0 && argv[i][2] != '\0'; i += 2) {
    if (strcmp(argv[i], "--out") == 0) {
      output_on_tty = strcmp(argv[i + 1], "tty") == 0;
    } else if (strcmp(argv[i], "--ignore") == 0) {
      ignored_signal = signal_of(argv[i + 1]);
    } else if (strcmp(argv[i], "--save") == 0) {
      save_file = argv[i + 1];
    } else {
      printf("pty_session: unknown option %s\n", argv[i]);
      return 2;
    }
  }
  if (i + 3 >= argc || strcmp(argv[i + 2], "--") != 0) {
    printf(
        "usage: pty_session [--out pipe|tty] [--ignore SIG] [--save FILE] SCENARIO ARG -- "
        "PROGRAM [ARGS]\n");
    return 2;
  }
  const char* scenario = argv[i];
  const char* arg = argv[i + 1];
  program = argv + i + 3;

  job_group =
      mmap(NULL, sizeof *job_group, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (job_group == MAP_FAILED) die("mmap");
  *job_group = 0;
  // Asked to end (a test's time limit), the session ends its job first.
  struct sigaction on_end = {0};
  on_end.sa_handler = note_interruption;
  sigaction(SIGTERM, &on_end, NULL);
  sigaction(SIGINT, &on_end, NULL);
  sigaction(SIGHUP, &on_end, NULL);
  if (openpty(&master_fd, &slave_fd, NULL, NULL, NULL) != 0) die("openpty");
  pid_t shell = fork();
  if (shell < 0) die("fork");
  if (shell == 0) {
    // The shell: leader of a session on the terminal, which it controls;
    // like a shell it is not stopped by the terminal itself. It ends with
    // the session's first process, however that ends.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() == 1) _exit(2);
    signal(SIGTERM, SIG_DFL);
    signal(SIGINT, SIG_DFL);
    signal(SIGHUP, SIG_DFL);
    if (setsid() < 0) die("setsid");
    if (ioctl(slave_fd, TIOCSCTTY, 0) != 0) die("TIOCSCTTY");
    signal(SIGTTOU, SIG_IGN);
    signal(SIGTTIN, SIG_IGN);
    signal(SIGTSTP, SIG_IGN);
    signal(SIGPIPE, SIG_IGN);
    struct termios t = modes();
    cfmakeraw(&t);
    if (output_on_tty) t.c_iflag |= IXON;
    if (tcsetattr(slave_fd, TCSANOW, &t) != 0) die("tcsetattr");
    found = modes();
    int result = run_scenario(scenario, arg);
    fflush(stdout);
    end_job_group();
    _exit(result);
  }
  close(slave_fd);
  fcntl(master_fd, F_SETFL, O_NONBLOCK);
  // The terminal's output is read, so that nothing the job writes waits on
  // it (except where Ctrl-S stops it), until the shell has ended.
  int status;
  for (;;) {
    char buffer[4096];
    pid_t got = waitpid(shell, &status, WNOHANG);
    if (got == shell) break;
    if (interrupted) {
      kill(shell, SIGKILL);
      end_job_group();
      waitpid(shell, &status, 0);
      printf("pty_session: ended by %s, with its job\n", name_of(interrupted));
      return 2;
    }
    struct timespec pause = {0, 1000000};
    if (read(master_fd, buffer, sizeof buffer) <= 0) nanosleep(&pause, NULL);
  }
  end_job_group();
  return WIFEXITED(status) ? WEXITSTATUS(status) : 2;
}
