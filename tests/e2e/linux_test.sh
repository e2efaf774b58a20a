#!/usr/bin/env bash
# End-to-end tests of the Linux program: runs the built binary under a
# frozen clock (tests/fakeclock) and generated locales and compares bytes.
# Under an emulator, JETZT_RUNNER and JETZT_FAKE_CLOCK (see expect.sh).
# Usage: linux_test.sh path/to/jetzt
set -u
set -f  # arguments like /?? are no file patterns here
. "$(dirname "${BASH_SOURCE[0]}")/opening.sh"
need_fake_clock
need_command perl perl
need_file /usr/share/zoneinfo/Europe/Vienna tzdata
for locale in de_AT.UTF-8 de_DE.UTF-8 de_DE.ISO-8859-1 en_US.UTF-8 fi_FI.UTF-8 ru_RU.KOI8-R; do
  need_locale "$locale"
done
need_program "$1"
begin
jetzt=$(readlink -f "$1")
name=$(basename "$jetzt")


# Runs jetzt at the test instant; stdout to $work/out, stderr to $work/err.
at() {  # at LOCALE ARGS...
  local locale=$1; shift
  freeze '2026-01-15 23:59:59'
  TZ=UTC LC_ALL=$locale "${frozen[@]}" "$jetzt" "$@" >"$work/out" 2>"$work/err"
  rc=$?
}


header=$(header_of "$name")

# --- Date and time under each locale ----------------------------------------
for case in \
  "C|Datum:   Do., 15. J\xc3\xa4nner 2026|Uhrzeit: 23:59:59" \
  "C.UTF-8|Datum:   Do., 15. J\xc3\xa4nner 2026|Uhrzeit: 23:59:59" \
  "de_AT.UTF-8|Datum:   Do., 15. J\xc3\xa4nner 2026|Uhrzeit: 23:59:59" \
  "de_DE.UTF-8|Datum:   Do., 15. J\xc3\xa4nner 2026|Uhrzeit: 23:59:59" \
  "de_DE.ISO-8859-1|Datum:   Do., 15. J\xe4nner 2026|Uhrzeit: 23:59:59" \
  "en_US.UTF-8|Datum:   Thu., 15. January 2026|Uhrzeit: 23:59:59" \
  "fi_FI.UTF-8|Datum:   to., 15. tammikuu 2026|Uhrzeit: 23.59.59" \
  "xx_YY.UTF-8|Datum:   Do., 15. J\xc3\xa4nner 2026|Uhrzeit: 23:59:59"; do
  IFS='|' read -r locale date time <<<"$case"
  at "$locale"
  expect_bytes "date and time under $locale" "$work/out" "$header$date\r\n$time\r\n"
  expect_rc "$locale" 0
  expect_no_stderr "$locale"
done

# The clock past the last second a 32-bit time_t holds (2038-01-19
# 03:14:07 UTC), and past an unsigned one: the frozen clock's 32-bit entry
# points then fail as the C library's do, so a 32-bit program shows these
# only when it reads the clock and converts it in 64 bits.
while IFS='#' read -r when date time; do
  freeze "$when"
  TZ=UTC LC_ALL=C "${frozen[@]}" "$jetzt" >"$work/out" 2>"$work/err"
  rc=$?
  expect_bytes "clock at $when" "$work/out" "${header}Datum:   $date\r\nUhrzeit: $time\r\n"
  expect_rc "clock at $when" 0
  expect_no_stderr "clock at $when"
done <<EOF2
2038-01-19 03:14:07#Di., 19. J\xc3\xa4nner 2038#03:14:07
2038-01-19 03:14:08#Di., 19. J\xc3\xa4nner 2038#03:14:08
2106-02-07 06:28:16#So., 7. Februar 2106#06:28:16
EOF2

# Only LC_TIME gives the names, even when another category is missing.
freeze '2026-03-02 08:00:00'
TZ=UTC LANG=de_CH.UTF-8 LC_TIME=de_AT.UTF-8 "${frozen[@]}" "$jetzt" >"$work/out" 2>"$work/err"
rc=$?
expect_bytes "LC_TIME alone" "$work/out" "${header}Datum:   Mo., 2. M\xc3\xa4rz 2026\r\nUhrzeit: 08:00:00\r\n"

# Names in a character set of no table of the program's own are decoded by
# the C library. (Not under an emulator, whose C library for the target may
# come without its converters.)
if [ -z "${JETZT_RUNNER-}" ]; then
  freeze '2026-01-15 23:59:59'
  TZ=UTC LC_CTYPE=C.UTF-8 LC_TIME=ru_RU.KOI8-R "${frozen[@]}" "$jetzt" >"$work/out" 2>"$work/err"
  rc=$?
  expect_bytes "LC_TIME=ru_RU.KOI8-R" "$work/out" \
    "${header}Datum:   \xd0\xa7\xd1\x82., 15. \xd0\xaf\xd0\xbd\xd0\xb2\xd0\xb0\xd1\x80\xd1\x8c 2026\r\nUhrzeit: 23:59:59\r\n"
fi

# Local time follows TZ: Vienna is one or two hours (summer time) ahead of
# UTC. Real clock, so a second try covers a change of the hour in between.
vienna_ahead() {
  local utc vienna
  utc=$(TZ=UTC LC_ALL=C "${runner[@]}" "$jetzt" | grep -a '^Uhrzeit:' | cut -c10-11)
  vienna=$(TZ=Europe/Vienna LC_ALL=C "${runner[@]}" "$jetzt" | grep -a '^Uhrzeit:' | cut -c10-11)
  ahead=$(( (10#$vienna - 10#$utc + 24) % 24 ))
  [ "$ahead" = 1 ] || [ "$ahead" = 2 ]
}
vienna_ahead || vienna_ahead || fail "local time under TZ=Europe/Vienna: $ahead hours ahead"

# --- Switches ---------------------------------------------------------------
help=$(help_of "$name")
datetime="Datum:   Do., 15. J\xc3\xa4nner 2026\r\nUhrzeit: 23:59:59\r\n"
# One case a line: the expected output after the header, then each
# argument, all separated by "#" (a "#" at the end keeps trailing blanks).
while IFS='#' read -r -a case; do
  args=("${case[@]:1}")
  what="arguments$(printf ' [%s]' "${args[@]}")"
  at de_DE.UTF-8 "${args[@]}"
  expect_bytes "$what" "$work/out" "$header${case[0]}"
  expect_rc "$what" 0
  expect_no_stderr "$what"
done <<EOF2
$help#/?
$help#/h
$help#/H
$help#a.txt#/?
$help#abc/h
$help#/?#/x
$help#  /h  #
${help}Der Parameter \"/X\" existiert nicht!\r\n#/x
${help}Der Parameter \"/Help\" existiert nicht!\r\n#/help
${help}Der Parameter \"/\" existiert nicht!\r\n#/
${help}Der Parameter \"/X\" existiert nicht!\r\n#/x#/?
${help}Der Parameter \"/??\" existiert nicht!\r\n#/??
${help}Der Parameter \"/?x\" existiert nicht!\r\n#/?x
${help}Der Parameter \"/X\" existiert nicht!\r\n#/x|/y
${help}Der Parameter \"/\xc3\x84\" existiert nicht!\r\n#/ä
${help}Der Parameter \"/\xc3\x89\" existiert nicht!\r\n#/é
${help}Der Parameter \"/\xc3\x9f\" existiert nicht!\r\n#/ß
$datetime
$datetime#a.txt
$datetime#-h
EOF2

# Arguments come in the locale's character set; bytes that do not decode
# become a replacement character.
at de_DE.ISO-8859-1 $'/\xe4'
expect_bytes "Latin-1 argument" "$work/out" "$header${help//\\xc3\\xa4/\\xe4}Der Parameter \"/\xc4\" existiert nicht!\r\n"
at de_DE.UTF-8 $'/\xff'
expect_bytes "undecodable argument" "$work/out" "$header${help}Der Parameter \"/\xef\xbf\xbd\" existiert nicht!\r\n"

# --- Where the output goes --------------------------------------------------
# A closed standard output: nothing can be written, the last resort speaks.
TZ=UTC LC_ALL=C "${runner[@]}" "$jetzt" >&- 2>"$work/err"
rc=$?
expect_rc "closed stdout" 1
grep -qaP "^Exception EInOutError in Modul $name bei [0-9A-F]{8}\.\r$" "$work/err" ||
  fail "closed stdout: $(od -c "$work/err" | head -5)"
expect_bytes "closed stdout, message" <(tail -c 19 "$work/err") "E/A-Fehler 105.\r\n\r\n"

# A character device that refuses every write.
TZ=UTC LC_ALL=C "${runner[@]}" "$jetzt" >/dev/full 2>"$work/err"
rc=$?
expect_rc "/dev/full" 1
expect_bytes "/dev/full, message" <(tail -c 19 "$work/err") "E/A-Fehler 112.\r\n\r\n"

# A pipe whose reader is gone before the first write.
TZ=UTC LC_ALL=C perl -e 'pipe(my $r, my $w) or die; close $r; open(STDOUT, ">&", $w) or die; exec @ARGV' \
  "${runner[@]}" "$jetzt" 2>"$work/err"
rc=$?
expect_rc "broken pipe" 1
expect_bytes "broken pipe, report" "$work/err" "EInOutError: E/A-Fehler 232\r\n"

# The null device takes everything.
TZ=UTC LC_ALL=C "${runner[@]}" "$jetzt" >/dev/null 2>"$work/err"
rc=$?
expect_rc "/dev/null" 0
expect_no_stderr "/dev/null"

# Appended to a file larger than 2 GiB (sparse): its size needs more than
# 32 bits, and the output still goes after its end.
big=$((3 * 1024 * 1024 * 1024))
truncate -s "$big" "$work/big"
freeze '2026-01-15 23:59:59'
TZ=UTC LC_ALL=C "${frozen[@]}" "$jetzt" >>"$work/big" 2>"$work/err"
rc=$?
expect_rc "appended to a 3 GiB file" 0
expect_no_stderr "appended to a 3 GiB file"
expect_bytes "appended to a 3 GiB file" <(tail -c +$((big + 1)) "$work/big") "$header$datetime"
rm -f "$work/big"

# Standard input closed or redirected changes nothing.
at C <&-
expect_bytes "stdin closed" "$work/out" "$header$datetime"

expect_summary
