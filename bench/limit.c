/* The limit: a static program that writes the bytes of a run at a fixed
   instant with a single write and does nothing else. */
#include <unistd.h>

#ifndef HEADER_NAME
#define HEADER_NAME "jetzt"
#endif
#ifndef CONTACT_EMAIL
#define CONTACT_EMAIL "jetzt@example.org"
#endif
#ifndef WEBSITE
#define WEBSITE "https://example.org/jetzt"
#endif

static const char kText[] =
    "\r\n" HEADER_NAME
    " V1.01 (D10.3)\r\n"
    "Datum und Uhrzeit auf der Konsole. (C) Die Autoren von jetzt, 2009-2019\r\n"
    "    E-Mail: " CONTACT_EMAIL ", Internet: " WEBSITE
    "\r\n"
    "\r\n"
    "Datum:   Do., 15. J\xc3\xa4nner 2026\r\n"
    "Uhrzeit: 23:59:59\r\n";

int main(void) { return write(1, kText, sizeof kText - 1) == (ssize_t)(sizeof kText - 1) ? 0 : 1; }
