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
# without a core, by key and by kill, the first and the last real-time one;
# the last ones with the terminal's output stopped (Ctrl-S), where processed
# output is switched on as well.
for case in "end ^C" "end ^\\" "end TERM" "end HUP" "end ALRM" "end USR1" "end PWR" \
  "end XCPU" "end RTMIN" "end RTMAX" "end ABRT" "end SEGV" "--out tty end ^\\" "--out tty end TERM"; do
  # shellcheck disable=SC2086 # the case is words
  session $case
done

# A second ending signal while the first one's handler runs: the first one
# still ends the job, with its status and core.
session second TERM:QUIT

# Stopping signals, twice in one run: the terminal as found while the job
# is stopped, switched again by fg, also where the job started with SIGCONT
# blocked; in the background (bg) the job completes without being stopped
# by the terminal.
for case in "stop ^Z" "stop TTIN" "stop TTOU" "--block CONT stop ^Z" "bg ^Z"; do
  # shellcheck disable=SC2086
  session $case
done

# A stop that the kernel discards (the job leads its own session, as under
# setsid or script -c): the job goes on with its terminal switched, and
# Ctrl-C still ends it.
for case in "session ^Z" "session TTIN"; do
  # shellcheck disable=SC2086
  session $case
done

# SIGCONT after the job has put the terminal back at its end switches
# nothing again.
session late CONT

# A job held at its change of the terminal's modes (standard output's, then
# standard input's) while the shell takes the terminal back and the job goes
# on in the background: what it wrote there is undone.
for case in "--out tty bgchange 1" "--out tty bgchange 0"; do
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

# The session ends its job's process group however it ends itself: asked
# to (a test's time limit) or killed. Its shell leads a session of its own
# (the session's first child), where the job here never switches the
# terminal: the shell would end it only after its own limit of 30 s, so
# the job must be gone well before that.
job_count() { pgrep -s "$1" | grep -cvx "$1"; }  # job_count SHELL: the shell's session less itself
for sig in TERM KILL; do
  "$session" end TERM -- /bin/sleep 600 >/dev/null 2>&1 &
  harness=$! shell=
  for ((i = 0; i < 3000; i++)); do
    [ -z "$shell" ] && shell=$(pgrep -P "$harness")
    [ -n "$shell" ] && [ "$(job_count "$shell")" -gt 0 ] && break
    sleep 0.01
  done
  if [ -z "$shell" ]; then
    fail "the session started no shell"
    continue
  fi
  kill "-$sig" "$harness"
  killed=$SECONDS
  while [ "$(job_count "$shell")" != 0 ] && ((SECONDS - killed < 10)); do sleep 0.01; done
  if [ "$(job_count "$shell")" != 0 ]; then
    fail "a session killed by SIG$sig left its job running: $(pgrep -a -s "$shell")"
    pkill -KILL -s "$shell"
  fi
  wait "$harness" 2>/dev/null
done

expect_summary
