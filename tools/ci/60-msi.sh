#!/usr/bin/env bash
# Windows installers (label msi): the 32-bit and the 64-bit program built
# (their tests run in 20-windows), an .msi made of each into its build
# (packaging/windows/msi.sh), and both installed, run by name from cmd (the
# 32-bit one from the 32-bit cmd under qemu-i386) and uninstalled under
# Wine, in a Wine prefix of their own (tests/package/windows_msi_test.sh).
set -euo pipefail
cd "$(dirname "$0")/../.."
for preset in windows-x86 windows-x64; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j"$(nproc)" --target jetzt
  rm -f "build/$preset/jetzt.msi"
  packaging/windows/msi.sh "build/$preset" "build/$preset/jetzt.msi"
done
# Before any test, CTest lists the build's unit tests through Wine (their
# discovery runs before the tests), which starts the checkout's wine server;
# the installers' test uses a prefix of its own. The server is stopped here,
# whatever the tests' outcome.
trap 'tests/wine/run.sh --down' EXIT
tools/ci/run-label.sh build/windows-x64 msi
