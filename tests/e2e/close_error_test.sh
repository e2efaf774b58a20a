#!/usr/bin/env bash
# End-to-end test of an error that the file system reports only when the
# output is closed, as network and user-space file systems do for a full
# disk or quota: every write succeeds, the close fails with ENOSPC.
# Needs the file system built, root and /dev/fuse (CI has all three);
# skipped (status 77) without.
# Usage: close_error_test.sh path/to/jetzt path/to/failing_fs
set -u
jetzt=$(readlink -f "$1")
if [ -z "${2:-}" ] || [ "$(id -u)" != 0 ] || [ ! -c /dev/fuse ]; then
  echo "SKIPPED: the test file system needs libfuse3, root and /dev/fuse"
  exit 77
fi
. "$(dirname "${BASH_SOURCE[0]}")/opening.sh"
need_command faketime faketime
need_program "$1"
begin
fs=$(readlink -f "$2")

mkdir "$work/mnt"
"$fs" "$work/mnt" &
fs_pid=$!
stop_fs() { umount "$work/mnt" 2>/dev/null; wait "$fs_pid"; }
at_exit stop_fs
for _ in $(seq 100); do
  mountpoint -q "$work/mnt" && break
  sleep 0.1
done
mountpoint -q "$work/mnt" || { echo "FAIL: the test file system did not mount"; exit 1; }

header=$(header_of jetzt)
datetime="Datum:   Do., 15. J\xc3\xa4nner 2026\r\nUhrzeit: 23:59:59\r\n"

# All bytes arrive; the error at close is reported and fails the run.
TZ=UTC LC_ALL=C faketime -f '2026-01-15 23:59:59' "$jetzt" >"$work/mnt/f" 2>"$work/err"
rc=$?
expect_rc "close fails" 1
expect_bytes "close fails, report" "$work/err" "EInOutError: E/A-Fehler 112\r\n"
cat "$work/mnt/f" >"$work/out" 2>/dev/null
expect_bytes "close fails, output" "$work/out" "$header$datetime"

expect_summary
