#!/usr/bin/env bash
# Windows installers: the 32-bit and the 64-bit program built (their tests
# run in 20-windows), an .msi made of each (packaging/windows/msi.sh) and
# both installed, run by name from cmd (the 32-bit one from the 32-bit cmd
# under qemu-i386) and uninstalled under Wine, in a Wine prefix of their
# own (tests/e2e/windows_msi_test.sh).
set -euo pipefail
cd "$(dirname "$0")/../.."
out=build/msi
rm -rf "$out"
mkdir -p "$out"
for preset in windows-x86 windows-x64; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j"$(nproc)" --target jetzt
  packaging/windows/msi.sh "build/$preset" "$out/$preset.msi"
done
JETZT_PROGRAM_TEXTS=build/windows-x64/generated/program_texts.sh \
  tests/e2e/windows_msi_test.sh x64 "$out/windows-x64.msi" x86 "$out/windows-x86.msi"
