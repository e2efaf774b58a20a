#!/usr/bin/env bash
# End-to-end tests of the clock's and the locale's edges as the real system
# gives them: a leap second of a right/ time zone, which byte of a locale's
# time format becomes the time separator, and names of a locale that do not
# decode.
# Usage: clock_and_locale_edges_test.sh path/to/jetzt path/to/fake_clock.so
# (the frozen clock of tests/fakeclock, which gives the instant as seconds
# of the system's count: a leap second has one of its own under right/)
set -u
. "$(dirname "${BASH_SOURCE[0]}")/opening.sh"
need_command localedef locales
need_file /usr/share/zoneinfo/right/UTC tzdata
need_file /usr/share/i18n/charmaps/ISO-8859-1.gz locales
need_command perl perl-base
need_program "$1"
need_program "${2:-fake_clock.so}"
begin
jetzt=$(readlink -f "$1")
clock=$(readlink -f "$2")

header=$(header_of jetzt)

# --- A leap second ---------------------------------------------------------------
# Under right/UTC the count 1483228826 is 2016-12-31 23:59:60. The clock
# shows no 60th second: 23:59:59, the date unchanged; the next count is the
# new year.
while IFS='#' read -r count expected; do
  TZ=right/UTC LC_ALL=C LD_PRELOAD=$clock JETZT_FAKE_TIME=$count "$jetzt" >"$work/out" 2>"$work/err"
  rc=$?
  expect_rc "right/UTC at $count" 0
  expect_bytes "right/UTC at $count" "$work/out" "$header$expected"
done <<EOF2
1483228825#Datum:   Sa., 31. Dezember 2016\r\nUhrzeit: 23:59:59\r\n
1483228826#Datum:   Sa., 31. Dezember 2016\r\nUhrzeit: 23:59:59\r\n
1483228827#Datum:   So., 1. J\xc3\xa4nner 2017\r\nUhrzeit: 00:00:00\r\n
EOF2

# --- The time separator of a locale's time format ---------------------------------
# A locale of one byte per character whose time format puts a byte between
# hours and minutes: an ASCII byte becomes the separator, any other (here
# the middle dot, 0xB7 in ISO-8859-1) leaves the separator ":". The names
# show that the locale was loaded (Latin-1 bytes, not the built-in UTF-8).
other_categories() {  # the source of every category but LC_TIME, de_DE's
  printf 'comment_char %%\nescape_char /\n'
  for category in LC_IDENTIFICATION LC_CTYPE LC_COLLATE LC_MONETARY LC_NUMERIC LC_PAPER \
    LC_NAME LC_ADDRESS LC_TELEPHONE LC_MEASUREMENT LC_MESSAGES; do
    printf '%s\ncopy "de_DE"\nEND %s\n' "$category" "$category"
  done
}
make_locale() {  # make_locale NAME TIME_FORMAT
  {
    other_categories
    cat <<EOF3
LC_TIME
abday "So";"Mo";"Di";"Mi";"Do";"Fr";"Sa"
day "Sonntag";"Montag";"Dienstag";"Mittwoch";"Donnerstag";"Freitag";"Samstag"
abmon "Jan";"Feb";"M<U00E4>r";"Apr";"Mai";"Jun";"Jul";"Aug";"Sep";"Okt";"Nov";"Dez"
mon "Januar";"Februar";"M<U00E4>rz";"April";"Mai";"Juni";"Juli";"August";"September";/
    "Oktober";"November";"Dezember"
d_t_fmt "%a %d %b %Y %T"
d_fmt "%d.%m.%Y"
t_fmt "$2"
am_pm "";""
t_fmt_ampm ""
END LC_TIME
EOF3
  } >"$work/$1.src"
  mkdir -p "$work/locales"
  localedef -c -i "$work/$1.src" -f ISO-8859-1 "$work/locales/$1.ISO-8859-1" >"$work/localedef.log" 2>&1 ||
    [ -f "$work/locales/$1.ISO-8859-1/LC_TIME" ] || fail "localedef $1: $(cat "$work/localedef.log")"
}
while IFS='#' read -r name format separator; do
  make_locale "$name" "$format"
  LOCPATH=$work/locales TZ=UTC LC_ALL=$name.ISO-8859-1 LD_PRELOAD=$clock \
    JETZT_FAKE_TIME=1768521599 "$jetzt" >"$work/out" 2>"$work/err"
  rc=$?
  expect_rc "time format $format" 0
  expect_bytes "time format $format" "$work/out" \
    "${header}Datum:   Do., 15. J\xe4nner 2026\r\nUhrzeit: 23${separator}59${separator}59\r\n"
done <<'EOF2'
xx_DOT#%H.%M.%S#.
xx_MIDDOT#%H<U00B7>%M<U00B7>%S#:
EOF2

# --- Names that do not decode -------------------------------------------------------
# A UTF-8 locale whose compiled names hold bytes that are no UTF-8: Latin-1
# bytes, as a source in the wrong character set leaves them, in Thursday's
# short name ("D\xf6") and in January's name ("J\xe4nner"). localedef checks
# its source, so the bytes are patched into the compiled LC_TIME in place of
# stand-ins of the same length (the wide copies of the names are UCS-4 and
# do not match). Each such name gives way to the built-in German one; the
# names that decode stay the locale's own (upper-case here, to tell them
# from the built-in ones).
{
  other_categories
  cat <<'EOF3'
LC_TIME
abday "So";"Mo";"Di";"Mi";"Yy";"FR";"Sa"
day "Sonntag";"Montag";"Dienstag";"Mittwoch";"Donnerstag";"Freitag";"Samstag"
abmon "Jan";"Feb";"M<U00E4>r";"Apr";"Mai";"Jun";"Jul";"Aug";"Sep";"Okt";"Nov";"Dez"
mon "Zzzzzz";"FEBRUAR";"M<U00E4>rz";"April";"Mai";"Juni";"Juli";"August";"September";/
    "Oktober";"November";"Dezember"
d_t_fmt "%a %d %b %Y %T"
d_fmt "%d.%m.%Y"
t_fmt "%T"
am_pm "";""
t_fmt_ampm ""
END LC_TIME
EOF3
} >"$work/xx_BAD.src"
localedef -c -i "$work/xx_BAD.src" -f UTF-8 "$work/locales/xx_BAD.UTF-8" >"$work/localedef.log" 2>&1 ||
  [ -f "$work/locales/xx_BAD.UTF-8/LC_TIME" ] || fail "localedef xx_BAD: $(cat "$work/localedef.log")"
perl -0777 -i -pe '($a = s/\0Yy\0/\0D\xf6\0/g) && ($b = s/\0Zzzzzz\0/\0J\xe4nner\0/g) or die "stand-ins not found\n"' \
  "$work/locales/xx_BAD.UTF-8/LC_TIME" || fail "patching the names of xx_BAD"
while IFS='#' read -r count expected; do
  LOCPATH=$work/locales TZ=UTC LC_ALL=xx_BAD.UTF-8 LD_PRELOAD=$clock JETZT_FAKE_TIME=$count \
    "$jetzt" >"$work/out" 2>"$work/err"
  rc=$?
  expect_rc "undecodable names at $count" 0
  expect_no_stderr "undecodable names at $count"
  expect_bytes "undecodable names at $count" "$work/out" "$header$expected"
done <<'EOF2'
1768521599#Datum:   Do., 15. J\xc3\xa4nner 2026\r\nUhrzeit: 23:59:59\r\n
1770984000#Datum:   FR., 13. FEBRUAR 2026\r\nUhrzeit: 12:00:00\r\n
EOF2

expect_summary
