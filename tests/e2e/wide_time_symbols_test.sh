#!/usr/bin/env bash
# Checks that a 32-bit Linux program reads the clock, converts it and sizes
# files in 64 bits: its dynamic symbols import none of the C library's
# 32-bit entry points (each has a 64-bit name beside it, such as
# __clock_gettime64, __fstat64_time64 or open64), which fail from
# 2038-01-19 03:14:08 UTC on or on a file over 2 GiB.
# Usage: wide_time_symbols_test.sh READELF PROGRAM
set -u
readelf=$1 program=$2
. "$(dirname "${BASH_SOURCE[0]}")/opening.sh"
need_command "$readelf" binutils
need_program "$program"
begin

"$readelf" --dyn-syms --wide "$program" | awk '$7 == "UND" { sub(/@.*/, "", $8); print $8 }' |
  sort -u >"$work/imported"
[ -s "$work/imported" ] || fail "no imported symbols in $program"
for name in clock_gettime gettimeofday time localtime_r localtime gmtime_r mktime \
  fstat stat lstat lseek open fcntl; do
  grep -qx "$name" "$work/imported" && fail "$program imports the 32-bit $name"
done
expect_summary "$program: no 32-bit time or file-offset call"
