/* A shell with job control on a fresh pseudo-terminal, for the end-to-end
 * tests of what a program does to its terminal: it runs the program as a
 * job in the foreground, types keys (Ctrl-C, Ctrl-\, Ctrl-Z) or sends
 * signals, moves the job to the background and back as fg and bg do, and
 * compares the terminal's modes during the run, while the job is stopped
 * and after it. It waits for states (a mode switched, a job stopped or
 * ended), never for a fixed time; a state that never comes fails after
 * 30 s.
 *
 * Usage: pty_session [--out pipe|tty|null] [--ignore SIG] SCENARIO ARG -- PROGRAM [ARGS]
 *   --out pipe   standard output is a full pipe: the program waits in its
 *                write until the session reads (the default)
 *   --out tty    standard output is the terminal, its output stopped (Ctrl-S)
 *   --out null   /dev/null
 *   --ignore SIG the job starts with SIG ignored (as after trap '' SIG, nohup)
 * The terminal starts raw (stty raw; with --out tty also ixon). SIG and KEY
 * are signal names without SIG (INT, QUIT, RTMIN) or the keys ^C, ^\, ^Z.
 * Scenarios:
 *   end SIG|KEY    once the job has switched the terminal, SIG or KEY; the
 *                  job must end by that signal and leave the terminal as found
 *   stop SIG|KEY   the same with a stopping signal: the terminal as found
 *                  while the job is stopped; fg switches it again, and the
 *                  job then completes (exit 0) and leaves it as found
 *   bg KEY         the job stopped by KEY goes on in the background (bg) and
 *                  completes there: exit 0, never stopped by SIGTTOU, the
 *                  terminal as found
 *   ignored SIG|KEY  with --ignore: SIG or KEY must not end the job; SIGTERM
 *                  then ends it (a caught SIG, pending first, would end it
 *                  first)
 *   race SIG:N     N runs, each sent SIG at a random moment of its life
 *                  (with --out tty, the terminal without Ctrl-S):
 *                  whatever the moment, the job completes or ends by SIG,
 *                  and the terminal is as found
 * Exit status 0 where every check passed; each failed check prints a line. */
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
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

enum Output { kPipe, kTty, kNull };

static int master_fd, slave_fd;
static enum Output output = kPipe;
static int ignored_signal;
static char** program;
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

static void die(const char* what) {
  printf("pty_session: %s: %s\n", what, strerror(errno));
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
  kill(job, SIGKILL);
  waitpid(job, &status, 0);
  return status;
}

static void describe(int status, char* text, size_t room) {
  if (WIFEXITED(status))
    snprintf(text, room, "exit status %d", WEXITSTATUS(status));
  else if (WIFSIGNALED(status))
    snprintf(text, room, "ended by SIG%s", sigabbrev_np(WTERMSIG(status)));
  else if (WIFSTOPPED(status))
    snprintf(text, room, "stopped by SIG%s", sigabbrev_np(WSTOPSIG(status)));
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
 * on out. */
static pid_t start_job(int out) {
  int go[2];
  if (pipe(go) != 0) die("pipe");
  pid_t job = fork();
  if (job < 0) die("fork");
  if (job == 0) {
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
    execv(program[0], program);
    _exit(127);
  }
  setpgid(job, job);
  close(go[0]);
  if (tcsetpgrp(slave_fd, job) != 0) die("tcsetpgrp");
  if (write(go[1], "", 1) != 1) die("write");
  close(go[1]);
  return job;
}

static void shell_takes_terminal(void) {
  if (tcsetpgrp(slave_fd, getpgrp()) != 0) die("tcsetpgrp");
}

static void send(pid_t job, const char* arg) {
  char key = key_of(arg);
  if (key != 0) {
    if (write(master_fd, &key, 1) != 1) die("write");
  } else if (kill(job, signal_of(arg)) != 0) {
    die("kill");
  }
}

static int run_scenario(const char* scenario, const char* arg) {
  int out[2] = {-1, -1};
  if (strcmp(scenario, "race") == 0) {
    const char* colon = strchr(arg, ':');
    if (colon == NULL) return 2;
    char name[16];
    snprintf(name, sizeof name, "%.*s", (int)(colon - arg), arg);
    int sig = signal_of(name);
    int runs = atoi(colon + 1);
    int target = output == kTty ? slave_fd : open("/dev/null", O_WRONLY);
    int completed = 0;
    srand((unsigned)getpid());
    // The moments are spread over the life of a run without the signal, as
    // long as that took here and now; where it is longer or shorter this
    // time, the check is the same, only its moments fall elsewhere.
    struct timespec start, now;
    clock_gettime(CLOCK_MONOTONIC, &start);
    int status = wait_job(start_job(target));
    clock_gettime(CLOCK_MONOTONIC, &now);
    shell_takes_terminal();
    expect_status("a run without the signal", status,
                  WIFEXITED(status) && WEXITSTATUS(status) == 0);
    long life_ns = (now.tv_sec - start.tv_sec) * 1000000000L + now.tv_nsec - start.tv_nsec;
    for (int run = 0; run < runs; ++run) {
      pid_t job = start_job(target);
      // A random moment of the job's life: any moment must do.
      clock_gettime(CLOCK_MONOTONIC, &start);
      long wait_ns = (long)((double)rand() / RAND_MAX * (double)life_ns);
      do clock_gettime(CLOCK_MONOTONIC, &now);
      while ((now.tv_sec - start.tv_sec) * 1000000000L + now.tv_nsec - start.tv_nsec < wait_ns);
      kill(job, sig);
      status = wait_job(job);
      if (WIFSTOPPED(status)) kill(job, SIGKILL), waitpid(job, &status, 0);
      shell_takes_terminal();
      char when[64];
      snprintf(when, sizeof when, "run %d, SIG%s after %ld us", run + 1, name, wait_ns / 1000);
      expect_status(when, status,
                    (WIFEXITED(status) && WEXITSTATUS(status) == 0) ||
                        (WIFSIGNALED(status) && WTERMSIG(status) == sig));
      expect_found(when);
      completed += WIFEXITED(status);
    }
    printf("race: %d of %d runs completed before SIG%s, moments up to %ld us\n", completed, runs,
           name, life_ns / 1000);
    return failures ? 1 : 0;
  }

  if (output == kPipe) full_pipe(out);
  if (output == kTty) {
    // Ctrl-S, so that the terminal's output waits, then a character: once
    // that is queued for reading, the terminal has dealt with Ctrl-S.
    char keys[2] = {0x13, 'x'};
    if (write(master_fd, keys, 2) != 2) die("write");
    if (!wait_for(input_queued, NULL)) fail("Ctrl-S: the terminal took no input");
  }
  int target = output == kPipe ? out[1] : output == kTty ? slave_fd : open("/dev/null", O_WRONLY);
  pid_t job = start_job(target);
  if (output == kPipe) close(out[1]);
  if (!wait_for(switched, NULL)) {
    fail("%s %s: the job never switched on processed input%s", scenario, arg,
         output == kTty ? " and output" : "");
    kill(job, SIGKILL);
    return 1;
  }
  int sig = signal_of(arg);
  int status;
  if (strcmp(scenario, "end") == 0) {
    send(job, arg);
    status = wait_job(job);
    expect_status("end", status, WIFSIGNALED(status) && WTERMSIG(status) == sig);
    shell_takes_terminal();
    expect_found("after the job ended");
  } else if (strcmp(scenario, "stop") == 0 || strcmp(scenario, "bg") == 0) {
    send(job, arg);
    status = wait_job(job);
    expect_status("stop", status, WIFSTOPPED(status) && WSTOPSIG(status) == sig);
    shell_takes_terminal();
    expect_found("while the job is stopped");
    if (strcmp(scenario, "stop") == 0) {
      if (tcsetpgrp(slave_fd, job) != 0) die("tcsetpgrp");  // fg
      killpg(job, SIGCONT);
      if (!wait_for(switched, NULL)) fail("fg: the job did not switch the terminal again");
    } else {
      killpg(job, SIGCONT);  // bg
    }
    if (output == kPipe) drain(out[0], job);
    status = wait_job(job);
    expect_status("after the job went on", status, WIFEXITED(status) && WEXITSTATUS(status) == 0);
    if (WIFSTOPPED(status)) kill(job, SIGKILL), waitpid(job, &status, 0);
    shell_takes_terminal();
    expect_found("after the job ended");
  } else if (strcmp(scenario, "ignored") == 0) {
    char key = key_of(arg);
    if (key != 0) {
      // The key, then a character: once that is queued for reading, the
      // terminal has dealt with the key.
      char keys[2] = {key, 'x'};
      if (write(master_fd, keys, 2) != 2) die("write");
      if (!wait_for(input_queued, NULL)) fail("ignored: the terminal took no input");
    } else {
      kill(job, sig);
    }
    kill(job, SIGTERM);
    status = wait_job(job);
    expect_status("ignored: SIGTERM after it", status,
                  WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
    shell_takes_terminal();
    expect_found("after the job ended");
  } else {
    printf("pty_session: no scenario %s\n", scenario);
    return 2;
  }
  return failures ? 1 : 0;
}

int main(int argc, char** argv) {
  int i = 1;
  for (; i + 1 < argc && strncmp(argv[i], "--", 2) == 0 && argv[i][2] != '\0'; i += 2) {
    if (strcmp(argv[i], "--out") == 0) {
      output = strcmp(argv[i + 1], "tty") == 0    ? kTty
               : strcmp(argv[i + 1], "null") == 0 ? kNull
                                                  : kPipe;
    } else if (strcmp(argv[i], "--ignore") == 0) {
      ignored_signal = signal_of(argv[i + 1]);
    } else {
      printf("pty_session: unknown option %s\n", argv[i]);
      return 2;
    }
  }
  if (i + 3 >= argc || strcmp(argv[i + 2], "--") != 0) {
    printf(
        "usage: pty_session [--out pipe|tty|null] [--ignore SIG] SCENARIO ARG -- PROGRAM [ARGS]\n");
    return 2;
  }
  const char* scenario = argv[i];
  const char* arg = argv[i + 1];
  program = argv + i + 3;

  if (openpty(&master_fd, &slave_fd, NULL, NULL, NULL) != 0) die("openpty");
  pid_t shell = fork();
  if (shell < 0) die("fork");
  if (shell == 0) {
    // The shell: leader of a session on the terminal, which it controls;
    // like a shell it is not stopped by the terminal itself.
    if (setsid() < 0) die("setsid");
    if (ioctl(slave_fd, TIOCSCTTY, 0) != 0) die("TIOCSCTTY");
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
    struct timespec pause = {0, 1000000};
    if (read(master_fd, buffer, sizeof buffer) <= 0) nanosleep(&pause, NULL);
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 2;
}
