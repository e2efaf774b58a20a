#!/usr/bin/env bash
# End-to-end tests of output to files that fail as network and user-space
# file systems can (tests/failing_fs): one whose every write succeeds and
# whose close fails with ENOSPC, as over a full disk or quota; one that
# answers every write with EAGAIN ("try again") while poll reports it
# writable at once.
# Needs the file system built, root and /dev/fuse (CI has all three);
# skipped (status 77) without.
# Usage: failing_fs_test.sh path/to/jetzt path/to/fake_clock.so path/to/failing_fs
set -u
if [ -z "${3:-}" ] || [ "$(id -u)" != 0 ] || [ ! -c /dev/fuse ]; then
  echo "SKIPPED: the test file system needs libfuse3, root and /dev/fuse"
  exit 77
fi
. "$(dirname "${BASH_SOURCE[0]}")/opening.sh"
need_command perl perl
need_command mountpoint util-linux
need_program "$1"
need_program "$2"
need_program "$3"
begin
jetzt=$(readlink -f "$1")
fs=$(readlink -f "$3")

# The file system runs in a process group of its own; when the script
# ends, that group (and any run still writing to it) is killed first, then
# the mount goes.
mkdir "$work/mnt"
start_contained 300 "$fs" "$work/mnt"
fs_group=$contained
unmount() { umount "$work/mnt" 2>/dev/null || umount -l "$work/mnt" 2>/dev/null; }
at_exit unmount
until mountpoint -q "$work/mnt"; do
  kill -0 "$fs_group" 2>/dev/null || { echo "FAIL: the test file system did not mount"; exit 1; }
  sleep 0.1
done

export TZ=UTC LC_ALL=C
frozen=(env "LD_PRELOAD=$(readlink -f "$2")" "JETZT_FAKE_TIME=$(date -u -d '2026-01-15 23:59:59' +%s)")
# Standard output on a file, opened by the shell that then becomes the
# program: timeout, which keeps the case's limit, must not hold the file
# (its own close would meet the file system's error too).
to_file() { to_file=(sh -c 'file=$1; shift; exec "$@" >"$file"' sh "$1"); }

# --- An error only at close ----------------------------------------------------
# All bytes arrive; the error at close is reported and fails the run.
to_file "$work/mnt/f"
run_contained 60 "${to_file[@]}" "${frozen[@]}" "$jetzt" 2>"$work/err"
rc=$?
expect_rc "close fails" 1
expect_bytes "close fails, report" "$work/err" "EInOutError: E/A-Fehler 112\r\n"
cat "$work/mnt/f" >"$work/out" 2>/dev/null
expect_bytes "close fails, output" "$work/out" "$(header_of jetzt)Datum:   Do., 15. J\xc3\xa4nner 2026\r\nUhrzeit: 23:59:59\r\n"

# --- Every write answered with "try again" ----------------------------------------
# Opened blocking (as the shell opens it) or non-blocking, the run reports
# the refusal as error 29 with status 1 instead of writing again for ever.
# Standard output on the file, opened with O_NONBLOCK.
non_blocking=(perl -e 'use Fcntl; sysopen(my $f, shift, O_WRONLY | O_NONBLOCK) or die "open: $!";
  open(STDOUT, ">&", $f) or die "dup: $!"; exec @ARGV or die "exec: $!"' "$work/mnt/again")

for mode in blocking non-blocking; do
  if [ "$mode" = blocking ]; then
    to_file "$work/mnt/again"
    run_contained 60 "${to_file[@]}" "${frozen[@]}" "$jetzt" 2>"$work/err"
  else
    run_contained 60 "${non_blocking[@]}" "${frozen[@]}" "$jetzt" 2>"$work/err"
  fi
  rc=$?
  [ "$rc" != 137 ] || fail "$mode: the run hit its limit of 60 s"
  expect_rc "$mode" 1
  expect_bytes "$mode, report" "$work/err" "EInOutError: E/A-Fehler 29\r\n"
done

expect_summary
