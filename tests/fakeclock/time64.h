/* The 64-bit time layouts of 32-bit C libraries and their entry points,
 * which the library's own headers declare only under _TIME_BITS=64; on
 * 64-bit targets the layouts match struct timespec and struct timeval.
 * fake_clock.c replaces these entry points, fake_clock_32_test.c calls
 * them. */
#ifndef JETZT_FAKE_CLOCK_TIME64_H
#define JETZT_FAKE_CLOCK_TIME64_H

#include <stdint.h>
#include <time.h>

struct timespec64 {
  int64_t tv_sec;
  int64_t tv_nsec;
};
struct timeval64 {
  int64_t tv_sec;
  int64_t tv_usec;
};
int __clock_gettime64(clockid_t id, struct timespec64* ts);
int __gettimeofday64(struct timeval64* tv, void* tz);
int64_t __time64(int64_t* out);

#endif
