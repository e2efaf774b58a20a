#!/usr/bin/env bash
# Windows installers (label msi): the 32-bit and the 64-bit program built
# (their tests run in 20-windows), an .msi made of each into its build
# (packaging/windows/msi.sh, beside stale faketime semaphores), and both
# installed, run by name from cmd (the 32-bit one from the 32-bit cmd under
# qemu-i386) and uninstalled under Wine, in a Wine prefix of their own
# (tests/package/windows_msi_test.sh).
set -euo pipefail
cd "$(dirname "$0")/../.."
. tools/ci/jobs.sh
for preset in windows-x86 windows-x64; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j"$jobs" --target jetzt
  rm -f "build/$preset/jetzt.msi"
done
# Both installers are made where a stale faketime semaphore waits for every
# process id they could get (tools/ci/stale-semaphores.sh): msi.sh's fixed
# clock must need none.
tools/ci/stale-semaphores.sh sh -c 'for preset in windows-x86 windows-x64; do
    packaging/windows/msi.sh "build/$preset" "build/$preset/jetzt.msi" || exit 1
  done'
# Before any test, CTest lists the build's unit tests through Wine (their
# discovery runs before the tests), which starts the checkout's wine server;
# the installers' test uses a prefix of its own. The server is stopped here,
# whatever the tests' outcome.
trap 'tests/wine/run.sh --down' EXIT
tools/ci/run-label.sh build/windows-x64 msi
