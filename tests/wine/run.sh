#!/usr/bin/env bash
# Runs a 64-bit Windows program under Wine: the test emulator of the cross
# builds. The wine server it starts stays; `run.sh --down` stops it.
# Usage: run.sh PROGRAM.exe ARGS... | run.sh --up | run.sh --down
. "$(dirname "$0")/env.sh"
. "$(dirname "$0")/../e2e/prerequisites.sh"
need_file "$WINE64" wine64
need_end
case "${1-}" in
  --up) wine_up; exit 0 ;;
  --down) wine_down; exit 0 ;;
esac
wine_up
exec "$WINE64" "$@"
