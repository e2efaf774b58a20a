/* A shell with job control on a fresh pseudo-terminal, for the end-to-end
 * tests of what a program does to its terminal: it runs the program as a
 * job in the foreground, types keys (Ctrl-C, Ctrl-\, Ctrl-Z) or sends
 * signals, moves the job to the background and back as fg and bg do, and
 * compares the terminal's modes during the run, while the job is stopped
 * and after it. It waits for states (a mode switched, a job stopped or
 * ended), never for a fixed time; a state that never comes fails after
 * 30 s.
 *
 * Usage: pty_session [--out pipe|tty|null] [--ignore SIG] [--block SIG] SCENARIO ARG
 *                    -- PROGRAM [ARGS]
 *   --out pipe   standard output is a full pipe: the program waits in its
 *                write until the session reads (the default)
 *   --out tty    standard output is the terminal, its output stopped (Ctrl-S)
 *   --out null   /dev/null
 *   --ignore SIG the job starts with SIG ignored (as after trap '' SIG, nohup)
 *   --block SIG  the job starts with SIG blocked (a parent that blocks it)
 * The terminal starts raw (stty raw; with --out tty also ixon). SIG and KEY
 * are signal names without SIG (INT, QUIT, RTMIN, RTMAX), signal numbers,
 * or the keys ^C, ^\, ^Z.
 * Scenarios:
 *   end SIG|KEY    once the job has switched the terminal, SIG or KEY; the
 *                  job must end by that signal and leave the terminal as found
 *   stop SIG|KEY   the same with a stopping signal, twice in one run: the
 *                  terminal as found while the job is stopped; fg switches
 *                  it again, and the job then completes (exit 0) and
 *                  leaves it as found
 *   bg KEY         the job stopped by KEY goes on in the background (bg) and
 *                  completes there: exit 0, never stopped by SIGTTOU, the
 *                  terminal as found
 *   ignored SIG|KEY  with --ignore: SIG or KEY must not end the job; SIGTERM
 *                  then ends it (a caught SIG, pending first, would end it
 *                  first)
 *   second SIG1:SIG2  SIG1 once the job has switched the terminal, and SIG2
 *                  while SIG1's handler runs (at its first system call, the
 *                  job held there by ptrace): the job must end by SIG1, as
 *                  without SIG2, and leave the terminal as found
 *   session SIG|KEY  the job leads a session of its own on the terminal,
 *                  so its process group is orphaned and the kernel discards
 *                  a stop: SIG or KEY must leave the job running with the
 *                  terminal switched, and Ctrl-C then ends it
 *   late SIG       SIG once the job has put the terminal back at its end,
 *                  while it waits in its last write on a full pipe: the job
 *                  completes and leaves the terminal as found
 *   bgchange FD    the job held (ptrace) at its first change of the modes
 *                  of descriptor FD, where the shell takes the terminal and
 *                  sets its own modes, as when a job stopped there (SIGSTOP)
 *                  goes on in the background (bg): the job completes
 *                  (exit 0), never stopped by SIGTTOU, the terminal as found
 *                  (with --out tty, the terminal without Ctrl-S)
 *   race SIG:N     N runs, each sent SIG at a random moment of its life
 *                  (with --out tty, the terminal without Ctrl-S):
 *                  whatever the moment, the job completes or ends by SIG,
 *                  and the terminal is as found
 * Exit status 0 where every check passed; each failed check prints a line.
 * Whatever way a case ends (a failed check, a state that never came, the
 * session killed), the job's whole process group is killed, and so is
 * each job the session started. */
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
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

enum Output { kPipe, kTty, kNull };

static int master_fd, slave_fd;
static enum Output output = kPipe;
static int ignored_signal;
static int blocked_signal;
static int own_session;  // the job leads a session of its own
static char** program;
/* The process group of the job that runs now, shared by the shell and the
 * session's first process: whichever of them ends first kills it. */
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

/* The key's character, or 0 where arg names a signal. */
static char key_of(const char* arg) {
  if (strcmp(arg, "^C") == 0) return 0x03;
  if (strcmp(arg, "^\\") == 0) return 0x1c;
  if (strcmp(arg, "^Z") == 0) return 0x1a;
  return 0;
}

static int signal_of(const char* arg) {
  switch (key_of(arg)) {
    case 0x03:
      return SIGINT;
    case 0x1c:
      return SIGQUIT;
    case 0x1a:
      return SIGTSTP;
  }
  if (strcmp(arg, "RTMIN") == 0) return SIGRTMIN;
  if (strcmp(arg, "RTMAX") == 0) return SIGRTMAX;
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

static struct termios modes(void) {
  struct termios t;
  if (tcgetattr(slave_fd, &t) != 0) die("tcgetattr");
  return t;
}

static int same_modes(const struct termios* a, const struct termios* b) {
  return a->c_iflag == b->c_iflag && a->c_oflag == b->c_oflag && a->c_cflag == b->c_cflag &&
         a->c_lflag == b->c_lflag && memcmp(a->c_cc, b->c_cc, sizeof a->c_cc) == 0;
}

static void expect_found(const char* when) {
  struct termios now = modes();
  if (!same_modes(&now, &found)) {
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

/* The job has switched on what it runs with: processed input, and with
 * output on the terminal processed output. */
static int switched(void* unused) {
  (void)unused;
  struct termios t = modes();
  return (t.c_lflag & ISIG) && (output != kTty || (t.c_oflag & OPOST));
}

static int input_queued(void* unused) {
  (void)unused;
  int queued = 0;
  return ioctl(slave_fd, FIONREAD, &queued) == 0 && queued > 0;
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

static void describe(int status, char* text, size_t room) {
  if (WIFEXITED(status))
    snprintf(text, room, "exit status %d", WEXITSTATUS(status));
  else if (WIFSIGNALED(status))
    snprintf(text, room, "ended by %s", name_of(WTERMSIG(status)));
  else if (WIFSTOPPED(status))
    snprintf(text, room, "stopped by %s", name_of(WSTOPSIG(status)));
  else
    snprintf(text, room, "status %#x", status);
}

static void expect_status(const char* when, int status, int ok) {
  char text[64];
  describe(status, text, sizeof text);
  if (!ok) fail("%s: %s", when, text);
}

/* A pipe whose buffer is full: a blocking write to fd[1] waits. */
static void full_pipe(int fd[2]) {
  if (pipe(fd) != 0) die("pipe");
  fcntl(fd[1], F_SETFL, O_NONBLOCK);
  static const char block[4096];
  while (write(fd[1], block, sizeof block) > 0) continue;
  fcntl(fd[1], F_SETFL, 0);
}

/* Reads the pipe until the job closes it or stops: a job stopped with the
 * pipe open would keep a blocking read waiting. */
static void drain(int fd, pid_t job) {
  fcntl(fd, F_SETFL, O_NONBLOCK);
  char buffer[4096];
  for (int i = 0; i < 30000; ++i) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n == 0) return;
    if (n > 0) continue;
    siginfo_t info = {0};
    // Ended or stopped: left for wait_job to collect.
    if (waitid(P_PID, (id_t)job, &info, WEXITED | WSTOPPED | WNOHANG | WNOWAIT) == 0 &&
        info.si_pid == job)
      return;
    struct timespec pause = {0, 1000000};
    nanosleep(&pause, NULL);
  }
}

/* Starts the program as a job in the foreground, with its standard output
 * on out: in a process group of its own, or with own_session as the leader
 * of a session whose controlling terminal the terminal becomes. With trace,
 * the job is held by ptrace before it runs the program (trace_to_change
 * lets it go on). */
static pid_t start_job(int out, int trace) {
  int go[2];
  if (pipe(go) != 0) die("pipe");
  pid_t job = fork();
  if (job < 0) die("fork");
  if (job == 0) {
    // Ends with the shell, whatever way the shell ends.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (own_session) {
      if (setsid() < 0 || ioctl(slave_fd, TIOCSCTTY, 0) != 0) _exit(126);
    } else {
      setpgid(0, 0);
    }
    char byte;
    close(go[1]);
    if (read(go[0], &byte, 1) != 1) _exit(126);  // in the foreground now
    for (int sig = 1; sig < NSIG; ++sig) signal(sig, SIG_DFL);
    if (ignored_signal != 0) signal(ignored_signal, SIG_IGN);
    sigset_t mask;
    sigemptyset(&mask);
    if (blocked_signal != 0) sigaddset(&mask, blocked_signal);
    sigprocmask(SIG_SETMASK, &mask, NULL);
    struct rlimit no_core = {0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    dup2(slave_fd, 0);
    dup2(out, 1);
    dup2(slave_fd, 2);
    closefrom(3);
    execv(program[0], program);
    _exit(127);
  }
  *job_group = job;
  close(go[0]);
  if (!own_session) {
    setpgid(job, job);
    if (tcsetpgrp(slave_fd, job) != 0) die("tcsetpgrp");
  }
  if (trace) {
    int status;
    if (ptrace(PTRACE_SEIZE, job, 0, PTRACE_O_EXITKILL | PTRACE_O_TRACESYSGOOD) != 0) die("ptrace");
    if (ptrace(PTRACE_INTERRUPT, job, 0, 0) != 0) die("ptrace");
    if (waitpid(job, &status, __WALL) != job) die("waitpid");
  }
  if (write(go[1], "", 1) != 1) die("write");
  close(go[1]);
  return job;
}

static void shell_takes_terminal(void) {
  if (!own_session && tcsetpgrp(slave_fd, getpgrp()) != 0) die("tcsetpgrp");
}

/* Ends the job that failed a check, and its whole process group. */
static void end_job(pid_t job) {
  int status;
  killpg(job, SIGKILL);
  waitpid(job, &status, __WALL);
  *job_group = 0;
}

static void send(pid_t job, const char* arg) {
  char key = key_of(arg);
  if (key != 0) {
    if (write(master_fd, &key, 1) != 1) die("write");
  } else if (kill(job, signal_of(arg)) != 0) {
    die("kill");
  }
}

/* Sends the key followed by a character, or the signal: once the character
 * is queued for reading, the terminal has sent the key's signal; kill has
 * sent it when it returns. */
static void send_now(pid_t job, const char* arg) {
  char key = key_of(arg);
  if (key == 0) {
    send(job, arg);
    return;
  }
  char keys[2] = {key, 'x'};
  if (write(master_fd, keys, 2) != 2) die("write");
  if (!wait_for(input_queued, NULL)) fail("%s: the terminal took no input", arg);
}

/* The job is asleep (in a system call that waits, such as its write to a
 * full pipe) with the signal neither pending nor blocked: it has dealt with
 * the signal and is back in its own flow, out of every handler. */
struct Asleep {
  pid_t job;
  int sig;
};

static int mask_has(const char* status, const char* field, int sig) {
  const char* line = strstr(status, field);
  if (line == NULL) return 1;
  unsigned long long mask = strtoull(line + strlen(field), NULL, 16);
  return (mask >> (sig - 1)) & 1;
}

static int asleep_past(void* arg) {
  const struct Asleep* asleep = arg;
  char path[64], text[4096];
  snprintf(path, sizeof path, "/proc/%d/stat", (int)asleep->job);
  int fd = open(path, O_RDONLY);
  if (fd < 0) return 0;
  ssize_t n = read(fd, text, sizeof text - 1);
  close(fd);
  if (n <= 0) return 0;
  text[n] = '\0';
  const char* state = strrchr(text, ')');
  if (state == NULL || state[2] != 'S') return 0;
  snprintf(path, sizeof path, "/proc/%d/status", (int)asleep->job);
  fd = open(path, O_RDONLY);
  if (fd < 0) return 0;
  n = read(fd, text, sizeof text - 1);
  close(fd);
  if (n <= 0) return 0;
  text[n] = '\0';
  return !mask_has(text, "\nSigBlk:", asleep->sig) && !mask_has(text, "\nSigPnd:", asleep->sig) &&
         !mask_has(text, "\nShdPnd:", asleep->sig);
}

/* The pipe holds all it can, and the terminal is as found. */
static int full_and_put_back(void* arg) {
  int fd = *(const int*)arg;
  int queued = 0;
  return ioctl(fd, FIONREAD, &queued) == 0 && queued == fcntl(fd, F_GETPIPE_SZ) &&
         !(modes().c_lflag & ISIG);
}

/* Reads the pipe to its end; the number of bytes. */
static size_t read_all(int fd) {
  char buffer[4096];
  size_t total = 0;
  ssize_t n;
  while ((n = read(fd, buffer, sizeof buffer)) > 0) total += (size_t)n;
  return total;
}

/* The traced job's next stop, or its end: false after 30 s without. */
static int trace_wait(pid_t job, int* status) {
  for (int i = 0; i < 30000; ++i) {
    pid_t got = waitpid(job, status, __WALL | WNOHANG);
    if (got == job) return 1;
    if (got < 0) die("waitpid");
    struct timespec pause = {0, 1000000};
    nanosleep(&pause, NULL);
  }
  return 0;
}

/* What PTRACE_GET_SYSCALL_INFO gives at a system call's entry (the
 * kernel's struct ptrace_syscall_info, which the C library's header lacks). */
struct SyscallEntry {
  unsigned char op;  // 1 at the entry
  unsigned char pad[3];
  unsigned arch;
  unsigned long long instruction_pointer, stack_pointer;
  unsigned long long nr, args[6];
};

/* ioctl(fd, TCSETS, ...) or one of its kin: TCSETSW, TCSETSF, and the
 * termios2 ones (type 'T', numbers 0x2B to 0x2D, whose number carries the
 * size of struct termios2). */
static int is_change_of_modes(const struct SyscallEntry* call, int fd) {
  if (call->op != 1 || call->nr != SYS_ioctl || call->args[0] != (unsigned long long)fd) return 0;
  unsigned request = (unsigned)call->args[1] & 0xffff;
  return request == TCSETS || request == TCSETSW || request == TCSETSF ||
         (request >= 0x542b && request <= 0x542d);
}

/* Lets the traced job run to its first change of the modes of fd, where it
 * is held; false where it ends first or takes longer than 30 s. Signals on
 * the way are delivered as they come. */
static int trace_to_change(pid_t job, int fd) {
  int sig = 0;
  for (;;) {
    if (ptrace(PTRACE_SYSCALL, job, 0, sig) != 0) die("ptrace");
    int status;
    if (!trace_wait(job, &status) || !WIFSTOPPED(status)) return 0;
    sig = 0;
    if (WSTOPSIG(status) == (SIGTRAP | 0x80)) {
      struct SyscallEntry call;
      if (ptrace(PTRACE_GET_SYSCALL_INFO, job, sizeof call, &call) <= 0) die("ptrace");
      if (is_change_of_modes(&call, fd)) return 1;
    } else if (status >> 16 == 0) {
      sig = WSTOPSIG(status);  // a signal on its way to the job
    }
  }
}

/* "NAME:REST": the signal named before the colon, and REST; 0 where there
 * is no colon. */
static int signal_before_colon(const char* arg, const char** rest) {
  const char* colon = strchr(arg, ':');
  if (colon == NULL) return 0;
  char name[16];
  snprintf(name, sizeof name, "%.*s", (int)(colon - arg), arg);
  *rest = colon + 1;
  return signal_of(name);
}

static int run_race(const char* arg) {
  const char* count;
  int sig = signal_before_colon(arg, &count);
  if (sig == 0) return 2;
  int runs = atoi(count);
  int target = output == kTty ? slave_fd : open("/dev/null", O_WRONLY);
  int completed = 0;
  srand((unsigned)getpid());
  // The moments are spread over the life of a run without the signal, as
  // long as that took here and now; where it is longer or shorter this
  // time, the check is the same, only its moments fall elsewhere.
  struct timespec start, now;
  clock_gettime(CLOCK_MONOTONIC, &start);
  int status = wait_job(start_job(target, 0));
  clock_gettime(CLOCK_MONOTONIC, &now);
  shell_takes_terminal();
  expect_status("a run without the signal", status, WIFEXITED(status) && WEXITSTATUS(status) == 0);
  long life_ns = (now.tv_sec - start.tv_sec) * 1000000000L + now.tv_nsec - start.tv_nsec;
  for (int run = 0; run < runs; ++run) {
    pid_t job = start_job(target, 0);
    // A random moment of the job's life: any moment must do.
    clock_gettime(CLOCK_MONOTONIC, &start);
    long wait_ns = (long)((double)rand() / RAND_MAX * (double)life_ns);
    do clock_gettime(CLOCK_MONOTONIC, &now);
    while ((now.tv_sec - start.tv_sec) * 1000000000L + now.tv_nsec - start.tv_nsec < wait_ns);
    kill(job, sig);
    status = wait_job(job);
    if (WIFSTOPPED(status)) end_job(job);
    shell_takes_terminal();
    char when[64];
    snprintf(when, sizeof when, "run %d, SIG%s after %ld us", run + 1, sigabbrev_np(sig), wait_ns / 1000);
    expect_status(when, status,
                  (WIFEXITED(status) && WEXITSTATUS(status) == 0) ||
                      (WIFSIGNALED(status) && WTERMSIG(status) == sig));
    expect_found(when);
    completed += WIFEXITED(status);
  }
  printf("race: %d of %d runs completed before SIG%s, moments up to %ld us\n", completed, runs,
         sigabbrev_np(sig), life_ns / 1000);
  return failures ? 1 : 0;
}

/* The program's output buffer: a pipe gets whole blocks of it during the
 * run, and the rest in the last write, after the terminal is put back. */
enum { kOutputBlock = 128 };

static int run_late(const char* arg) {
  // One run to learn how much the program writes before its last write.
  int probe[2];
  if (pipe(probe) != 0) die("pipe");
  pid_t job = start_job(probe[1], 0);
  close(probe[1]);
  size_t length = read_all(probe[0]);
  close(probe[0]);
  int status = wait_job(job);
  shell_takes_terminal();
  expect_status("late: a run without the signal", status,
                WIFEXITED(status) && WEXITSTATUS(status) == 0);
  size_t before_last = length / kOutputBlock * kOutputBlock;
  if (length == before_last) {
    fail("late: %zu bytes of output leave no last write", length);
    return 1;
  }
  // A pipe of the least size, with room for those blocks alone: the last
  // write waits until the session reads.
  int out[2];
  if (pipe(out) != 0) die("pipe");
  int size = fcntl(out[1], F_SETPIPE_SZ, 4096);
  if (size < 0 || (size_t)size <= before_last) die("F_SETPIPE_SZ");
  static char fill[1 << 16];
  fcntl(out[1], F_SETFL, O_NONBLOCK);
  if (write(out[1], fill, (size_t)size - before_last) != size - (ssize_t)before_last) die("write");
  fcntl(out[1], F_SETFL, 0);
  job = start_job(out[1], 0);
  close(out[1]);
  if (!wait_for(full_and_put_back, &out[0])) {
    fail("late: the job never put the terminal back before its last write");
    end_job(job);
    return 1;
  }
  send(job, arg);
  drain(out[0], job);
  status = wait_job(job);
  expect_status("late: after the signal", status, WIFEXITED(status) && WEXITSTATUS(status) == 0);
  if (WIFSTOPPED(status)) end_job(job);
  shell_takes_terminal();
  expect_found("after the job ended");
  return failures ? 1 : 0;
}

static int run_bgchange(const char* arg) {
  int fd = atoi(arg);
  int target = output == kTty ? slave_fd : open("/dev/null", O_WRONLY);
  pid_t job = start_job(target, 1);
  if (!trace_to_change(job, fd)) {
    fail("bgchange: the job made no change to the modes of descriptor %d", fd);
    end_job(job);
    return 1;
  }
  // As a shell does when its job stops: it takes the terminal and sets its
  // own modes; then bg.
  shell_takes_terminal();
  if (tcsetattr(slave_fd, TCSANOW, &found) != 0) die("tcsetattr");
  if (ptrace(PTRACE_DETACH, job, 0, 0) != 0) die("ptrace");
  int status = wait_job(job);
  expect_status("bgchange: in the background", status,
                WIFEXITED(status) && WEXITSTATUS(status) == 0);
  if (WIFSTOPPED(status)) end_job(job);
  expect_found("after the job ended in the background");
  return failures ? 1 : 0;
}

static int run_scenario(const char* scenario, const char* arg) {
  if (strcmp(scenario, "race") == 0) return run_race(arg);
  if (strcmp(scenario, "late") == 0) return run_late(arg);
  if (strcmp(scenario, "bgchange") == 0) return run_bgchange(arg);

  int out[2] = {-1, -1};
  if (output == kPipe) full_pipe(out);
  if (output == kTty) {
    // Ctrl-S, so that the terminal's output waits, then a character: once
    // that is queued for reading, the terminal has dealt with Ctrl-S.
    char keys[2] = {0x13, 'x'};
    if (write(master_fd, keys, 2) != 2) die("write");
    if (!wait_for(input_queued, NULL)) fail("Ctrl-S: the terminal took no input");
  }
  int target = output == kPipe ? out[1] : output == kTty ? slave_fd : open("/dev/null", O_WRONLY);
  pid_t job = start_job(target, 0);
  if (output == kPipe) close(out[1]);
  if (!wait_for(switched, NULL)) {
    fail("%s %s: the job never switched on processed input%s", scenario, arg,
         output == kTty ? " and output" : "");
    end_job(job);
    return 1;
  }
  int status;
  if (strcmp(scenario, "end") == 0) {
    int sig = signal_of(arg);
    send(job, arg);
    status = wait_job(job);
    expect_status("end", status, WIFSIGNALED(status) && WTERMSIG(status) == sig);
    shell_takes_terminal();
    expect_found("after the job ended");
  } else if (strcmp(scenario, "second") == 0) {
    const char* second_name;
    int first = signal_before_colon(arg, &second_name);
    if (first == 0) return 2;
    int second = signal_of(second_name);
    if (ptrace(PTRACE_SEIZE, job, 0, PTRACE_O_EXITKILL | PTRACE_O_TRACESYSGOOD) != 0) die("ptrace");
    kill(job, first);
    // Held as the first signal is delivered, then at the first system call
    // of its handler, where the second comes.
    if (!trace_wait(job, &status) || !WIFSTOPPED(status) || WSTOPSIG(status) != first) {
      fail("second: the job got no %s", name_of(first));
      end_job(job);
      return 1;
    }
    if (ptrace(PTRACE_SYSCALL, job, 0, first) != 0) die("ptrace");
    if (!trace_wait(job, &status) || !WIFSTOPPED(status) || WSTOPSIG(status) != (SIGTRAP | 0x80)) {
      fail("second: %s's handler made no system call", name_of(first));
      end_job(job);
      return 1;
    }
    kill(job, second);
    if (ptrace(PTRACE_DETACH, job, 0, 0) != 0) die("ptrace");
    status = wait_job(job);
    expect_status("second", status, WIFSIGNALED(status) && WTERMSIG(status) == first);
    shell_takes_terminal();
    expect_found("after the job ended");
  } else if (strcmp(scenario, "session") == 0) {
    int sig = signal_of(arg);
    send_now(job, arg);
    struct Asleep asleep = {job, sig};
    if (!wait_for(asleep_past, &asleep)) fail("session: the job did not go on after %s", arg);
    if (waitpid(job, &status, WUNTRACED | WNOHANG) != 0) {
      expect_status("session: after the discarded stop", status, 0);
      return 1;
    }
    if (!switched(NULL)) {
      fail("session: after %s the job runs without processed input", arg);
      end_job(job);
      return 1;
    }
    send(job, "^C");
    status = wait_job(job);
    expect_status("session: Ctrl-C after it", status,
                  WIFSIGNALED(status) && WTERMSIG(status) == SIGINT);
    if (!WIFSIGNALED(status) && !WIFEXITED(status)) end_job(job);
    expect_found("after the job ended");
  } else if (strcmp(scenario, "stop") == 0 || strcmp(scenario, "bg") == 0) {
    int sig = signal_of(arg);
    int rounds = strcmp(scenario, "stop") == 0 ? 2 : 1;
    for (int round = 1; round <= rounds; ++round) {
      send(job, arg);
      status = wait_job(job);
      char when[64];
      snprintf(when, sizeof when, "stop %d", round);
      expect_status(when, status, WIFSTOPPED(status) && WSTOPSIG(status) == sig);
      if (!WIFSTOPPED(status)) break;
      shell_takes_terminal();
      snprintf(when, sizeof when, "while the job is stopped (%d)", round);
      expect_found(when);
      if (strcmp(scenario, "stop") == 0) {
        if (tcsetpgrp(slave_fd, job) != 0) die("tcsetpgrp");  // fg
        killpg(job, SIGCONT);
        if (!wait_for(switched, NULL)) {
          fail("fg %d: the job did not switch the terminal again", round);
          break;
        }
      } else {
        killpg(job, SIGCONT);  // bg
      }
    }
    if (output == kPipe) drain(out[0], job);
    status = wait_job(job);
    expect_status("after the job went on", status, WIFEXITED(status) && WEXITSTATUS(status) == 0);
    if (WIFSTOPPED(status)) end_job(job);
    shell_takes_terminal();
    expect_found("after the job ended");
  } else if (strcmp(scenario, "ignored") == 0) {
    send_now(job, arg);
    kill(job, SIGTERM);
    status = wait_job(job);
    expect_status("ignored: SIGTERM after it", status,
                  WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
    shell_takes_terminal();
    expect_found("after the job ended");
  } else {
    printf("pty_session: no scenario %s\n", scenario);
    end_job(job);
    return 2;
  }
  return failures ? 1 : 0;
}

static volatile sig_atomic_t interrupted;
static void note_interruption(int sig) { interrupted = sig; }

int main(int argc, char** argv) {
  int i = 1;
  for (; i + 1 < argc && strncmp(argv[i], "--", 2) == 0 && argv[i][2] != '\0'; i += 2) {
    if (strcmp(argv[i], "--out") == 0) {
      output = strcmp(argv[i + 1], "tty") == 0    ? kTty
               : strcmp(argv[i + 1], "null") == 0 ? kNull
                                                  : kPipe;
    } else if (strcmp(argv[i], "--ignore") == 0) {
      ignored_signal = signal_of(argv[i + 1]);
    } else if (strcmp(argv[i], "--block") == 0) {
      blocked_signal = signal_of(argv[i + 1]);
    } else {
      printf("pty_session: unknown option %s\n", argv[i]);
      return 2;
    }
  }
  if (i + 3 >= argc || strcmp(argv[i + 2], "--") != 0) {
    printf(
        "usage: pty_session [--out pipe|tty|null] [--ignore SIG] [--block SIG] SCENARIO ARG -- "
        "PROGRAM [ARGS]\n");
    return 2;
  }
  const char* scenario = argv[i];
  const char* arg = argv[i + 1];
  program = argv + i + 3;
  own_session = strcmp(scenario, "session") == 0;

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
    // The shell: leader of a session on the terminal, which it controls
    // (unless the job is to lead a session of its own there); like a shell
    // it is not stopped by the terminal itself. It ends with the session's
    // first process, however that ends.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() == 1) _exit(2);
    signal(SIGTERM, SIG_DFL);
    signal(SIGINT, SIG_DFL);
    signal(SIGHUP, SIG_DFL);
    if (setsid() < 0) die("setsid");
    if (!own_session && ioctl(slave_fd, TIOCSCTTY, 0) != 0) die("TIOCSCTTY");
    signal(SIGTTOU, SIG_IGN);
    signal(SIGTTIN, SIG_IGN);
    signal(SIGTSTP, SIG_IGN);
    signal(SIGPIPE, SIG_IGN);
    struct termios t = modes();
    cfmakeraw(&t);
    if (output == kTty) t.c_iflag |= IXON;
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
