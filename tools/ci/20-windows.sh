#!/usr/bin/env bash
# Windows: the 32-bit and the 64-bit cross build, side by side. CTest checks
# both program files (PE format, console, system DLLs only, version
# resource) and runs each build's unit, fault-injection, out-of-memory,
# end-to-end and console tests under Wine: the 64-bit ones under wine64,
# the 32-bit ones under the 32-bit Wine emulated by qemu-i386. Then the two
# programs must print the same, case by case, and CPack zips both into the
# Windows archive. One wine server serves the whole stage.
# Usage: tools/ci/20-windows.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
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
status=0
started x64 build windows-x64
started x86 build windows-x86
finish x64 || status=1
finish x86 || status=1
[ "$status" = 0 ] || exit 1
# Status 1 only says a server was already running: that one serves too.
wait "$prefix" || [ $? = 1 ] || { cat "$logs/wine_up"; exit 1; }
started x64 ctest --preset windows-x64 -j"$(nproc)"
started x86 ctest --preset windows-x86 -j"$(nproc)"
finish x64 && tail -n 3 "$logs/x64" || status=1
finish x86 && tail -n 3 "$logs/x86" || status=1
[ "$status" = 0 ] || exit 1

tests/e2e/windows_compare.sh build/windows-x86/jetzt.exe build/windows-x64/jetzt.exe

tests/docs/check_windows_examples.sh build/windows-x64/jetzt.exe packaging/windows/LIESMICH.txt
rm -rf build/windows-zip
cpack --config packaging/windows/zip.cmake -B build/windows-zip >/dev/null
# The archive's name carries the version, which CMakeLists.txt alone names.
tests/e2e/windows_zip_check.sh build/windows-zip/jetzt-*-windows.zip \
  build/windows-x86 build/windows-x64
