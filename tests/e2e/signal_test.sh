#!/usr/bin/env bash
# End-to-end tests of the program under signals and job control, on a
# pseudo-terminal driven by pty_session (a shell with job control): the
# terminal starts raw, and the program, blocked in its first write, leaves
# it as found and catches no signal. Each ending signal ends it by that
# signal, a stopping one stops it like any program, keys that send no
# signal on this terminal are input like any other, and a signal ignored
# at start stays ignored.
# Usage: signal_test.sh path/to/jetzt path/to/pty_session
set -u
. "$(dirname "${BASH_SOURCE[0]}")/opening.sh"
need_fake_clock
need_program "$1"
need_program "$2"
begin
jetzt=$(readlink -f "$1")
session=$(readlink -f "$2")
export TZ=UTC LC_ALL=C
# A sanitizer's own handlers of faults are not the program's: the check of
# its dispositions is about the program.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}handle_segv=0:handle_sigbus=0:handle_sigfpe=0
cd "$work" || exit 1

session() {  # session [OPTIONS] SCENARIO ARG: one pty_session run, which says what failed
  "$session" "$@" -- "$jetzt" >"$work/log" 2>&1 || fail "pty_session $*: $(cat "$work/log")"
}

# Blocked in its first write, to a full pipe or to the terminal whose
# output is stopped (Ctrl-S): each ending signal ends it, by that signal.
for case in "end INT" "end TERM" "end HUP" "end QUIT" "end USR1" "end RTMIN" \
  "--out tty end QUIT" "--out tty end TERM"; do
  # shellcheck disable=SC2086 # the case is words
  session $case
done

# SIGTSTP stops it; fg continues it, and it completes once its pipe is read.
session stop TSTP

# On a terminal without signal keys (-isig), Ctrl-C and Ctrl-Z are input
# for whatever reads the terminal next: the run goes on, complete.
freeze '2026-01-15 23:59:59'
"$session" --save "$work/out" keys '^C^Z' -- "${frozen[@]}" "$jetzt" >"$work/log" 2>&1 ||
  fail "pty_session keys ^C^Z: $(cat "$work/log")"
expect_bytes "keys ^C^Z: the output" "$work/out" \
  "$(header_of jetzt)Datum:   Do., 15. J\xc3\xa4nner 2026\r\nUhrzeit: 23:59:59\r\n"

# Ignored at start (trap '' INT; nohup): the signal still does nothing.
session --ignore INT ignored INT
session --ignore HUP ignored HUP
session --ignore QUIT ignored QUIT

# The session ends its job's process group however it ends itself: asked
# to (a test's time limit) or killed. Its shell leads a session of its own
# (the session's first child), where the job here never waits in a write:
# the shell would end it only after its own limit of 30 s, so the job must
# be gone well before that.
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
