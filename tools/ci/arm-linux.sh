#!/usr/bin/env bash
# One ARM Linux cross build (the stages 50-linux-*.sh call it): the build,
# its Debian package, and the tests of its label (the Debian architecture's
# name): unit and end-to-end tests under qemu-user and the package's check
# (tests/package/deb_package_test.sh).
# Usage: arm-linux.sh PRESET DEBIAN_ARCHITECTURE
set -euo pipefail
preset=$1 arch=$2
cd "$(dirname "$0")/../.."
. tools/ci/jobs.sh
build=build/$preset
cmake --preset "$preset" -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
cmake --build --preset "$preset" -j"$jobs"
rm -f "$build"/jetzt_*.deb
cpack --preset "$preset" >/dev/null
tools/ci/run-label.sh "$build" "$arch"
