#!/usr/bin/env bash
# End-to-end tests of how the program's writes meet the system, each with a
# condition the system itself produces: a non-blocking pipe or socket that
# is full when the program starts, with a reader that reads late, slowly or
# never again, a blocking socket whose send times out, a file-size limit
# that falls inside the last write, and the blocks a reader receives (a
# SOCK_SEQPACKET socket as standard output keeps each write's boundary).
# Usage: writes_test.sh path/to/jetzt path/to/fake_clock.so (the frozen
# clock of tests/fakeclock: the program is the process the reader watches,
# with no wrapper in between)
set -u
. "$(dirname "${BASH_SOURCE[0]}")/opening.sh"
need_command perl perl
need_command prlimit util-linux
need_program "$1"
need_program "${2:-fake_clock.so}"
begin
jetzt=$(readlink -f "$1")

export TZ=UTC LC_ALL=C
frozen=(env "LD_PRELOAD=$(readlink -f "$2")" "JETZT_FAKE_TIME=$(date -u -d '2026-01-15 23:59:59' +%s)")
expected="$(header_of jetzt)Datum:   Do., 15. J\xc3\xa4nner 2026\r\nUhrzeit: 23:59:59\r\n"
printf "$expected" >"$work/clean"
length=$(stat -c %s "$work/clean")

# Each case runs output_peer.pl (which plays the reader) in a process
# group of its own, with a limit: a program that never ends fails the case,
# and nothing it started stays behind.
peer() {  # peer CASE: $work/result (status), $work/out (what the reader got), $work/err
  run_contained 60 perl "$e2e_dir/output_peer.pl" "$1" "$work/out" "${frozen[@]}" "$jetzt" \
    >"$work/result" 2>"$work/err"
  local rc=$?
  [ "$rc" != 137 ] || echo "hit the limit of 60 s" >>"$work/result"
}

# --- Outputs that take nothing for a while, or never again -----------------
# full-pipe: a parent (Node.js, Python) may hand over a pipe set O_NONBLOCK,
#   filled until it takes not one byte more; the reader starts only once the
#   program waits for room (blocked in poll) or has ended, so its first write
#   surely meets the full pipe. Then everything must arrive, status 0.
# slow-socket: a non-blocking socket, full; its reader lets the program try
#   a dozen times (each try after a wait that ran out), then reads
#   everything. Waiting is no failure however long it lasts.
# shut-socket: a non-blocking socket, full; once the program waits for room,
#   the reader shuts its side for reading. poll reports nothing of it ever,
#   but the next write fails with EPIPE: reported as error 232.
# timed-socket: a blocking socket, full and never read: each write waits
#   0.1 s and then fails with EAGAIN, which on a blocking descriptor is a
#   failure (error 29), not a reason to wait again.
# case | what | status | the file that holds the result | its bytes (printf
# format; EXPECTED: the run's whole output)
while IFS='|' read -r case what status file bytes; do
  [ "$bytes" != EXPECTED ] || bytes=$expected
  peer "$case"
  [ "$(cat "$work/result")" = "status $status" ] || fail "$what: $(cat "$work/result" "$work/err")"
  expect_bytes "$what, $file" "$work/$file" "$bytes"
done <<'EOF'
full-pipe|full non-blocking pipe|0|out|EXPECTED
slow-socket|slow reader|0|out|EXPECTED
shut-socket|reader stopped reading|1|err|EInOutError: E/A-Fehler 232\r\n
timed-socket|send timeout|1|err|EInOutError: E/A-Fehler 29\r\n
EOF

# --- A file-size limit inside the last write ---------------------------------
# A file gets 128-byte blocks and the rest at the end; the limit lets the
# last write through in part. The part arrives, the rest is reported as
# error 223 and the run fails: never status 0 with bytes lost.
blocks=$((length / 128))
[ $((length - blocks * 128)) -ge 2 ] || fail "the run's last write is too short to cut: $length bytes"
limit=$((length - 1))
run_contained 60 prlimit --fsize=$limit "${frozen[@]}" "$jetzt" >"$work/out" 2>"$work/err"
rc=$?
expect_rc "file-size limit of $limit bytes" 1
expect_bytes "file-size limit, report" "$work/err" "EInOutError: E/A-Fehler 223\r\n"
cmp -s "$work/out" <(head -c $limit "$work/clean") ||
  fail "file-size limit: the file is not the run's first $limit bytes"

# --- Blocks as a reader receives them ------------------------------------------
# A socket as standard output counts as a pipe: 128-byte blocks, then the
# rest at the end. SOCK_SEQPACKET delivers each write as one message.
peer messages
sizes=$(printf '128 %.0s' $(seq $blocks))$((length - blocks * 128))
[ "$(cat "$work/result")" = "status 0, writes $sizes" ] ||
  fail "blocks to a socket: $(cat "$work/result" "$work/err"), expected writes $sizes"
expect_bytes "blocks to a socket, output" "$work/out" "$expected"

expect_summary
