/* The limit: a static program that writes the bytes of a run at a fixed
   instant with a single write and does nothing else. */
#include <unistd.h>

#include "header_text.h"

static const char kText[] = HEADER_TEXT
    "Datum:   Do., 15. J\xc3\xa4nner 2026\r\n"
    "Uhrzeit: 23:59:59\r\n";

int main(void) { return write(1, kText, sizeof kText - 1) == (ssize_t)(sizeof kText - 1) ? 0 : 1; }
