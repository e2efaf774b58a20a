#!/usr/bin/env bash
# Runs a 32-bit Windows program under the 32-bit Wine, emulated by
# qemu-i386: the test emulator of the 32-bit cross build, and the way to
# run an installed 32-bit program by its Windows path. The wine server it
# starts (and the prefix's 32-bit half it makes on first use) stays;
# `run32.sh --down` stops the server. JETZT_FAKE_TIME and JETZT_FAKE_CLOCK_WINE32
# freeze the program's clock (see env.sh).
# Usage: run32.sh PROGRAM.exe ARGS... | run32.sh --up | run32.sh --down
set -euo pipefail
. "$(dirname "$0")/env.sh"
wine32_available || { echo "run32.sh: needs wine32:i386 and qemu-i386" >&2; exit 2; }
case "${1-}" in
  --up) wine_up || [ $? = 1 ]; exit 0 ;;
  --down) wine_down; exit 0 ;;
esac
wine_up || [ $? = 1 ]
wine32 "$@"
