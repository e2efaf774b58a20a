#!/usr/bin/env bash
# Windows: the 32-bit and the 64-bit cross build, side by side, and CPack
# zips both into the Windows archive. Then the tests of each build's label,
# windows-i686 and windows, side by side: both program files checked (PE
# format, console, system DLLs only, version resource), each build's unit,
# fault-injection, out-of-memory, end-to-end and console tests under Wine
# (the 64-bit ones under wine64, the 32-bit ones under the 32-bit Wine
# emulated by qemu-i386); and in the 64-bit build the checks of both: the
# two programs print the same, case by case, the archive, and the Windows
# text's examples. One wine server serves the whole stage.
# Usage: tools/ci/20-windows.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
. tools/ci/jobs.sh
. tests/wine/env.sh
wine32_available || { echo "FAIL: the 32-bit Wine (wine32:i386) or qemu-i386 is missing"; exit 1; }
logs=$(mktemp -d)
# The server is this stage's: the CTest fixtures leave it running.
export JETZT_WINE_KEEP=1
# The Wine prefix is made (first time ~40 s) while the programs compile.
wine_up >"$logs/wine_up" 2>&1 &
prefix=$!
trap 'wait "$prefix" || true; JETZT_WINE_KEEP= wine_down; rm -rf "$logs"' EXIT

# Runs "$@" with its output in $logs/NAME, in the background; `finish NAME`
# waits for it and shows the output when it failed.
declare -A pids
started() { local name=$1; shift; "$@" >"$logs/$name" 2>&1 & pids[$name]=$!; }
finish() {
  local name=$1
  wait "${pids[$name]}" && return 0
  echo "FAIL: $name"; cat "$logs/$name"; return 1
}
build() {  # build PRESET
  cmake --preset "$1" -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
  cmake --build --preset "$1" -j1
}
# Two of a kind, side by side, each with one job for a build and half the
# jobs for tests; where there is one job in all (CMAKE_BUILD_PARALLEL_LEVEL,
# tools/ci/jobs.sh), one after the other.
both() {  # both COMMAND: COMMAND x64 and COMMAND x86
  local status=0
  CMAKE_BUILD_PARALLEL_LEVEL=$(( jobs > 1 ? jobs / 2 : 1 ))
  started x64 "$1" x64
  [ "$jobs" -gt 1 ] || { finish x64 || status=1; }
  started x86 "$1" x86
  [ "$jobs" = 1 ] || { finish x64 || status=1; }
  finish x86 || status=1
  CMAKE_BUILD_PARALLEL_LEVEL=$jobs
  return "$status"
}
build_of() {  # build_of x64|x86
  build "windows-$1"
}
status=0
both build_of || status=1
[ "$status" = 0 ] || exit 1
rm -rf build/windows-zip
cpack --config packaging/windows/zip.cmake -B build/windows-zip >/dev/null
# Status 1 only says a server was already running: that one serves too.
wait "$prefix" || [ $? = 1 ] || { cat "$logs/wine_up"; exit 1; }
tests_of() {  # tests_of x64|x86: the tests of its label, and their summary
  case "$1" in
    x64) tools/ci/run-label.sh build/windows-x64 windows ;;
    x86) tools/ci/run-label.sh build/windows-x86 windows-i686 ;;
  esac
}
both tests_of || status=1
[ "$status" != 0 ] || tail -n 3 "$logs/x64" "$logs/x86"
exit "$status"
