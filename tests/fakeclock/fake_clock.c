/* A frozen wall clock for the program under test, preloaded into its
 * process alone: no wrapper process between the test and the program, no
 * shared state between runs. Reaches where a wrapper cannot: a
 * foreign-architecture process under qemu-user (QEMU_SET_ENV=LD_PRELOAD=
 * ...,JETZT_FAKE_TIME=...), a 32-bit Wine that reads the clock through the
 * 64-bit-time entry points, a program whose parent watches its own process.
 *
 * JETZT_FAKE_TIME holds seconds since the epoch (UTC, may be negative); the
 * wall clock then always reads that instant, through time(), gettimeofday()
 * and clock_gettime() of CLOCK_REALTIME and CLOCK_REALTIME_COARSE, and their
 * 64-bit-time forms of 32-bit C libraries. Where time_t has 32 bits, the
 * entry points without 64-bit time answer as the C library does for an
 * instant they cannot hold (past 2038-01-19 03:14:07 UTC, before
 * 1901-12-13 20:45:52): EOVERFLOW, and (time_t)-1 from time(); a program
 * that shows such an instant reads the clock in 64 bits. Without the
 * variable, and for every other clock (monotonic, CPU time), the calls go
 * through to the C library. CMake builds it (fake_clock.cmake); by hand:
 *   CC -shared -fPIC -O2 -o fake_clock.so fake_clock.c -ldl
 * Built with -DJETZT_FAKE_CLOCK_NOTHING it replaces nothing: the stand-in
 * for processes whose clock must keep running.
 */
#ifdef JETZT_FAKE_CLOCK_NOTHING
int jetzt_fake_clock_nothing;
#else
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdint.h>
#include <stdlib.h>
#include <sys/time.h>
#include <time.h>

/* Little-endian only: where time_t has 32 bits, the nanoseconds' padding
 * word of struct timespec64 is written as zero with them. */
#include "time64.h"

static int frozen(int64_t* seconds) {
  const char* text = getenv("JETZT_FAKE_TIME");
  char* end;
  long long value;
  if (text == NULL || *text == '\0') return 0;
  value = strtoll(text, &end, 10);
  if (*end != '\0') return 0;
  *seconds = value;
  return 1;
}

/* Whether SECONDS fits time_t; if not, errno is EOVERFLOW. */
static int fits_time_t(int64_t seconds) {
  if ((int64_t)(time_t)seconds == seconds) return 1;
  errno = EOVERFLOW;
  return 0;
}

static int is_wall_clock(clockid_t id) {
  return id == CLOCK_REALTIME || id == CLOCK_REALTIME_COARSE;
}

static void* next(const char* name) { return dlsym(RTLD_NEXT, name); }

int clock_gettime(clockid_t id, struct timespec* ts) {
  int64_t seconds;
  if (is_wall_clock(id) && frozen(&seconds)) {
    if (!fits_time_t(seconds)) return -1;
    ts->tv_sec = (time_t)seconds;
    ts->tv_nsec = 0;
    return 0;
  }
  int (*real)(clockid_t, struct timespec*) =
      (int (*)(clockid_t, struct timespec*))next("clock_gettime");
  return real(id, ts);
}

int __clock_gettime64(clockid_t id, struct timespec64* ts) {
  int64_t seconds;
  if (is_wall_clock(id) && frozen(&seconds)) {
    ts->tv_sec = seconds;
    ts->tv_nsec = 0;
    return 0;
  }
  int (*real)(clockid_t, struct timespec64*) =
      (int (*)(clockid_t, struct timespec64*))next("__clock_gettime64");
  return real(id, ts);
}

int gettimeofday(struct timeval* tv, void* tz) {
  int64_t seconds;
  if (frozen(&seconds)) {
    if (!fits_time_t(seconds)) return -1;
    tv->tv_sec = (time_t)seconds;
    tv->tv_usec = 0;
    return 0;
  }
  int (*real)(struct timeval*, void*) = (int (*)(struct timeval*, void*))next("gettimeofday");
  return real(tv, tz);
}

int __gettimeofday64(struct timeval64* tv, void* tz) {
  int64_t seconds;
  if (tv != NULL && frozen(&seconds)) {
    tv->tv_sec = seconds;
    tv->tv_usec = 0;
    return 0;
  }
  int (*real)(struct timeval64*, void*) =
      (int (*)(struct timeval64*, void*))next("__gettimeofday64");
  return real(tv, tz);
}

time_t time(time_t* out) {
  int64_t seconds;
  if (frozen(&seconds)) {
    if (!fits_time_t(seconds)) return (time_t)-1;
    if (out != NULL) *out = (time_t)seconds;
    return (time_t)seconds;
  }
  time_t (*real)(time_t*) = (time_t (*)(time_t*))next("time");
  return real(out);
}

int64_t __time64(int64_t* out) {
  int64_t seconds;
  if (frozen(&seconds)) {
    if (out != NULL) *out = seconds;
    return seconds;
  }
  int64_t (*real)(int64_t*) = (int64_t (*)(int64_t*))next("__time64");
  return real(out);
}
#endif
