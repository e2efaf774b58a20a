#!/usr/bin/env bash
# End-to-end tests of how the program finds its character sets in the
# environment: the output is in the LC_CTYPE locale's character set and the
# names in the LC_TIME locale's, whichever variables name them (LC_ALL before
# the category's own variable before LANG, empty ones skipped), and a run
# from a deep directory still knows its own file name.
# Under an emulator, JETZT_RUNNER and JETZT_FAKE_CLOCK (see expect.sh).
# Usage: locale_env_test.sh path/to/jetzt (a build whose C library is shared)
set -u
. "$(dirname "${BASH_SOURCE[0]}")/opening.sh"
need_fake_clock
need_locale de_DE.UTF-8
need_locale de_DE.ISO-8859-1
need_program "$1"
begin
jetzt=$(readlink -f "$1")

header=$(header_of jetzt)
utf8="Datum:   Mo., 2. M\xc3\xa4rz 2026\r\nUhrzeit: 08:00:00\r\n"
latin1="Datum:   Mo., 2. M\xe4rz 2026\r\nUhrzeit: 08:00:00\r\n"

freeze '2026-03-02 08:00:00'
# Each case: the variables to set (the rest unset, but for the options of a
# sanitizer build), then the expected lines.
while IFS='#' read -r variables expected; do
  # shellcheck disable=SC2086  # the variables are words on purpose
  env -i TZ=UTC ${ASAN_OPTIONS+"ASAN_OPTIONS=$ASAN_OPTIONS"} ${UBSAN_OPTIONS+"UBSAN_OPTIONS=$UBSAN_OPTIONS"} \
    $variables "${frozen[@]}" "$jetzt" >"$work/out" 2>&1
  printf "$header${!expected}" >"$work/expected"
  cmp -s "$work/expected" "$work/out" || {
    fail "$variables"
    diff <(od -c "$work/expected") <(od -c "$work/out") | head -10
  }
done <<'EOF2'
LANG=de_DE.ISO-8859-1#latin1
LC_ALL= LANG=de_DE.ISO-8859-1#latin1
LC_TIME=de_DE.ISO-8859-1#utf8
LC_CTYPE=POSIX LC_TIME=de_DE.ISO-8859-1#utf8
LC_CTYPE=C LANG=de_DE.ISO-8859-1#utf8
LC_CTYPE=de_DE.ISO-8859-1 LC_TIME=de_DE.UTF-8#latin1
LC_CTYPE=de_DE.UTF-8 LC_TIME=de_DE.ISO-8859-1#utf8
LC_CTYPE=de_DE.ISO-8859-1 LANG=de_DE.UTF-8#latin1
LC_ALL=de_DE.ISO-8859-1 LC_CTYPE=de_DE.UTF-8#latin1
LC_ALL=de_DE.UTF-8 LC_TIME=de_DE.ISO-8859-1#utf8
LC_CTYPE=de_DE.iso88591 LC_TIME=de_DE.ISO-8859-1#latin1
LC_CTYPE=xx_YY.ISO-8859-1 LC_TIME=de_DE.ISO-8859-1#utf8
EOF2

# A program path far longer than any buffer on the stack.
deep=$work
for part in 1 2 3 4 5; do deep=$deep/$(printf "%0200d" "$part"); done
mkdir -p "$deep" && cp "$jetzt" "$deep/jetzt"
TZ=UTC LC_ALL=C "${frozen[@]}" "$deep/jetzt" /? >"$work/out" 2>&1
expect_bytes "deep path" "$work/out" "$header$(help_of jetzt)"

expect_summary
