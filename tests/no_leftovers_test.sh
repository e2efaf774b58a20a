#!/usr/bin/env bash
# Nothing the tests started may outlive them. Names, kills and fails on
# each process left: with BUILD_DIR, every process marked with that build
# (CTest gives each test JETZT_TEST_BUILD, which every process it starts
# inherits, whatever session it moves to): the cleanup after a CTest run,
# also after a test CTest ended at its time limit. Without, after a whole
# run of the stages (tools/test.sh): every process that runs a program of
# this checkout's build folders or carries a mark of this checkout's tests
# (JETZT_TEST_RUN, JETZT_TEST_BUILD), the wine server of this checkout's
# prefix. A file system still mounted in the build folder (where the
# tests' scratch folders lie), or without BUILD_DIR under the checkout, is
# unmounted and fails too.
# Usage: no_leftovers_test.sh [BUILD_DIR]
set -uo pipefail
cd "$(dirname "$0")/.." || exit 2
top=$PWD
build=${1:+$(readlink -f "$1")}
. tests/wine/env.sh
. tests/e2e/leftovers.sh

# Another CTest run in the same build folder still has its tests running,
# marked like those of this run: its own cleanup checks them when it ends.
if [ -n "$build" ]; then
  ancestors=" "
  pid=$$
  while [ "$pid" -gt 1 ]; do
    ancestors+="$pid "
    read -r _ _ _ pid _ <"/proc/$pid/stat" || break
  done
  for proc in /proc/[0-9]*; do
    read -r comm 2>/dev/null <"$proc/comm" && [ "$comm" = ctest ] || continue
    [[ "$ancestors" != *" ${proc#/proc/} "* ]] || continue
    cwd=$(readlink "$proc/cwd" 2>/dev/null) || continue
    if [ "$cwd" = "$build" ] || [[ "$cwd" == "$build/"* ]]; then
      echo "not checked: another CTest run (process ${proc#/proc/}) uses $build"
      exit 0
    fi
  done
fi

left=()
for proc in /proc/[0-9]*; do
  pid=${proc#/proc/}
  [ "$pid" != "$$" ] || continue
  mapfile -d '' words 2>/dev/null <"$proc/cmdline" || continue
  mapfile -d '' entries 2>/dev/null <"$proc/environ" || entries=()
  environment=" ${entries[*]} "
  if [ -n "$build" ]; then
    # Wine's own programs (the desktop, services), which a test's run may
    # start, belong to the wine server: they end with it (wine_down, or the
    # stage that keeps it), which the check after the stages sees.
    [[ "${words[0]-}" != 'C:\windows\'* ]] || continue
    [[ "$environment" == *" JETZT_TEST_BUILD=$build "* ]] && left+=("$pid")
  elif [[ " ${words[*]} " == *"$top/build/"* ]] || [[ "$environment" == *" JETZT_TEST_RUN=$top|"* ]] ||
    [[ "$environment" == *" JETZT_TEST_BUILD=$top/build/"* ]] ||
    # The server of this checkout's prefix, under either name Debian gives it
    # (wineserver, wineserver64).
    { [[ "${words[0]-}" == "$WINESERVER"* ]] && [[ "$environment" == *" WINEPREFIX=$WINEPREFIX "* ]]; }; then
    left+=("$pid")
  fi
done
status=0
kill_left "after the tests" "${left[@]}" || status=1
# Mounts in the build folder (where the tests' scratch folders lie), or
# anywhere under the checkout.
unmount_below "after the tests" "${build:-$top}" || status=1
[ "$status" = 0 ] && echo "no process or mount left by the tests"
exit "$status"
