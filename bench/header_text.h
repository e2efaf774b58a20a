/* The header bytes of a run of jetzt, for the comparison programs. The
   build passes the version, years and contact settings it was configured
   with. */
#ifndef JETZT_BENCH_HEADER_TEXT_H
#define JETZT_BENCH_HEADER_TEXT_H

#ifndef HEADER_NAME
#define HEADER_NAME "jetzt"
#endif
#ifndef VERSION
#define VERSION "1.01"
#endif
#ifndef YEARS
#define YEARS "2009-2019"
#endif
#ifndef CONTACT_EMAIL
#define CONTACT_EMAIL "jetzt@example.org"
#endif
#ifndef WEBSITE
#define WEBSITE "https://example.org/jetzt"
#endif

#define HEADER_TEXT                                                      \
  "\r\n" HEADER_NAME " V" VERSION                                        \
  " (D10.3)\r\n"                                                         \
  "Datum und Uhrzeit auf der Konsole. (C) Die Autoren von jetzt, " YEARS \
  "\r\n"                                                                 \
  "    E-Mail: " CONTACT_EMAIL ", Internet: " WEBSITE                    \
  "\r\n"                                                                 \
  "\r\n"

#endif
