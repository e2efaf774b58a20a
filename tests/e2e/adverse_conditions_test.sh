#!/usr/bin/env bash
# End-to-end tests of the program in adverse conditions: a clock outside the
# years the date line can show, a file-size limit, a standard output that
# takes no bytes (opened for reading, on a full file system), memory that runs out
# before the C++ runtime is fully set up, and a program file removed while
# the program runs.
# Usage: adverse_conditions_test.sh path/to/jetzt (a build whose C library
# is shared, so that the preloaded frozen clock reaches it)
set -u
. "$(dirname "${BASH_SOURCE[0]}")/opening.sh"
need_fake_clock
need_program "$1"
begin
jetzt=$(readlink -f "$1")
unmount_full() { umount "$work/full" 2>/dev/null; true; }
at_exit unmount_full

header=$(header_of jetzt)

# --- The clock's range ------------------------------------------------------
# Each instant in UTC as date -d reads it, or @ and seconds since the epoch
# (here 2.2 billion years of 31556952 seconds either way).
range_error="\r\nEConvertError: Die Systemzeit liegt au\xc3\x9ferhalb der Jahre 1601 bis 30827\r\n"
while IFS='#' read -r when expected; do
  freeze "$when"
  TZ=UTC LC_ALL=C "${frozen[@]}" "$jetzt" >"$work/out" 2>"$work/err"
  rc=$?
  if [ -n "$expected" ]; then
    expect_rc "clock at $when" 0
    printf -v line "Datum:   $expected\r"
    grep -qaFx "$line" "$work/out" || fail "clock at $when: $(grep -a Datum "$work/out")"
  else
    expect_rc "clock at $when" 1
    expect_bytes "clock at $when" "$work/out" "$header$range_error"
  fi
  expect_no_stderr "clock at $when"
done <<EOF2
1601-01-01 00:00:00#Mo., 1. J\xc3\xa4nner 1601
1600-12-31 23:59:59#
30827-12-31 23:59:59#Fr., 31. Dezember 30827
30828-01-01 00:00:00#
@$((2200000000 * 31556952))#
@-$((2200000000 * 31556952))#
EOF2

# --- A file-size limit --------------------------------------------------------
# The first write beyond the limit fails with EFBIG instead of ending the
# process by SIGXFSZ. The report goes through a pipe, which has no limit.
(
  ulimit -f 0
  TZ=UTC LC_ALL=C exec "$jetzt" >"$work/out"
) 2>&1 | cat >"$work/err"
rc=${PIPESTATUS[0]}
expect_rc "ulimit -f 0" 1
expect_bytes "ulimit -f 0, report" "$work/err" "EInOutError: E/A-Fehler 223\r\n"

# --- A standard output that takes no bytes ----------------------------------
# The report of the failed write goes into the same lost output, so what
# remains is the report of the last write on standard error.
lost_output() {  # lost_output WHAT NUMBER (output on descriptor 1 of the caller)
  TZ=UTC LC_ALL=C "$jetzt" 2>"$work/err"
  rc=$?
  expect_rc "$1" 1
  expect_bytes "$1, report" "$work/err" "EInOutError: E/A-Fehler $2\r\n"
}
: >"$work/read-only"
lost_output "standard output opened for reading" 6 1<"$work/read-only"
mkdir "$work/full"
if mount -t tmpfs -o size=4k tmpfs "$work/full" 2>/dev/null; then
  head -c 8192 /dev/zero >"$work/full/filler" 2>/dev/null
  lost_output "full file system" 112 >"$work/full/out"
  umount "$work/full"
else
  echo "not checked: a full file system (mounting a small tmpfs needs root)"
fi

# --- Memory that runs out early -----------------------------------------------
# Each limit from where the loader fails to where a run succeeds: every run
# ends with status 0 or 1 (or 127 where the loader gives up), never with an
# abort of the C++ runtime. AddressSanitizer needs far more address space.
if grep -qa __asan_init "$jetzt"; then
  echo "SKIPPED: memory limits under AddressSanitizer"
else
  for kb in $(seq 2000 16 3600); do
    (
      ulimit -v "$kb"
      TZ=UTC LC_ALL=C "$jetzt" >"$work/out" 2>"$work/err"
    ) 2>/dev/null
    rc=$?
    case $rc in
      0 | 127) ;;
      1) grep -qa 'terminate called' "$work/err" && fail "ulimit -v $kb: $(head -c 200 "$work/err")" ;;
      *) fail "ulimit -v $kb: exit status $rc: $(head -c 200 "$work/err")" ;;
    esac
  done
fi

# --- A program file removed while it runs ---------------------------------
# The program is started from a descriptor of a file already removed: the
# system then gives its path with " (deleted)" after it.
mkdir "$work/gone"
cp "$jetzt" "$work/gone/jetzt"
(
  exec 3<"$work/gone/jetzt"
  rm "$work/gone/jetzt"
  TZ=UTC LC_ALL=C exec /proc/self/fd/3 /? >"$work/out" 2>"$work/err"
)
rc=$?
expect_rc "removed program file" 0
help=$(help_of jetzt)
expect_bytes "removed program file" "$work/out" "$header$help"
# A file whose name really ends so keeps it.
cp "$jetzt" "$work/gone/jetzt (deleted)"
TZ=UTC LC_ALL=C "$work/gone/jetzt (deleted)" /? >"$work/out" 2>"$work/err"
rc=$?
expect_bytes "program file named ... (deleted)" "$work/out" \
  "$(header_of 'jetzt (deleted)')${help//jetzt/jetzt (deleted)}"

expect_summary
