/* Times whole processes in paired runs. Each round starts every command
   once, in an order shuffled anew for every round and never starting with
   the command that ended the round before: a program started right after
   itself finds its pages and caches warm, and a fixed order would hand that
   advantage to the same commands every time. Standard output goes to
   /dev/null (or the file given with -o, emptied for every run), and the
   programs get only the environment given. Reports per command the median
   wall time, the median of its per-round ratios to the first command and
   their quartiles; the same for its processor time (user and system),
   which leaves out the time spent waiting for a processor on a busy
   machine; and the median peak resident memory of a few further runs
   started by fork.

   On a shared, noisy machine absolute times move from run to run; the
   ratio of two runs made a moment apart moves much less.

   With -p A/B it also reports, for the commands named A and B, the median
   and quartiles of the per-round ratios A / B (wall and processor time):
   the comparison of two programs measured in the same rounds.

   Usage: paired_runs ROUNDS [-o FILE] [-e NAME=VALUE]... [-p A/B]...
                      -- NAME CMD [ARGS...] ; NAME CMD ... */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

enum { kMaxCommands = 16, kMaxEnv = 16, kMaxPairs = 8, kMemoryRounds = 5 };

struct Command {
  const char* name;
  char** argv;
  double* wall;  /* seconds, one per round */
  double* ratio; /* wall / wall of the first command in the same round */
  double* cpu;   /* user + system seconds, one per round */
  double* cpuRatio;
  long* peakKb; /* KB, one per memory round */
};

static double Now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

static int CompareDoubles(const void* a, const void* b) {
  double x = *(const double*)a, y = *(const double*)b;
  return x < y ? -1 : x > y;
}

static int CompareLongs(const void* a, const void* b) {
  long x = *(const long*)a, y = *(const long*)b;
  return x < y ? -1 : x > y;
}

/* The value at fraction q of a sorted array (nearest rank). */
static double Quantile(const double* sorted, int n, double q) {
  int i = (int)(q * (n - 1) + 0.5);
  return sorted[i];
}

/* A new order of the commands 0 .. count-1 that does not begin with
   avoidFirst (where there is more than one command). */
static void Shuffle(int* order, int count, int avoidFirst) {
  do {
    for (int k = count - 1; k > 0; --k) {
      int j = rand() % (k + 1);
      int t = order[k];
      order[k] = order[j];
      order[j] = t;
    }
  } while (count > 1 && order[0] == avoidFirst);
}

/* Waits for a child; its wall time since start, or a negative value when
   it did not exit with status 0. Its processor time (user and system, which
   the kernel counts exactly in total) goes to *cpu where cpu is not null. */
static double Reap(struct Command* c, pid_t pid, double start, long* peakKb, double* cpu) {
  int status;
  struct rusage usage;
  while (wait4(pid, &status, 0, &usage) < 0) {
    if (errno != EINTR) return -1;
  }
  double wall = Now() - start;
  *peakKb = usage.ru_maxrss;
  if (cpu != NULL) {
    *cpu = (double)(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           (double)(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    fprintf(stderr, "%s: exit status %d\n", c->name, status);
    return -1;
  }
  return wall;
}

/* Runs one command to its end as posix_spawn starts it (as a shell or a
   benchmark tool would); returns its wall time or a negative value. */
static double TimeOnce(struct Command* c, char** env, posix_spawn_file_actions_t* actions,
                       double* cpu) {
  pid_t pid;
  long ignored;
  double start = Now();
  int error = posix_spawn(&pid, c->argv[0], actions, NULL, c->argv, env);
  if (error != 0) {
    fprintf(stderr, "%s: cannot start %s: %s\n", c->name, c->argv[0], strerror(error));
    return -1;
  }
  return Reap(c, pid, start, &ignored, cpu);
}

/* Runs one command to its end after fork, for its peak memory: a child
   that shares this process's memory until exec (posix_spawn, vfork) would
   report this process's peak as its own. */
static long PeakMemoryKb(struct Command* c, char** env, int outputFd) {
  long peakKb = -1;
  pid_t pid = fork();
  if (pid == 0) {
    dup2(outputFd, 1);
    execve(c->argv[0], c->argv, env);
    _exit(127);
  }
  if (pid < 0 || Reap(c, pid, Now(), &peakKb, NULL) < 0) return -1;
  return peakKb;
}

int main(int argc, char** argv) {
  if (argc < 4) {
    fprintf(stderr,
            "usage: %s ROUNDS [-o FILE] [-e NAME=VALUE]... [-p A/B]... -- NAME CMD [ARGS...] ; "
            "...\n",
            argv[0]);
    return 2;
  }
  int rounds = atoi(argv[1]);
  if (rounds < 1) rounds = 1;
  char* env[kMaxEnv + 1];
  const char* output = "/dev/null";
  int envCount = 0;
  const char* pairs[kMaxPairs];
  int pairCount = 0;
  int i = 2;
  for (; i < argc && strcmp(argv[i], "--") != 0; ++i) {
    if (strcmp(argv[i], "-e") == 0 && i + 1 < argc && envCount < kMaxEnv)
      env[envCount++] = argv[++i];
    if (strcmp(argv[i], "-o") == 0 && i + 1 < argc) output = argv[++i];
    if (strcmp(argv[i], "-p") == 0 && i + 1 < argc && pairCount < kMaxPairs)
      pairs[pairCount++] = argv[++i];
  }
  env[envCount] = NULL;
  ++i;

  struct Command commands[kMaxCommands];
  int count = 0;
  while (i < argc && count < kMaxCommands) {
    struct Command* c = &commands[count++];
    c->name = argv[i++];
    c->argv = &argv[i];
    while (i < argc && strcmp(argv[i], ";") != 0) ++i;
    if (i < argc) argv[i++] = NULL; /* ends this command's arguments */
    c->wall = calloc((size_t)rounds, sizeof(double));
    c->ratio = calloc((size_t)rounds, sizeof(double));
    c->cpu = calloc((size_t)rounds, sizeof(double));
    c->cpuRatio = calloc((size_t)rounds, sizeof(double));
    c->peakKb = calloc(kMemoryRounds, sizeof(long));
  }
  if (count == 0) return 2;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, output, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  int outputFd = open(output, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (outputFd < 0) {
    perror(output);
    return 1;
  }

  int order[kMaxCommands];
  for (int k = 0; k < count; ++k) order[k] = k;
  int previousLast = -1;
  srand(1);
  for (int round = 0; round < rounds; ++round) {
    Shuffle(order, count, previousLast);
    previousLast = order[count - 1];
    for (int k = 0; k < count; ++k) {
      struct Command* c = &commands[order[k]];
      double wall = TimeOnce(c, env, &actions, &c->cpu[round]);
      if (wall < 0) return 1;
      c->wall[round] = wall;
    }
    for (int k = 0; k < count; ++k) {
      commands[k].ratio[round] = commands[k].wall[round] / commands[0].wall[round];
      commands[k].cpuRatio[round] = commands[k].cpu[round] / commands[0].cpu[round];
    }
  }
  for (int round = 0; round < kMemoryRounds; ++round) {
    for (int k = 0; k < count; ++k) {
      struct Command* c = &commands[k];
      if ((c->peakKb[round] = PeakMemoryKb(c, env, outputFd)) < 0) return 1;
    }
  }

  /* The pairs first: the table below sorts each command's times. */
  double* pairWall = calloc((size_t)rounds, sizeof(double));
  double* pairCpu = calloc((size_t)rounds, sizeof(double));
  char pairLines[kMaxPairs][160];
  for (int p = 0; p < pairCount; ++p) {
    const char* slash = strchr(pairs[p], '/');
    int a = -1, b = -1;
    for (int k = 0; slash != NULL && k < count; ++k) {
      if (strncmp(commands[k].name, pairs[p], (size_t)(slash - pairs[p])) == 0 &&
          commands[k].name[slash - pairs[p]] == '\0')
        a = k;
      if (strcmp(commands[k].name, slash + 1) == 0) b = k;
    }
    if (a < 0 || b < 0) {
      fprintf(stderr, "-p %s: not two commands' names\n", pairs[p]);
      return 2;
    }
    for (int round = 0; round < rounds; ++round) {
      pairWall[round] = commands[a].wall[round] / commands[b].wall[round];
      pairCpu[round] = commands[a].cpu[round] / commands[b].cpu[round];
    }
    qsort(pairWall, (size_t)rounds, sizeof(double), CompareDoubles);
    qsort(pairCpu, (size_t)rounds, sizeof(double), CompareDoubles);
    snprintf(pairLines[p], sizeof pairLines[p],
             "%-19s wall %6.3fx (%.3f..%.3f)   cpu %6.3fx (%.3f..%.3f)", pairs[p],
             Quantile(pairWall, rounds, 0.5), Quantile(pairWall, rounds, 0.25),
             Quantile(pairWall, rounds, 0.75), Quantile(pairCpu, rounds, 0.5),
             Quantile(pairCpu, rounds, 0.25), Quantile(pairCpu, rounds, 0.75));
  }

  printf("%-9s %11s %8s %15s %10s %8s %15s %9s\n", "command", "median wall", "ratio", "quartiles",
         "median cpu", "ratio", "quartiles", "peak RSS");
  for (int k = 0; k < count; ++k) {
    struct Command* c = &commands[k];
    qsort(c->wall, (size_t)rounds, sizeof(double), CompareDoubles);
    qsort(c->ratio, (size_t)rounds, sizeof(double), CompareDoubles);
    qsort(c->cpu, (size_t)rounds, sizeof(double), CompareDoubles);
    qsort(c->cpuRatio, (size_t)rounds, sizeof(double), CompareDoubles);
    qsort(c->peakKb, kMemoryRounds, sizeof(long), CompareLongs);
    printf("%-9s %8.0f us %7.3fx %6.3f..%-6.3f %7.0f us %7.3fx %6.3f..%-6.3f %6ld KB\n", c->name,
           Quantile(c->wall, rounds, 0.5) * 1e6, Quantile(c->ratio, rounds, 0.5),
           Quantile(c->ratio, rounds, 0.25), Quantile(c->ratio, rounds, 0.75),
           Quantile(c->cpu, rounds, 0.5) * 1e6, Quantile(c->cpuRatio, rounds, 0.5),
           Quantile(c->cpuRatio, rounds, 0.25), Quantile(c->cpuRatio, rounds, 0.75),
           c->peakKb[kMemoryRounds / 2]);
  }
  if (pairCount > 0) printf("\nper-round ratios, median (quartiles):\n");
  for (int p = 0; p < pairCount; ++p) printf("%s\n", pairLines[p]);
  return 0;
}
