/* The floor: the least a static glibc program does to print the same lines
   as a run without arguments. It loads the LC_TIME locale, reads the clock
   once, takes the names from the locale (built-in German ones for C and
   POSIX), formats by hand and writes everything with a single write. */
#define _GNU_SOURCE /* ALTMON_1 */
#include <langinfo.h>
#include <locale.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include "header_text.h"

static const char kHeader[] = HEADER_TEXT;

static const char* const kDays[7] = {"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"};
static const char* const kMonths[12] = {"J\xc3\xa4nner", "Februar", "M\xc3\xa4rz", "April",
                                        "Mai",           "Juni",    "Juli",        "August",
                                        "September",     "Oktober", "November",    "Dezember"};

static char* Append(char* p, const char* s) {
  size_t n = strlen(s);
  memcpy(p, s, n);
  return p + n;
}

static char* TwoDigits(char* p, int value) {
  *p++ = (char)('0' + value / 10);
  *p++ = (char)('0' + value % 10);
  return p;
}

int main(void) {
  const char* name = setlocale(LC_TIME, "");
  int builtIn = name == NULL || strcmp(name, "C") == 0 || strcmp(name, "POSIX") == 0 ||
                strncmp(name, "C.", 2) == 0;
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  struct tm t;
  localtime_r(&now.tv_sec, &t);

  const char* day = builtIn ? kDays[t.tm_wday] : nl_langinfo(ABDAY_1 + t.tm_wday);
  const char* month = builtIn ? kMonths[t.tm_mon] : nl_langinfo(ALTMON_1 + t.tm_mon);
  if (strcmp(month, "Januar") == 0) month = kMonths[0];

  char text[sizeof kHeader + 256];
  char* p = text;
  memcpy(p, kHeader, sizeof kHeader - 1);
  p += sizeof kHeader - 1;
  p = Append(p, "Datum:   ");
  p = Append(p, day);
  p = Append(p, "., ");
  if (t.tm_mday >= 10) *p++ = (char)('0' + t.tm_mday / 10);
  *p++ = (char)('0' + t.tm_mday % 10);
  p = Append(p, ". ");
  p = Append(p, month);
  *p++ = ' ';
  int year = t.tm_year + 1900;
  p = TwoDigits(p, year / 100 % 100);
  p = TwoDigits(p, year % 100);
  p = Append(p, "\r\nUhrzeit: ");
  p = TwoDigits(p, t.tm_hour);
  *p++ = ':';
  p = TwoDigits(p, t.tm_min);
  *p++ = ':';
  p = TwoDigits(p, t.tm_sec > 59 ? 59 : t.tm_sec);
  p = Append(p, "\r\n");
  return write(1, text, (size_t)(p - text)) == p - text ? 0 : 1;
}
