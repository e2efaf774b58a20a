#!/usr/bin/env bash
# One ARM Linux cross build (the stages 50-linux-*.sh call it): the build,
# its unit and end-to-end tests under qemu-user, and its Debian package,
# checked like the amd64 one (tests/e2e/deb_check.sh).
# Usage: arm-linux.sh PRESET DEBIAN_ARCHITECTURE QEMU
set -euo pipefail
preset=$1 arch=$2 qemu=$3
cd "$(dirname "$0")/../.."
build=build/$preset
cmake --preset "$preset" -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
cmake --build --preset "$preset" -j"$(nproc)"
ctest --preset "$preset" -j"$(nproc)"
rm -f "$build"/jetzt_*.deb
cpack --preset "$preset" >/dev/null
debs=("$build"/jetzt_*_"$arch".deb)
[ "${#debs[@]}" = 1 ] && [ -f "${debs[0]}" ] || { echo "FAIL: cpack made: ${debs[*]}"; exit 1; }
JETZT_RUNNER=$qemu tests/e2e/deb_check.sh "${debs[0]}" "$build" "$arch"
