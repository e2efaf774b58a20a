#!/usr/bin/env bash
# Runs a Windows program under the Wine of its kind with its wall clock
# frozen at INSTANT (local time of TZ, as date -d reads it): the 64-bit
# program under wine64 with tests/fakeclock preloaded, the 32-bit one under
# the 32-bit Wine emulated by qemu-i386 (run32.sh), which preloads the
# clock into the emulated program alone. The clock libraries are built on
# first use into JETZT_CLOCK_DIR (a scratch folder of the caller's). Not
# the faketime wrapper: it fails where a killed run left its semaphore
# behind and a new run gets the same process number.
# Usage: frozen.sh 32|64 INSTANT PROGRAM ARGS...
set -euo pipefail
. "$(dirname "$0")/env.sh"
[ $# -ge 3 ] || { echo "usage: frozen.sh 32|64 INSTANT PROGRAM ARGS..." >&2; exit 2; }
bits=$1
seconds=$(date -d "$2" +%s)
shift 2
dir=${JETZT_CLOCK_DIR:?frozen.sh: set JETZT_CLOCK_DIR to a scratch folder}
case "$bits" in
  32)
    [ -f "$dir/lib/i386-linux-gnu/fake_clock.so" ] || wine32_fake_clock "$dir"
    JETZT_FAKE_CLOCK="$dir/\$LIB/fake_clock.so" JETZT_FAKE_TIME=$seconds \
      exec "$JETZT_WINE_DIR/run32.sh" "$@"
    ;;
  64)
    if [ ! -f "$dir/fake_clock64.so" ]; then
      mkdir -p "$dir"
      gcc -shared -fPIC -O2 -o "$dir/fake_clock64.so" "$JETZT_WINE_DIR/../fakeclock/fake_clock.c" -ldl
    fi
    LD_PRELOAD=$dir/fake_clock64.so JETZT_FAKE_TIME=$seconds exec "$WINE64" "$@"
    ;;
  *) echo "frozen.sh: 32 or 64, not $bits" >&2; exit 2 ;;
esac
