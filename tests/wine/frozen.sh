#!/usr/bin/env bash
# Runs a Windows program under the Wine of its kind with its wall clock
# frozen at INSTANT (local time of TZ, as date -d reads it): the 64-bit
# program under wine64 with the clock JETZT_FAKE_CLOCK_WINE64 preloaded, the
# 32-bit one under the 32-bit Wine emulated by qemu-i386 (run32.sh), which
# preloads JETZT_FAKE_CLOCK_WINE32 into the emulated program alone (env.sh).
# Usage: frozen.sh 32|64 INSTANT PROGRAM ARGS...
set -euo pipefail
. "$(dirname "$0")/env.sh"
[ $# -ge 3 ] || { echo "usage: frozen.sh 32|64 INSTANT PROGRAM ARGS..." >&2; exit 2; }
bits=$1
seconds=$(date -d "$2" +%s)
shift 2
case "$bits" in
  32 | 64) ;;
  *) echo "frozen.sh: 32 or 64, not $bits" >&2; exit 2 ;;
esac
[ -f "$(wine_fake_clock_file "$bits")" ] ||
  { echo "frozen.sh: no frozen clock for the $bits-bit Wine: JETZT_FAKE_CLOCK_WINE$bits (tests/fakeclock/fake_clock.cmake)" >&2; exit 2; }
if [ "$bits" = 32 ]; then
  JETZT_FAKE_TIME=$seconds exec "$JETZT_WINE_DIR/run32.sh" "$@"
fi
LD_PRELOAD=$JETZT_FAKE_CLOCK_WINE64 JETZT_FAKE_TIME=$seconds exec "$WINE64" "$@"
