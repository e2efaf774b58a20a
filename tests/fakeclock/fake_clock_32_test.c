/* The frozen clock of fake_clock.c in a process whose time_t has 32 bits:
 * each entry point it replaces, asked at the edges of what 32 bits hold.
 * The entry points without 64-bit time answer as the C library does: the
 * instant where it fits, EOVERFLOW (and (time_t)-1 from time()) where it
 * does not, never an instant wrapped into the other end of the range; the
 * 64-bit-time ones answer every instant. The frozen time is set here, per
 * case: the clock reads JETZT_FAKE_TIME at every call.
 *
 * Built with a 32-bit compiler without _TIME_BITS=64 and run with the
 * clock of the same kind preloaded (fake_clock.cmake), for instance:
 *   qemu-i386 -E LD_PRELOAD=fake_clock.so fake_clock_32_test
 * Exit status 0 where every answer is right; each wrong one prints a line. */
#define _GNU_SOURCE
#include <errno.h>
#include <inttypes.h>
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/time.h>
#include <time.h>

_Static_assert(sizeof(time_t) == 4, "build for a 32-bit time_t, without _TIME_BITS=64");

#include "time64.h"

static int failures;

static void fail(int64_t instant, const char* call, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
static void fail(int64_t instant, const char* call, const char* format, ...) {
  va_list args;
  printf("FAIL: at %" PRId64 ", %s: ", instant, call);
  va_start(args, format);
  vprintf(format, args);
  va_end(args);
  printf("\n");
  ++failures;
}

/* A 32-bit call's answer: status and seconds, and errno after it. */
static void expect32(int64_t instant, const char* call, int status, int64_t seconds, int error) {
  int fits = instant >= INT32_MIN && instant <= INT32_MAX;
  if (fits && (status != 0 || seconds != instant))
    fail(instant, call, "status %d, %" PRId64 " s, expected 0, the instant", status, seconds);
  if (!fits && (status != -1 || error != EOVERFLOW))
    fail(instant, call, "status %d (%" PRId64 " s), errno %s, expected -1, EOVERFLOW", status,
         seconds, strerror(error));
}

static void expect64(int64_t instant, const char* call, int status, int64_t seconds) {
  if (status != 0 || seconds != instant)
    fail(instant, call, "status %d, %" PRId64 " s, expected 0, the instant", status, seconds);
}

static void check(int64_t instant) {
  char text[32];
  snprintf(text, sizeof text, "%" PRId64, instant);
  setenv("JETZT_FAKE_TIME", text, 1);

  static const struct {
    clockid_t id;
    const char* name;
  } clocks[] = {{CLOCK_REALTIME, "clock_gettime(CLOCK_REALTIME)"},
                {CLOCK_REALTIME_COARSE, "clock_gettime(CLOCK_REALTIME_COARSE)"}};
  for (size_t i = 0; i < sizeof clocks / sizeof clocks[0]; ++i) {
    struct timespec ts = {0, 1};
    errno = 0;
    int status = clock_gettime(clocks[i].id, &ts);
    expect32(instant, clocks[i].name, status, ts.tv_sec, errno);
    struct timespec64 ts64 = {0, 1};
    status = __clock_gettime64(clocks[i].id, &ts64);
    expect64(instant, clocks[i].name, status, ts64.tv_sec);
  }

  struct timeval tv = {0, 1};
  errno = 0;
  int status = gettimeofday(&tv, NULL);
  expect32(instant, "gettimeofday", status, tv.tv_sec, errno);
  struct timeval64 tv64 = {0, 1};
  status = __gettimeofday64(&tv64, NULL);
  expect64(instant, "__gettimeofday64", status, tv64.tv_sec);

  time_t stored = 0;
  errno = 0;
  time_t seconds = time(&stored);
  int error = errno;
  if (seconds != stored && seconds != (time_t)-1)
    fail(instant, "time", "returned %" PRId64 ", stored %" PRId64, (int64_t)seconds,
         (int64_t)stored);
  expect32(instant, "time", seconds == (time_t)-1 ? -1 : 0, seconds, error);
  int64_t stored64 = 0;
  int64_t seconds64 = __time64(&stored64);
  expect64(instant, "__time64", seconds64 == stored64 ? 0 : -1, seconds64);
}

int main(void) {
  /* The last and the first second that 32 bits hold (2038-01-19 03:14:07
   * and 1901-12-13 20:45:52 UTC), the seconds just past them, the epoch,
   * and 9999-12-31 23:59:59. */
  static const int64_t instants[] = {
      INT32_MAX, (int64_t)INT32_MAX + 1, INT32_MIN, (int64_t)INT32_MIN - 1, 0, 253402300799};
  for (size_t i = 0; i < sizeof instants / sizeof instants[0]; ++i) check(instants[i]);
  if (failures == 0) printf("all checks passed\n");
  return failures == 0 ? 0 : 1;
}
