#!/usr/bin/env bash
# Windows: the 32-bit and the 64-bit cross build. CTest checks both program
# files (PE format, console, system DLLs only, version resource) and runs
# the 64-bit unit and end-to-end tests under wine64; this machine runs no
# 32-bit program. Then CPack zips both programs into the Windows archive.
set -euo pipefail
cd "$(dirname "$0")/../.."
. tests/wine/env.sh
# The Wine prefix is made (first time ~8 s) while the programs compile.
wine_up &
prefix=$!
trap 'wait "$prefix" || true; wine_down' EXIT
for preset in windows-x64 windows-x86; do
  cmake --preset "$preset" -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
  cmake --build --preset "$preset" -j"$(nproc)"
  # Status 1 only says a server was already running: that one serves too.
  if [ "$preset" = windows-x64 ]; then wait "$prefix" || true; fi
  ctest --preset "$preset" -j"$(nproc)"
done

tests/docs/check_windows_examples.sh build/windows-x64/jetzt.exe packaging/windows/LIESMICH.txt
rm -rf build/windows-zip
cpack --config packaging/windows/zip.cmake -B build/windows-zip >/dev/null
tests/e2e/windows_zip_check.sh build/windows-zip/jetzt-1.01-windows.zip \
  build/windows-x86 build/windows-x64
