#!/usr/bin/env bash
# End-to-end tests of the program's terminal under signals and job control,
# on a pseudo-terminal driven by pty_session (a shell with job control): the
# terminal starts raw, the program switches processed input (and with its
# output on the terminal, processed output) on, and whatever signal ends or
# stops it, the terminal is as found; a signal ignored at start stays
# ignored.
# Usage: signal_test.sh path/to/jetzt path/to/pty_session
set -u
. "$(dirname "${BASH_SOURCE[0]}")/opening.sh"
need_program "$1"
need_program "$2"
begin
jetzt=$(readlink -f "$1")
session=$(readlink -f "$2")
export TZ=UTC LC_ALL=C
cd "$work" || exit 1

session() {  # session [OPTIONS] SCENARIO ARG: one pty_session run, which says what failed
  "$session" "$@" -- "$jetzt" >"$work/log" 2>&1 || fail "pty_session $*: $(cat "$work/log")"
}

# The program waits in its write on a full pipe; Ctrl-C and Ctrl-\ end it
# only because it switched processed input on. Ending signals, with and
# without a core, by key and by kill; the last ones with the terminal's
# output stopped (Ctrl-S), where processed output is switched on as well.
for case in "end ^C" "end ^\\" "end TERM" "end HUP" "end ALRM" "end USR1" "end PWR" \
  "end XCPU" "end RTMIN" "end ABRT" "end SEGV" "--out tty end ^\\" "--out tty end TERM"; do
  # shellcheck disable=SC2086 # the case is words
  session $case
done

# Stopping signals: the terminal as found while the job is stopped, switched
# again by fg; in the background (bg) the job completes without being
# stopped by the terminal.
for case in "stop ^Z" "stop TTIN" "stop TTOU" "bg ^Z"; do
  # shellcheck disable=SC2086
  session $case
done

# Ignored at start (trap '' INT; nohup): the signal still does nothing.
session --ignore INT ignored "^C"
session --ignore HUP ignored HUP
session --ignore QUIT ignored QUIT

# A signal at any moment of the run, from before the terminal is switched to
# after it is put back.
session --out tty race QUIT:100
session race TERM:50

expect_summary
