#!/usr/bin/env bash
# Console tests of a Windows program (32-bit or 64-bit) under Wine. Each run
# starts on a pseudo-terminal made by script(1), where Wine gives the
# program a real console: output code page 850 under the German locales,
# and the terminal shows what the console made of the program's bytes, so
# a byte in the wrong code page shows as a wrong letter. Checked are what
# the terminal shows (escape sequences and CR taken out) and, through
# Wine's relay trace, the console calls the program makes: the console
# modes, the output code page, one write per line or piece, the beep.
# Usage: windows_console_test.sh path/to/jetzt.exe
set -u
set -f  # arguments like /? are no file patterns here
jetzt=$(readlink -f "$1")
. "$(dirname "$0")/../wine/env.sh"
. "$(dirname "${BASH_SOURCE[0]}")/opening.sh"
wine_needs "$1"
need_command script bsdutils
need_command perl perl
begin
wine_test_session
instant='2026-01-15 23:59:59'

# The command line that runs a program of jetzt's kind at $instant, as
# words for script -c.
bits=$(wine_bits "$jetzt") || { echo "not a Windows program: $jetzt"; exit 2; }
wine=("$JETZT_WINE_DIR/frozen.sh" "$bits" "$instant")

# Runs PROGRAM ARGS... on a terminal; what the terminal got goes to
# $work/tty, the exit status to rc. REDIRECTIONS (shell syntax, may be
# empty) apply to the program alone.
on_terminal() {  # on_terminal LOCALE REDIRECTIONS PROGRAM ARGS...
  local locale=$1 redirections=$2 command
  shift 2
  command="stty cols 200 rows 50; exec $(printf '%q ' "${wine[@]}" "$@") $redirections"
  LC_ALL=$locale timeout 120 script -qefc "$command" /dev/null </dev/null >"$work/tty"
  rc=$?
}

# What the terminal shows: cursor moves to the right as blanks, other
# escape sequences and CR left out.
screen() {
  perl -pe 's/\e\[(\d*)C/" " x ($1 || 1)/ge; s/\e\[[0-9;?]*[A-Za-z]//g; s/\r//g' "$work/tty"
}
expect_screen() {  # expect_screen WHAT EXPECTED(printf format)
  local before=$failures
  screen >"$work/screen"
  expect_bytes "$1" "$work/screen" "$2"
  [ "$failures" = "$before" ] || { echo "the terminal got:"; cat -A "$work/tty" | head -40; }
}

header_on_screen() { header_of "$1" '\n'; }  # header_on_screen NAME
help_on_screen() { help_of "$1" '\n'; }

mkdir "$work/bin"
cp "$jetzt" "$work/bin/jätzt.exe"
umlaut=$work/bin/jätzt.exe

# --- What the terminal shows ----------------------------------------------
# German names and a program name with an umlaut, through code page 850.
# One case a line: locale, PROGRAM (jetzt, or umlaut for the same program
# as jätzt.exe), what the terminal shows, then each argument, all
# separated by "#".
while IFS='#' read -r -a case; do
  locale=${case[0]} program=${case[1]} args=("${case[@]:3}")
  what="$locale $program$(printf ' [%s]' "${args[@]}")"
  on_terminal "$locale" "" "${!program}" "${args[@]}"
  expect_rc "$what" 0
  expect_screen "$what" "${case[2]}"
done <<EOF
de_DE.UTF-8#jetzt#$(header_on_screen jetzt.exe)Datum:   Do., 15. Jänner 2026\nUhrzeit: 23:59:59\n
de_AT.UTF-8#umlaut#$(header_on_screen jätzt.exe)Datum:   Do., 15. Jänner 2026\nUhrzeit: 23:59:59\n
de_DE.UTF-8#umlaut#$(header_on_screen jätzt.exe)$(help_on_screen jätzt.exe)#/h
de_DE.UTF-8#umlaut#$(header_on_screen jätzt.exe)$(help_on_screen jätzt.exe)Der Parameter \"/Ä\" existiert nicht!\n#/ä#x
EOF

# A console whose program's standard output refuses every write: the report
# fails in turn, and the last resort writes to standard error, the console,
# in the OEM code page.
on_terminal de_DE.UTF-8 ">/dev/full" "$umlaut"
expect_rc "standard output refusing writes on a console" 1
screen | sed 's/ bei [0-9A-F]\{8\}\./ bei ADRESSE./' >"$work/screen"
expect_bytes "standard output refusing writes on a console" "$work/screen" \
  "Exception EInOutError in Modul jätzt.exe bei ADRESSE.\nE/A-Fehler 112.\n\n"

# With a console present, output redirected to a file is still in the ANSI
# code page (0xE4 for the umlaut), not in the console's.
on_terminal de_DE.UTF-8 ">$(printf '%q' "$work/out")" "$jetzt"
expect_rc "file beside a console" 0
expect_bytes "file beside a console" "$work/out" \
  "$(header_of jetzt.exe)Datum:   Do., 15. J\xe4nner 2026\r\nUhrzeit: 23:59:59\r\n"

# --- The console calls, from Wine's relay trace ---------------------------
# The trace is limited to the calls of interest (a registry setting of the
# prefix, read only when the trace is on) and to the program's own thread.
"$WINE64" reg add 'HKCU\Software\Wine\Debug' /v RelayInclude /f /d \
  'kernel32.GetConsoleMode;kernel32.SetConsoleMode;kernel32.GetConsoleOutputCP;kernel32.WriteFile;user32.MessageBeep;kernel32.SetErrorMode' \
  </dev/null >/dev/null 2>&1 || fail "reg add RelayInclude"

# The program's calls as events, one a line: the handle of the first write
# is "out", any other "in"; a console mode shows only its processed bit.
console_calls() {
  perl -ne '
    next unless /^([0-9a-f]+):(Call|Ret)  ?(KERNEL32|user32)\.(\w+)\((.*?)\)(?: retval=([0-9a-f]+))?/;
    my ($tid, $kind, $name, $args, $ret) = ($1, $2, $4, $5, $6);
    $main //= $tid if $kind eq "Call" && $name eq "SetErrorMode";
    push @calls, [$tid, $kind, $name, [split /,/, $args], $ret];
    END {
      for (@calls) { $out //= $_->[3][0] if $_->[0] eq $main && $_->[2] eq "WriteFile" && $_->[1] eq "Call" }
      for (@calls) {
        my ($tid, $kind, $name, $a, $ret) = @$_;
        next unless $tid eq $main;
        my $h = defined $a->[0] && $a->[0] eq $out ? "out" : "in";
        if ($kind eq "Call") {
          $line = $name eq "GetConsoleMode" ? "GetConsoleMode $h"
            : $name eq "SetConsoleMode" ? "SetConsoleMode $h processed=" . (hex($a->[1]) & 1)
            : $name eq "WriteFile" ? "WriteFile $h " . hex($a->[2])
            : $name eq "SetErrorMode" ? "SetErrorMode " . hex($a->[0])
            : $name eq "MessageBeep" ? "MessageBeep " . hex($a->[0])
            : $name;
        } else {
          print "$line -> " . hex($ret) . "\n";
        }
      }
    }' "$work/relay"
}

# The unknown switch: modes set, code page 850, the beep before the help
# text, each line (the notice line in its two pieces) one write.
relay() { JETZT_WINEDEBUG=+relay WINEDEBUG=+relay "$@"; }
relay on_terminal de_DE.UTF-8 "2>$(printf '%q' "$work/relay")" "$umlaut" /x
console_calls >"$work/calls"
expect_rc "relay trace, /x" 0
{
  printf '%s\n' "GetConsoleMode out -> 1" "SetConsoleMode out processed=1 -> 1" \
    "GetConsoleMode in -> 1" "SetConsoleMode in processed=1 -> 1" "SetErrorMode 1 -> 0" \
    "GetConsoleOutputCP -> 850"
  for size in 2 25 35 38 68 2; do echo "WriteFile out $size -> 1"; done
  echo "MessageBeep 0 -> 1"
  for size in 71 2 27 2 35 2 21 2 37; do echo "WriteFile out $size -> 1"; done
  echo "SetErrorMode 0 -> 1"
} >"$work/expected_calls"
diff -u "$work/expected_calls" "$work/calls" || fail "console calls, /x"

# A line longer than 128 bytes (a program name of 120 characters) goes to
# the console in a piece of 128 bytes and the rest, and shows whole.
long_name=jätzt-$(printf 'x%.0s' $(seq 1 110)).exe
cp "$jetzt" "$work/bin/$long_name"
relay on_terminal de_DE.UTF-8 "2>$(printf '%q' "$work/relay")" "$work/bin/$long_name"
expect_rc "program line longer than 128 bytes" 0
expect_screen "program line longer than 128 bytes" \
  "$(header_on_screen "$long_name")Datum:   Do., 15. Jänner 2026\nUhrzeit: 23:59:59\n"
console_calls | grep WriteFile >"$work/calls"
for size in 2 128 8 35 38 68 2 31 19; do echo "WriteFile out $size -> 1"; done >"$work/expected_calls"
diff -u "$work/expected_calls" "$work/calls" || fail "console writes, program line longer than 128 bytes"

# A line of multi-byte characters longer than 128 bytes: each piece the
# console gets ends on a whole character, or the console shows garbage for
# the character cut in two and may swallow the next one. The code page is
# set by cmd's chcp, in the console the program then runs in. The line is
# 197 bytes in code page 932 (a piece of 128 would end on a lead byte) and
# 277 in UTF-8 (the second piece would end inside a character).
japanese=$(printf '日%.0s' $(seq 1 80))
windows_path() { printf 'Z:%s' "${1//\//\\}"; }  # windows_path LINUX_PATH
for code_page in 932 65001; do
  on_terminal de_DE.UTF-8 "" cmd /c "chcp $code_page >nul & $(windows_path "$jetzt") /a$japanese"
  expect_rc "code page $code_page, line of 80 double-byte characters" 0
  expect_screen "code page $code_page, line of 80 double-byte characters" \
    "$(header_on_screen jetzt.exe)$(help_on_screen jetzt.exe)Der Parameter \"/A$japanese\" existiert nicht!\n"
done

# Standard input from a file: its mode is left alone.
relay on_terminal de_DE.UTF-8 "</dev/null 2>$(printf '%q' "$work/relay")" "$jetzt" /h
console_calls | grep ConsoleMode >"$work/calls"
printf '%s\n' "GetConsoleMode out -> 1" "SetConsoleMode out processed=1 -> 1" \
  "GetConsoleMode in -> 0" >"$work/expected_calls"
diff -u "$work/expected_calls" "$work/calls" || fail "console calls, standard input from a file"

expect_summary
