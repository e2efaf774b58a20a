#!/usr/bin/env bash
# End-to-end tests of a Windows program (32-bit or 64-bit) under Wine: runs
# it under a frozen clock with Wine's German locales and compares bytes.
# The 64-bit program runs under wine64, the 32-bit one under the 32-bit
# Wine emulated by qemu-i386; both with the frozen clock of tests/fakeclock
# (tests/wine/env.sh tells how it reaches the emulated process).
# Redirected output is in the ANSI code page (1252), the last-resort text on
# standard error in the OEM code page (850 for the German locales).
# FULL_NOWAIT_PIPE: tests/wine/full_nowait_pipe.c built for the same kind
# of Windows as jetzt.exe.
# Usage: windows_test.sh path/to/jetzt.exe path/to/full_nowait_pipe.exe
set -u
set -f  # arguments like /?? are no file patterns here
jetzt=$(readlink -f "$1")
full_nowait_pipe=$(readlink -f "${2:?usage: windows_test.sh JETZT.exe FULL_NOWAIT_PIPE.exe}")
. "$(dirname "$0")/../wine/env.sh"
. "$(dirname "${BASH_SOURCE[0]}")/opening.sh"
wine_needs "$1"
need_program "$full_nowait_pipe"
begin
wine_test_session

# $wine runs a program of the same kind as jetzt; at_instant INSTANT ...
# runs it with the clock frozen at INSTANT (local time of TZ). No run may
# hang the tests.
bits=$(wine_bits "$jetzt") || { echo "not a Windows program: $jetzt"; exit 2; }
wine=$WINE64
[ "$bits" = 32 ] && wine=$JETZT_WINE_DIR/run32.sh
at_instant() {
  local instant=$1; shift
  timeout 60 "$JETZT_WINE_DIR/frozen.sh" "$bits" "$instant" "$@"
}
wine_exe() { timeout 60 "$wine" "$@"; }

# Runs a program at an instant; stdout to $work/out, stderr to $work/err.
run_at() {  # run_at LOCALE INSTANT PROGRAM ARGS...
  local locale=$1 instant=$2; shift 2
  LC_ALL=$locale at_instant "$instant" "$@" >"$work/out" 2>"$work/err"
  rc=$?
}
at() { run_at de_DE.UTF-8 '2026-01-15 23:59:59' "$jetzt" "$@"; }


header=$(header_of jetzt.exe)
help=$(help_of jetzt.exe)

# --- Date and time: Wine's locale names, code page 1252, file and pipe -----
# Every name comes from the regional settings: under en_US, Sunday's (the
# seventh of the locale's days, which start on Monday) too, not the
# built-in "So".
while IFS='|' read -r locale instant date time; do
  run_at "$locale" "$instant" "$jetzt"
  expect_bytes "$locale $instant, file" "$work/out" "$header$date\r\n$time\r\n"
  expect_rc "$locale $instant, file" 0
  expect_no_stderr "$locale $instant, file"
  LC_ALL=$locale at_instant "$instant" "$jetzt" 2>"$work/err" | cat >"$work/out"
  rc=${PIPESTATUS[0]}
  expect_bytes "$locale $instant, pipe" "$work/out" "$header$date\r\n$time\r\n"
  expect_rc "$locale $instant, pipe" 0
  expect_no_stderr "$locale $instant, pipe"
done <<'EOF'
de_DE.UTF-8|2026-01-15 23:59:59|Datum:   Do., 15. J\xe4nner 2026|Uhrzeit: 23:59:59
de_AT.UTF-8|2026-01-15 23:59:59|Datum:   Do., 15. J\xe4nner 2026|Uhrzeit: 23:59:59
de_DE.UTF-8|2025-09-01 09:05:07|Datum:   Mo., 1. September 2025|Uhrzeit: 09:05:07
de_AT.UTF-8|2026-03-01 00:00:00|Datum:   So., 1. M\xe4rz 2026|Uhrzeit: 00:00:00
en_US.UTF-8|2025-12-31 13:00:00|Datum:   Wed., 31. December 2025|Uhrzeit: 13:00:00
en_US.UTF-8|2026-03-01 00:00:00|Datum:   Sun., 1. March 2026|Uhrzeit: 00:00:00
EOF

# --- A user whose regional settings give the time as HH.mm.ss ------------
# sTimeFormat in the user's International key; Wine 8 takes the separator
# that GetLocaleInfo gives for LOCALE_STIME from it (sTime it ignores). Set
# in a copy of the prefix with a server of its own, so that no other test
# on the shared prefix (they run side by side) ever sees it. reg runs under
# the locale of the test: the first process under another locale than the
# prefix's last one rewrites the key with that locale's values.
own_prefix=$work/prefix
stop_own_server() { WINEPREFIX=$own_prefix "$WINESERVER" -k </dev/null >/dev/null 2>&1; true; }
at_exit stop_own_server
# A file the shared server renames as it saves may be gone by the time cp
# reaches it; the prefix is whole when its registry is there.
cp -a "$WINEPREFIX" "$own_prefix" 2>/dev/null
rm -f "$own_prefix/wineserver" "$own_prefix/.jetzt-lock"  # the shared server's
if [ -f "$own_prefix/user.reg" ] && [ -f "$own_prefix/system.reg" ] &&
  { WINEPREFIX=$own_prefix wine_up || [ $? = 1 ]; } &&
  WINEPREFIX=$own_prefix LC_ALL=de_DE.UTF-8 timeout 60 "$WINE64" reg add \
    'HKCU\Control Panel\International' /v sTimeFormat /d HH.mm.ss /f >"$work/reg" 2>&1; then
  WINEPREFIX=$own_prefix run_at de_DE.UTF-8 '2026-01-15 07:25:44' "$jetzt"
  expect_bytes "sTimeFormat HH.mm.ss" "$work/out" \
    "${header}Datum:   Do., 15. J\xe4nner 2026\r\nUhrzeit: 07.25.44\r\n"
  expect_rc "sTimeFormat HH.mm.ss" 0
  expect_no_stderr "sTimeFormat HH.mm.ss"
else
  fail "sTimeFormat HH.mm.ss: no prefix of its own in $own_prefix: $(cat "$work/reg" 2>/dev/null)"
fi
stop_own_server
rm -rf "$own_prefix"

# --- The clock's first second, and one before it ------------------------
# Before 1601 the system has no date for the clock (only a faked clock gets
# there): the run reports the range, with status 1, as the Linux one does.
range_error="\r\nEConvertError: Die Systemzeit liegt au\xdferhalb der Jahre 1601 bis 30827\r\n"
while IFS='#' read -r instant date rc_expected; do
  run_at de_DE.UTF-8 "$instant" "$jetzt"
  expected="Datum:   $date\r\nUhrzeit: ${instant#* }\r\n"
  [ -z "$date" ] && expected=$range_error
  expect_bytes "clock at $instant" "$work/out" "$header$expected"
  expect_rc "clock at $instant" "$rc_expected"
  expect_no_stderr "clock at $instant"
done <<'EOF'
1601-01-01 00:00:00#Mo., 1. J\xe4nner 1601#0
1600-12-31 23:59:59##1
EOF

# --- Switches, cut from the command line that Wine builds -----------------
# Wine puts an argument that holds a blank in double quotes; the program's
# own cutting rules take the quotes away and keep the blank.
# One case a line: the expected output after the header, then each
# argument, all separated by "#".
while IFS='#' read -r -a case; do
  args=("${case[@]:1}")
  what="arguments$(printf ' [%s]' "${args[@]}")"
  at "${args[@]}"
  expect_bytes "$what" "$work/out" "$header${case[0]}"
  expect_rc "$what" 0
  expect_no_stderr "$what"
done <<EOF
$help#/?
$help#/h
$help#a b#/?
$help#/?#/x
${help}Der Parameter \"/X\" existiert nicht!\r\n#/x
${help}Der Parameter \"/A b\" existiert nicht!\r\n#/a b
${help}Der Parameter \"/H  x\" existiert nicht!\r\n#  /h  x
${help}Der Parameter \"/X\" existiert nicht!\r\n#/x#/?
${help}Der Parameter \"/\xc4\" existiert nicht!\r\n#/ä
${help}Der Parameter \"/\xdf\" existiert nicht!\r\n#/ß
Datum:   Do., 15. J\xe4nner 2026\r\nUhrzeit: 23:59:59\r\n#x y
EOF

# --- The program's own name -----------------------------------------------
# A name with a character outside ASCII: 0xE4 in code page 1252 on
# standard output; in code page 850 (0x84) in the last-resort text.
mkdir "$work/bin"
cp "$jetzt" "$work/bin/jätzt.exe"
run_at de_DE.UTF-8 '2026-01-15 23:59:59' "$work/bin/jätzt.exe" /?
expect_bytes "name outside ASCII" "$work/out" "$(header_of 'j\xe4tzt.exe')$(help_of 'j\xe4tzt.exe')"

# The whole path, however long: the name stands at character 300 and more.
long="$work/$(printf 'verzeichnis-%02d/' $(seq 1 18))"
mkdir -p "$long"
name=jetzt-mit-einem-recht-langen-namen.exe
cp "$jetzt" "$long$name"
run_at de_DE.UTF-8 '2026-01-15 23:59:59' "$long$name" /h
expect_bytes "path longer than 260 characters" "$work/out" "$(header_of "$name")$(help_of "$name")"
expect_rc "long path" 0

# --- Where the output goes ----------------------------------------------
# A character device that refuses every write (error 112): the report on
# standard output fails in turn, the last resort speaks on standard error.
LC_ALL=de_DE.UTF-8 wine_exe "$work/bin/jätzt.exe" >/dev/full 2>"$work/err"
rc=$?
expect_rc "/dev/full" 1
LC_ALL=C grep -qaP '^Exception EInOutError in Modul j\x84tzt\.exe bei [0-9A-F]{8}\.\r$' "$work/err" ||
  fail "/dev/full: $(od -c "$work/err" | head -5)"
expect_bytes "/dev/full, message" <(tail -c 19 "$work/err") "E/A-Fehler 112.\r\n\r\n"

# A pipe whose reader is gone: the first block fails (error 233), the report
# waits in the buffer and is lost with the last write at the end, which is
# reported on standard error.
LC_ALL=de_DE.UTF-8 perl -e 'pipe(my $r, my $w) or die; close $r; open(STDOUT, ">&", $w) or die; exec @ARGV' \
  timeout 60 "$wine" "$jetzt" 2>"$work/err"
rc=$?
expect_rc "broken pipe" 1
expect_bytes "broken pipe, report" "$work/err" "EInOutError: E/A-Fehler 233\r\n"

# A named pipe in non-blocking mode that is full and never read: every
# write returns at once having taken nothing. The first block is reported
# (error 29), not tried again for ever; as with the pipe above, the report
# is lost with the last write and shows on standard error. The helper ends
# the program if it runs past 30 s.
LC_ALL=de_DE.UTF-8 timeout 120 "$wine" "$full_nowait_pipe" 30 "Z:${jetzt//\//\\}" 2>"$work/err"
rc=$?
expect_rc "full non-blocking pipe" 1
expect_bytes "full non-blocking pipe, report" "$work/err" "EInOutError: E/A-Fehler 29\r\n"

# The null device takes everything.
LC_ALL=de_DE.UTF-8 wine_exe "$jetzt" >/dev/null 2>"$work/err"
rc=$?
expect_rc "/dev/null" 0
expect_no_stderr "/dev/null"

expect_summary
